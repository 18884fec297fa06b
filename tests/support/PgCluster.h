#pragma once
// A private PostgreSQL cluster for the tests: made by initdb in a temporary
// folder, run as an unprivileged user (the tests may run as root), reached
// only through a Unix socket in that folder with trust for local users, and
// stopped when the last test of the process is done. Nothing of the system's
// own PostgreSQL is touched.
#include "platform/db/Server.h"
#include <QString>

namespace PgCluster {

// The engine the data-layer tests run on: VORN_TEST_ENGINE=PostgreSQL, else SQLite.
Db::Engine testEngine();

// The settings of a new empty database in the process's cluster (started at
// the first call). Throws VornError with the reason when the cluster cannot
// be started or the database made.
Db::ServerSettings newDatabase();

} // namespace PgCluster
