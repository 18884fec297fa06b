#pragma once
// The change history (table valtozas): who changed which field of which row,
// when and on which workstation, one row per field. The data sets write it in
// the transaction of each post and delete, so a change and its history are
// stored together or not at all.
#include "platform/db/Database.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace History {

// What a password or hash field's history shows instead of its values.
inline constexpr const char *Masked = "(módosítva)";

enum class Op { New, Changed, Deleted };  // "U", "M", "T"

struct Change {
    QString field;
    QVariant before;
    QVariant after;
};

// True for the tables whose posts and deletes are recorded.
bool recorded(const QString &table);

// The insert of history rows, prepared once by a writer of many posts (a
// data set keeps its own).
std::unique_ptr<Db::Statement> prepareInsert(const QString &connection = Db::Regiszter);

// The rows of one post or delete of the row with this key, written through
// insert on its connection's open transaction by the user of this session.
void write(Db::Statement &insert, const QString &table, qint64 key, Op op, const std::vector<Change> &changes);
// The same through an insert of its own.
void write(const QString &table, qint64 key, Op op, const std::vector<Change> &changes,
           const QString &connection = Db::Regiszter);

// One row for a script run in the SQL console: its text.
void writeScript(const QString &script, const QString &connection = Db::Regiszter);

// Removes the rows older than the given number of years before today; the
// number of rows removed.
int removeOlderThan(int years, const QDate &today, const QString &connection = Db::Regiszter);

} // namespace History
