/*
 * Creates a new data folder's SQLite database from the layout in Schema. Each table becomes a
 * STRICT CREATE TABLE whose columns carry CHECK constraints named after the rule they enforce. The
 * table's indexes follow and, where asked, a first row of initial values. create runs all of this
 * together with the seed data of fillEmpty in one transaction, and removes the database file if
 * any step throws. addFieldSql builds a column with the same text, so a column added later gets
 * the same checks.
 */
#include "platform/db/DataFolder.h"
#include "platform/db/Password.h"

#include "foundation/Schema.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped at file level and called
// before the resource is read.
static void initSeedData() { Q_INIT_RESOURCE(data); }

namespace DataFolder {
namespace {

using Schema::Type;

QString quoted(const QString &name) { return '"' + name + '"'; }

// One column: its storage type, the collation of texts and the checks that make
// the storage refuse what the layout does not allow, each named after its rule.
QString columnSql(const Schema::Table &t, const Schema::Field &f)
{
    const QString q = quoted(f.name);
    // Constraint names start with "table.field: ", so a refused value names its column and rule,
    // for example "fiztip.osszeg: 32 bites egész szám".
    const QString rule = t.name + "." + f.name + ": ";
    const auto check = [&](const QString &what, const QString &cond) {
        return QStringLiteral(" CONSTRAINT \"%1%2\" CHECK(%3)").arg(rule, what, cond);
    };
    const bool key = t.key.contains(f.name);
    switch (f.type) {
    case Type::AutoInc:
        return q + " INTEGER PRIMARY KEY AUTOINCREMENT" +
               check("32 bites egész szám", q + " BETWEEN -2147483648 AND 2147483647");
    case Type::Integer:
        // Only key fields are NOT NULL. For any other field a NULL passes, because a CHECK that
        // yields NULL does not fail.
        return q + " INTEGER" + (key ? " NOT NULL" : "") +
               check("32 bites egész szám", q + " BETWEEN -2147483648 AND 2147483647");
    case Type::Real:
        return q + " REAL";
    case Type::Date:
        // date(x, '+0 days') normalizes the text, and IS compares without yielding NULL. Text that
        // is not a date gives NULL and fails. An impossible day, such as the 30th of February,
        // normalizes to another day and also fails.
        return q + " TEXT" + check("dátum (éééé-hh-nn)", q + " IS NULL OR date(" + q + ", '+0 days') IS " + q);
    case Type::Time:
        // Only text that time() returns unchanged, in the hh:mm:ss form, passes.
        return q + " TEXT" + check("időpont (óó:pp:mm)", q + " IS NULL OR time(" + q + ") IS " + q);
    case Type::Timestamp:
        return q + " TEXT" + check("időbélyeg (éééé-hh-nn óó:pp:mm)", q + " IS NULL OR datetime(" + q + ", '+0 days') IS " + q);
    case Type::Text:
    case Type::Memo: {
        // Texts sort with the HU collation, which the connection must know for SQLite to accept
        // the column.
        QString sql = q + " TEXT COLLATE HU" + (key ? " NOT NULL" : "");
        // A width of 0 or less means no length check; length() counts characters of a text.
        if (f.width > 0)
            sql += check(QStringLiteral("legfeljebb %1 karakter").arg(f.width),
                         QStringLiteral("length(%1) <= %2").arg(q).arg(f.width));
        return sql;
    }
    }
    return q;
}

void loadPostalCodes(const QString &connection)
{
    initSeedData();
    QFile file(":/data/irsz.csv");
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Hiányzik az irányítószámok listája."));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // The header line is skipped.
    in.readLine();  // header irsz;varos
    Db::Statement st("INSERT INTO irsz (Id, irsz, varos) VALUES (?, ?, ?)", connection);
    int id = 0;
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(';');
        // A line is used only when it splits into exactly two fields; others are skipped without
        // using an id.
        if (parts.size() != 2)
            continue;
        // Ids are numbered from 1 in file order, counting only the accepted lines.
        st.bind({++id, parts[0].trimmed(), parts[1].trimmed()});
        st.step();
        // One prepared statement is reused for every line, reset after each step.
        st.reset();
    }
}

} // namespace

QStringList createTableSql(const Schema::Table &t)
{
    QStringList cols;
    bool autoKey = false;
    for (const Schema::Field &f : t.fields) {
        cols << columnSql(t, f);
        autoKey = autoKey || f.type == Type::AutoInc;
    }
    // With an AutoInc field that column is already the primary key, so t.key is not declared
    // again.
    if (!autoKey) {
        QStringList key;
        for (const QString &k : t.key)
            key << quoted(k);
        cols << "PRIMARY KEY (" + key.join(", ") + ")";
    }
    for (const QStringList &fields : t.unique) {
        QStringList names;
        for (const QString &f : fields)
            names << quoted(f);
        cols << "UNIQUE (" + names.join(", ") + ")";
    }
    // Returned as a list so callers can join it with the index statements and run them in order.
    return {"CREATE TABLE " + quoted(t.name) + " (\n  " + cols.join(",\n  ") + "\n) STRICT"};
}

QStringList createIndexSql(const Schema::Table &t)
{
    QStringList out;
    for (const Schema::Index &ix : t.indexes) {
        QStringList fields;
        for (const QString &f : ix.fields)
            fields << quoted(f) + (ix.descending ? " DESC" : "");
        out << "CREATE INDEX " + quoted(ix.name) + " ON " + quoted(t.name) + " (" + fields.join(", ") + ")";
    }
    return out;
}

QString addFieldSql(const Schema::Table &t, const Schema::Field &f)
{
    // The same column definition and checks as at creation.
    return "ALTER TABLE " + quoted(t.name) + " ADD COLUMN " + columnSql(t, f);
}

void insertFirstRow(const Schema::Table &t, const QString &connection)
{
    QStringList names, marks;
    QVariantList values;
    for (const Schema::Field &f : t.fields) {
        // Fields without an initial value are left out of the insert.
        if (f.initial.isNull())
            continue;
        names << quoted(f.name);
        marks << "?";
        values << f.initial;
    }
    Db::exec("INSERT INTO " + quoted(t.name) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", values,
             connection);
}

void fillEmpty(const QString &connection)
{
    // SELECT 1 … LIMIT 1 returns a row only for a table that has one, so an invalid result means
    // the table is empty.
    const auto empty = [&](const char *table) {
        return !Db::scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table)), {}, connection)
                    .isValid();
    };
    // Each table is filled only while empty, so a second run adds nothing twice.
    if (empty("irsz"))
        loadPostalCodes(connection);
    if (empty("felhasznalo"))
        Db::exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo_hash, rendszergazda, torzsszerkeszt) "
                 "VALUES (?, ?, ?, 'I', 'I')",
                 {DefaultUser, QStringLiteral("Rendszergazda"), Password::hash(DefaultPassword)}, connection);
    if (empty("tulajdonos"))
        Db::exec("INSERT INTO tulajdonos (tulajdonos) VALUES (?)", {QStringLiteral("Horgászegyesület")}, connection);
}

void create(const QString &folder, const QString &connection)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)));
    Db::create(folder, connection);
    try {
        // Tables, indexes, first rows and seed data are committed together or not at all.
        Db::Transaction tr(connection);
        for (const Schema::Table &t : Schema::tables()) {
            for (const QString &sql : createTableSql(t) + createIndexSql(t))
                Db::exec(sql, {}, connection);
            if (t.firstRow)
                insertFirstRow(t, connection);
        }
        fillEmpty(connection);
        tr.commit();
    } catch (...) {
        // Leave no half-made database behind.
        Db::close(connection);
        QFile::remove(Db::databaseFile(folder));
        throw;
    }
}

} // namespace DataFolder
