/*
 * Writes the change history into valtozas. Each call to write takes one Origin (time, user of the
 * session, workstation) and turns every Change into one row through a prepared INSERT. Secret
 * fields are masked and other values are kept as their stored text. writeScript records a console
 * script as a single row, and removeOlderThan trims old rows by comparing texts.
 */
#include "platform/db/History.h"

#include "foundation/Schema.h"
#include "platform/db/Session.h"

#include <QDateTime>

namespace History {
namespace {

const char *opCode(Op op)
{
    switch (op) {
    case Op::New:
        return "U";
    case Op::Changed:
        return "M";
    case Op::Deleted:
        return "T";
    }
    // Reached only for a value outside the enum; it is written as a change.
    return "M";
}

bool secret(const QString &field)
{
    // Matched in any letter case, so "Jelszo" is masked too.
    return field.compare(QLatin1String("jelszo"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("jelszo_hash"), Qt::CaseInsensitive) == 0;
}

QVariant shown(const QString &field, const QVariant &v)
{
    // A null stays null even for a secret field, so setting or clearing a password can still be
    // told apart in the history.
    if (v.isNull())
        return QVariant();
    return secret(field) ? QString::fromUtf8(Masked) : Db::storedText(v);
}

// When, who and where: the same for all rows of one write.
struct Origin {
    // Local time in a text form that sorts as it compares, which removeOlderThan relies on.
    QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // No logged-in user gives a null, not an empty text.
    QVariant user = session().user.isEmpty() ? QVariant() : QVariant(session().user);
    QString workstation = workstationName();
};

// One row through insert.
void insertRow(Db::Statement &insert, const Origin &origin, const QString &table, const QVariant &key,
               const QString &field, const QVariant &before, const QVariant &after, const char *op)
{
    // Reset before binding so that a statement reused across many posts starts clean; the reset
    // after step ends it at once.
    insert.reset();
    insert.bind({origin.when, origin.user, origin.workstation, table, key,
                 field.isEmpty() ? QVariant() : QVariant(field), before, after, QString::fromLatin1(op)});
    insert.step();
    insert.reset();
}

} // namespace

bool recorded(const QString &table)
{
    static const QStringList tables{"ugyfel",    "ugyfel_fiz", "fognaplo", "napifogas", "ugyf_megj",
                                    "megj",      "fiztip",     "tipus",    "felhasznalo"};
    return tables.contains(table, Qt::CaseInsensitive);
}

std::unique_ptr<Db::Statement> prepareInsert(const QString &connection)
{
    return std::make_unique<Db::Statement>(
        QStringLiteral("INSERT INTO valtozas (idopont, felhasznalo, gep, tabla, kulcs, mezo, regi, uj, muvelet) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        connection);
}

void write(Db::Statement &insert, const QString &table, qint64 key, Op op, const std::vector<Change> &changes)
{
    // Built once, so every field of one post carries the same time, user and workstation.
    const Origin origin;
    for (const Change &c : changes)
        insertRow(insert, origin, table, key, c.field, shown(c.field, c.before), shown(c.field, c.after), opCode(op));
}

void write(const QString &table, qint64 key, Op op, const std::vector<Change> &changes, const QString &connection)
{
    write(*prepareInsert(connection), table, key, op, changes);
}

void writeScript(const QString &script, const QString &connection)
{
    // Table "SQL", with a null key and field, and the whole text as the new value.
    insertRow(*prepareInsert(connection), Origin(), QStringLiteral("SQL"), QVariant(), QString(), QVariant(), script,
              opCode(Op::Changed));
}

int removeOlderThan(int years, const QDate &today, const QString &connection)
{
    // A timestamp on the cutoff day is longer than the bare date and so sorts after it: rows from
    // that day are kept.
    Db::exec(QStringLiteral("DELETE FROM valtozas WHERE idopont < ?"),
             {today.addYears(-years).toString(Qt::ISODate)}, connection);
    return int(Db::changes(connection));
}

} // namespace History
