#pragma once
// The data-layer tests' server: one private cluster per test process
// (PgTestServer), started at the first database asked for and stopped when
// the application ends, with a new empty database for each test folder.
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
