#pragma once
// The tests' server: one private cluster per test process (PgTestServer),
// started at the first database asked for and stopped when the application
// ends, with a new database for each test folder.
#include "platform/db/Server.h"
#include <QString>

namespace PgCluster {

// The engine the tests run on: VORN_TEST_ENGINE=PostgreSQL, else SQLite.
Db::Engine testEngine();

// What a new database holds: nothing (as a club's database before the first
// start), or what a new data folder has (every table and index, the starting rows).
enum class Contents { Empty, Layout };

// The settings of a new database in the process's cluster (started at the
// first call). The layout is made once per process, in a template database
// every later one is copied from. Throws VornError with the reason when the
// cluster cannot be started or the database made.
Db::ServerSettings newDatabase(Contents contents = Contents::Empty);

} // namespace PgCluster
