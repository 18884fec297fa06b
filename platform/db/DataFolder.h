#pragma once
// A new data folder as an installation brings it: the database with every table
// and index of the layout, the postal codes, the default user, one beallit row
// and one tulajdonos row. Setup, tests and benchmarks all make data folders here.
#include "foundation/Schema.h"
#include "platform/db/Database.h"
#include <QString>
#include <QStringList>

namespace DataFolder {

inline constexpr const char *DefaultUser = "rendszergazda";
inline constexpr const char *DefaultPassword = "vorn";

// Creates folder (and its parents) and the database in it; throws DbError when
// the folder already holds a database or cannot be written. The connection
// `connection` is left open on the new database.
void create(const QString &folder, const QString &connection = Db::Regiszter);

// Makes every table and index of the layout and the starting rows, in one
// transaction, on the open connection's empty database (a new data folder, or
// a new database on a server).
void createLayout(const QString &connection = Db::Regiszter);

// The statements that make one table of the layout, and its secondary orders,
// in an engine's dialect.
QStringList createTableSql(const Schema::Table &table, Db::Engine engine = Db::Engine::SQLite);
QStringList createIndexSql(const Schema::Table &table, Db::Engine engine = Db::Engine::SQLite);
// The statement that adds one field of the layout to an older table.
QString addFieldSql(const Schema::Table &table, const Schema::Field &field, Db::Engine engine = Db::Engine::SQLite);
// The statements that give the whole-number keys of an older server database
// the default of the layout (the largest key plus one) where a table of the
// layout lacks it, and the function of that default where the database has an
// earlier one; none on the file, which numbers its rows itself.
QStringList missingKeyDefaultSql(const QString &connection = Db::Regiszter);
// What a new installation starts with, for each of these tables that is still
// empty: the postal codes, the default user (so somebody can always log in)
// and the owner row.
void fillEmpty(const QString &connection = Db::Regiszter);
// Stores the first row of a one-row table: every field with a starting value.
void insertFirstRow(const Schema::Table &table, const QString &connection = Db::Regiszter);

// Copies the rows of one table of the layout from one open connection into the
// same table on another, the file and the server either way, in a transaction
// of the target: the fields the source has, keys kept, and the row numbers of a
// table whose key is not one whole number. The target's counters then pass the
// largest key and every key the source's counter gave, so none is given again.
// A table the source lacks copies nothing. The number of rows copied.
qint64 copyTable(const Schema::Table &table, const QString &from, const QString &to);
// A consistent copy of the connection's database into the new file `file`, a
// database of a data folder: the file's own backup, or on a server a file of
// the layout made from the server's rows, so that it opens anywhere. Throws DbError.
void snapshot(const QString &file, const QString &connection = Db::Regiszter);

} // namespace DataFolder
