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
    return "M";
}

bool secret(const QString &field)
{
    return field.compare(QLatin1String("jelszo"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("jelszo_hash"), Qt::CaseInsensitive) == 0;
}

QVariant shown(const QString &field, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    return secret(field) ? QString::fromUtf8(Masked) : Db::storedText(v);
}

void insertRow(const QString &table, const QVariant &key, const QString &field, const QVariant &before,
               const QVariant &after, const char *op, const QString &connection)
{
    Db::exec(QStringLiteral("INSERT INTO valtozas (idopont, felhasznalo, gep, tabla, kulcs, mezo, regi, uj, muvelet) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              session().user.isEmpty() ? QVariant() : QVariant(session().user), workstationName(), table, key,
              field.isEmpty() ? QVariant() : QVariant(field), before, after, QString::fromLatin1(op)},
             connection);
}

} // namespace

bool recorded(const QString &table)
{
    static const QStringList tables{"ugyfel",    "ugyfel_fiz", "fognaplo", "napifogas", "ugyf_megj",
                                    "megj",      "fiztip",     "tipus",    "felhasznalo"};
    return tables.contains(table, Qt::CaseInsensitive);
}

void write(const QString &table, qint64 key, Op op, const std::vector<Change> &changes, const QString &connection)
{
    for (const Change &c : changes)
        insertRow(table, key, c.field, shown(c.field, c.before), shown(c.field, c.after), opCode(op), connection);
}

void writeScript(const QString &script, const QString &connection)
{
    insertRow(QStringLiteral("SQL"), QVariant(), QString(), QVariant(), script, opCode(Op::Changed), connection);
}

int removeOlderThan(int years, const QDate &today, const QString &connection)
{
    Db::exec(QStringLiteral("DELETE FROM valtozas WHERE idopont < ?"),
             {today.addYears(-years).toString(Qt::ISODate)}, connection);
    return int(Db::changes(connection));
}

} // namespace History
