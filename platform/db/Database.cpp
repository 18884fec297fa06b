/*
 * Keeps the open connections in process-wide tables by name, each with a hold on its data folder
 * and the set of statements still alive on it. Opening takes the folder hold before the file, and
 * closing first releases the statements, then drops the connection, then the hold. Statement wraps
 * the engine's cursor and throws DbError once released. Transaction nests as a savepoint inside an
 * open one. The rest reads the layout back with the schema's spelling, compares text in Hungarian
 * order with a byte tie-breaker, and builds SQL pieces that differ between the embedded file and
 * the server.
 */
#include "platform/db/Database.h"
#include "platform/db/Engine.h"

#include "foundation/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>
#include <cstring>
#include <functional>
#include <utility>
#include <unicode/ucol.h>

namespace Db {
namespace {

// A function-local static, so the handler exists before any use; setWaitHandler() replaces it and
// showWait() calls it.
std::function<void()> &waitHandler()
{
    static std::function<void()> handler;
    return handler;
}

// True only while the wait handler runs, so a handler that itself ends up calling showWait() is
// not entered again.
bool waitingNow = false;

// The open connections by name.
QHash<QString, std::shared_ptr<Connection>> &connections()
{
    static QHash<QString, std::shared_ptr<Connection>> open;
    return open;
}

// Every function that takes a connection name goes through this, so an unopened name gives DbError
// rather than a null connection.
Connection &connectionOf(const QString &name)
{
    const auto it = connections().constFind(name);
    if (it == connections().constEnd())
        throw DbError(QStringLiteral("Nincs nyitott adatbázis kapcsolat."));
    return **it;
}

// Statements alive per connection: closing a connection finalizes them first,
// so the database is really closed and a later use reports the closed connection.
QHash<QString, QSet<Statement *>> &liveStatements()
{
    static QHash<QString, QSet<Statement *>> live;
    return live;
}

// The hold of each open connection on its data folder.
QHash<QString, std::shared_ptr<FolderLock>> &folderLocks()
{
    static QHash<QString, std::shared_ptr<FolderLock>> locks;
    return locks;
}

// Hungarian collators: tertiary for the stored order, primary for prefix search.
UCollator *collator(UCollationStrength strength)
{
    // One collator per strength, opened at first use by tertiary() or primary(); without the
    // Hungarian rules the program stops with qFatal.
    UErrorCode status = U_ZERO_ERROR;
    UCollator *c = ucol_open("hu_HU", &status);
    if (U_FAILURE(status))
        qFatal("Hungarian collation is not available");
    ucol_setStrength(c, strength);
    return c;
}

UCollator *tertiary()
{
    static UCollator *c = collator(UCOL_TERTIARY);
    return c;
}

UCollator *primary()
{
    static UCollator *c = collator(UCOL_PRIMARY);
    return c;
}

// Any connection of the same name is closed first. The folder hold is taken before the file is
// opened but stored only after openFile() succeeds, so a failing open drops the hold with the
// local pointer.
void openConnection(const QString &dataFolder, const QString &name, bool createFile, FolderLock::Use use)
{
    close(name);
    const QString file = databaseFile(dataFolder);
    if (!createFile && !QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Az adatbázis fájl nem található: %1").arg(QDir::toNativeSeparators(file)));
    if (createFile && QFileInfo::exists(file))
        throw DbError(QStringLiteral("Az adatbázis fájl már létezik: %1").arg(QDir::toNativeSeparators(file)));
    if (!createFile)
        recognise(file, use);
    std::shared_ptr<FolderLock> lock = FolderLock::take(dataFolder, use);
    if (!lock)
        throw FolderInUse(folderInUseMessage(use));
    std::unique_ptr<Connection> c = openFile(file, createFile);
    folderLocks().insert(name, std::move(lock));
    connections().insert(name, std::move(c));
}

} // namespace

// For a Shared use the text asks to try again once the other program is done; for any other use it
// says someone else uses the folder.
QString folderInUseMessage(FolderLock::Use use)
{
    return use == FolderLock::Use::Shared
               ? QStringLiteral("Az adatmappán a karbantartó program dolgozik; próbálja újra, ha végzett.")
               : QStringLiteral("Az adatmappát más is használja.");
}

// Does nothing without a handler or while one is already running.
void showWait()
{
    if (waitHandler() && !waitingNow) {
        waitingNow = true;
        waitHandler()();
        waitingNow = false;
    }
}

QString databaseFile(const QString &dataFolder) { return QDir(dataFolder).filePath(FileName); }

void setWaitHandler(std::function<void()> handler) { waitHandler() = std::move(handler); }

bool waiting() { return waitingNow; }

void open(const QString &dataFolder, const QString &name, FolderLock::Use use)
{
    openConnection(dataFolder, name, false, use);
}

// SQLite settings open the file in dataFolder with its folder hold; other engines get no hold
// here, and use is passed on to openServer().
void open(const QString &dataFolder, const ServerSettings &server, const QString &name, FolderLock::Use use)
{
    if (server.motor == Engine::SQLite) {
        open(dataFolder, name, use);
        return;
    }
    close(name);
    connections().insert(name, openServer(server, use));
}

// Creating always takes the Shared hold and throws when the file already exists.
void create(const QString &dataFolder, const QString &name)
{
    openConnection(dataFolder, name, true, FolderLock::Use::Shared);
}

// take() removes the whole set, so each statement's destructor, finding itself released, leaves
// liveStatements() alone. Releasing them before the connection goes means no cursor outlives the
// database.
void close(const QString &name)
{
    for (Statement *st : liveStatements().take(name))
        st->release();
    connections().remove(name);
    // Only once the database is closed may another take the folder.
    folderLocks().remove(name);
}

bool isOpen(const QString &name) { return connections().contains(name); }

Engine engine(const QString &name) { return connectionOf(name).engine(); }

// Throws for a server connection, which has no SQLite handle.
sqlite3 *handle(const QString &name)
{
    sqlite3 *h = connectionOf(name).sqliteHandle();
    if (!h)
        throw DbError(QStringLiteral("A kapcsolat nem beágyazott adatbázisfájlon van."));
    return h;
}

bool isEmpty(const QString &name)
{
    return tables(name).isEmpty();
}

namespace {

// The first column of every row.
QStringList column(const QString &sql, const QVariantList &params, const QString &name)
{
    QStringList out;
    Statement st(sql, name);
    st.bind(params);
    while (st.step())
        out << st.column(0).toString();
    return out;
}

// The server folds the layout's names to lower case; the layout's own are given back.
template <typename Named>
QStringList layoutNames(QStringList names, Named named)
{
    for (QString &n : names)
        if (const QString known = named(n); !known.isEmpty())
            n = known;
    return names;
}

} // namespace

QStringList tables(const QString &name)
{
    // The file's internal tables begin with "sqlite_"; '_' is a LIKE wildcard, so it is escaped
    // with '!'.
    return layoutNames(
        column(engine(name) == Engine::SQLite
                   ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'")
                   : QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"),
               {}, name),
        [](const QString &n) {
            const Schema::Table *t = Schema::table(n);
            return t ? t->name : QString();
        });
}

QStringList fields(const QString &table, const QString &name)
{
    const Schema::Table *t = Schema::table(table);
    // On the server the table name is lowered to match and the rowid column is left out, so both
    // engines list the same fields.
    return layoutNames(column(engine(name) == Engine::SQLite
                                  ? QStringLiteral("SELECT name FROM pragma_table_info(?)")
                                  : QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                   "table_schema = current_schema() AND table_name = lower(?) "
                                                   // the server's row identity; the file's is no field either
                                                   "AND column_name <> 'rowid' ORDER BY ordinal_position"),
                              {table}, name),
                       [t](const QString &n) {
                           const Schema::Field *f = t ? t->field(n) : nullptr;
                           return f ? f->name : QString();
                       });
}

QStringList indexes(const QString &table, const QString &name)
{
    const Schema::Table *t = Schema::table(table);
    // On SQLite, indexes with no SQL are the automatic ones behind key and UNIQUE constraints; on
    // the server unique indexes, the key's included, are left out.
    return layoutNames(
        column(engine(name) == Engine::SQLite
                   ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                    "AND tbl_name = ? COLLATE NOCASE")
                   : QStringLiteral("SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                    "JOIN pg_class t ON t.oid = x.indrelid WHERE t.relnamespace = "
                                    "current_schema()::regnamespace AND t.relname = lower(?) AND NOT x.indisunique"),
               {table}, name),
        [t](const QString &n) {
            const Schema::Index *ix = t ? t->index(n) : nullptr;
            return ix ? ix->name : QString();
        });
}

qint64 changes(const QString &name) { return connectionOf(name).changes(); }

// A value of a text column (dates and times included) as the storage keeps it.
QString storedText(const QVariant &v)
{
    // Dates are stored as ISO text, times as HH:mm:ss without milliseconds, date-times with a
    // space between date and time; anything else uses toString().
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString("HH:mm:ss");
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    default:
        return v.toString();
    }
}

// An invalid or null value is Null; bool and every integer type count as Integer; anything not
// listed, dates and strings included, is Text.
StoredKind storedKind(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return StoredKind::Null;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return StoredKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return StoredKind::Real;
    case QMetaType::QByteArray:
        return StoredKind::Blob;
    default:
        return StoredKind::Text;
    }
}

// Any two numbers compare as doubles, so int 5 equals double 5.0, but a number never equals text,
// so 5 and "5" differ. Two nulls are the same, and text-like values compare by storedText(), so a
// QDate equals its ISO string.
bool sameStored(const QVariant &a, const QVariant &b)
{
    const StoredKind ka = storedKind(a), kb = storedKind(b);
    const auto number = [](StoredKind k) { return k == StoredKind::Integer || k == StoredKind::Real; };
    if (number(ka) || number(kb))
        return number(ka) && number(kb) && a.toDouble() == b.toDouble();
    if (ka != kb)
        return false;
    switch (ka) {
    case StoredKind::Null:
        return true;
    case StoredKind::Blob:
        return a.toByteArray() == b.toByteArray();
    default:
        return storedText(a) == storedText(b);
    }
}

// connectionOf() throws before the statement is registered, so a failed construction leaves
// nothing in liveStatements().
Statement::Statement(const QString &sql, const QString &name)
    : m_name(name), m_cursor(connectionOf(name).prepare(sql))
{
    liveStatements()[m_name].insert(this);
}

// A statement released by close() was already taken out of the set with it, so only a live one
// removes itself.
Statement::~Statement()
{
    if (!m_released)
        liveStatements()[m_name].remove(this);
    release();
}

void Statement::release()
{
    m_cursor.reset();
    m_released = true;
}

// After release() the cursor is null, and every call that checks this reports the closed
// connection.
void Statement::require() const
{
    if (!m_cursor)
        throw DbError(QStringLiteral("Nincs nyitott adatbázis kapcsolat."));
}

void Statement::bind(const QVariantList &params)
{
    require();
    for (int i = 0; i < params.size(); ++i)
        m_cursor->bind(i + 1, params[i]);
}

// Each key gets the ':' prefix; a name the SQL does not use (index 0) is skipped without error.
void Statement::bind(const QVariantMap &params)
{
    require();
    for (auto it = params.begin(); it != params.end(); ++it) {
        const int index = m_cursor->parameterIndex(':' + it.key());
        if (index > 0)
            m_cursor->bind(index, it.value());
    }
}

// index is 1-based, as in the list overload.
void Statement::bindAt(int index, const QVariant &value)
{
    require();
    m_cursor->bind(index, value);
}

void Statement::reset()
{
    require();
    m_cursor->reset();
}

bool Statement::step()
{
    require();
    return m_cursor->step();
}

// An integer comes back as int when it fits, otherwise as qint64; blob bytes are read through
// text(). Any other kind, null included, gives an invalid QVariant.
QVariant Statement::column(int i) const
{
    switch (m_cursor->kind(i)) {
    case Kind::Integer: {
        const qint64 v = m_cursor->integer(i);
        return v == qint64(int(v)) ? QVariant(int(v)) : QVariant(v);
    }
    case Kind::Real:
        return m_cursor->real(i);
    case Kind::Text: {
        const QByteArrayView t = m_cursor->text(i);
        return QString::fromUtf8(t.data(), t.size());
    }
    case Kind::Blob:
        return m_cursor->text(i).toByteArray();
    default:
        return QVariant();
    }
}

Kind Statement::kind(int i) const { return m_cursor->kind(i); }
qint64 Statement::integer(int i) const { return m_cursor->integer(i); }
double Statement::real(int i) const { return m_cursor->real(i); }
QByteArrayView Statement::text(int i) const { return m_cursor->text(i); }

void Statement::readList(std::vector<ListRow> &rows, std::string *keys)
{
    require();
    m_cursor->readList(rows, keys);
}

void Statement::readValues(Value *values, int count) const
{
    require();
    m_cursor->readValues(values, count);
}

int Statement::columnCount() const
{
    require();
    return m_cursor->columnCount();
}

QString Statement::columnName(int i) const { return m_cursor->columnName(i); }
Origin Statement::origin(int i) const { return m_cursor->origin(i); }

int Statement::parameterCount() const
{
    require();
    return m_cursor->parameterCount();
}

// Steps until no row is left, so a statement that returns rows is run to its end.
void exec(const QString &sql, const QVariantList &params, const QString &name)
{
    Statement st(sql, name);
    if (st.isEmpty())
        return; // only blanks and comments: nothing to run
    st.bind(params);
    while (st.step()) {
    }
}

// The first column of the first row, or an invalid QVariant when there is no row; later rows are
// not read.
QVariant scalar(const QString &sql, const QVariantList &params, const QString &name)
{
    Statement st(sql, name);
    st.bind(params);
    return st.step() ? st.column(0) : QVariant();
}

void backup(const QString &file, const QString &name) { connectionOf(name).backup(file); }

// Inside a transaction already open (an import of many rows posting each one)
// it is a savepoint of it, so the rows are stored with the enclosing one or not at all.
Transaction::Transaction(const QString &name, Failure failure) : m_name(name), m_nested(inTransaction(name))
{
    exec(m_nested ? "SAVEPOINT vorn_nested"
                  : engine(name) == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN",
         {}, m_name);
    Connection &c = connectionOf(m_name);
    m_wholeBefore = std::exchange(c.failureEndsTransaction, failure == Failure::Whole);
}

// A transaction not committed is rolled back; when the connection was closed meanwhile nothing is
// done, as connectionOf() would throw.
Transaction::~Transaction()
{
    if (m_done || !isOpen(m_name))
        return;
    Connection &c = connectionOf(m_name);
    c.rollback(m_nested);
    c.failureEndsTransaction = m_wholeBefore;
}

// When the COMMIT or RELEASE throws, m_done stays false and the destructor rolls back.
void Transaction::commit()
{
    exec(m_nested ? "RELEASE vorn_nested" : "COMMIT", {}, m_name);
    connectionOf(m_name).failureEndsTransaction = m_wholeBefore;
    m_done = true;
}

bool inTransaction(const QString &name)
{
    return isOpen(name) && connectionOf(name).inTransaction();
}

// Texts the collator calls equal are ordered by their UTF-8 bytes, and a text that is a prefix of
// the other comes first: "ab" before "abc" gives -1.
int compareHu(QStringView a, QStringView b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcoll(tertiary(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    Q_UNUSED(status)
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Same tie-breaker as the storage: the UTF-8 bytes.
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    const int c = std::memcmp(ua.constData(), ub.constData(), size_t(std::min(ua.size(), ub.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return ua.size() < ub.size() ? -1 : (ua.size() > ub.size() ? 1 : 0);
}

// When the collator reports an error its result is not used and the bytes alone decide.
int compareHuUtf8(QByteArrayView a, QByteArrayView b)
{
    // Identical texts are equal in any order; an index of a column that holds
    // the same text in many rows (valtozas.tabla) compares them at every step.
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(tertiary(), a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Equal only when identical: the bytes decide what the collator calls equal.
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Primary strength ignores letter case, so "a" and "A" give 0; there is no tie-breaker here.
int comparePrimaryHu(QStringView a, QStringView b)
{
    const UCollationResult r = ucol_strcoll(primary(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return r == UCOL_EQUAL ? 0 : (r == UCOL_LESS ? -1 : 1);
}

// Uses Qt's case-insensitive comparison, not the collator.
bool startsWithHu(QStringView text, QStringView prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }

} // namespace Db

// One more than the field's largest value, or 1 for an empty table: a largest value of 41 gives
// 42. The names are pasted into the SQL as given.
int KovetkezoAzon(const QString &table, const QString &field, const QString &connection)
{
    const QVariant max = Db::scalar("SELECT MAX(" + field + ") AS maxazon FROM " + table + ";", {}, connection);
    return max.isNull() ? 1 : max.toInt() + 1;
}

// SQLite puts nulls first when rising and last when falling without being told; the server is
// given NULLS FIRST and NULLS LAST explicitly so both engines order the same way.
QString Db::direction(bool descending, Engine engine)
{
    if (engine == Engine::SQLite)
        return descending ? QStringLiteral(" DESC") : QString();
    return descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
}

// param holds a JSON array such as keyList() makes; each element becomes one row, cast to integer
// on the server.
QString Db::keySet(const QString &param, const QString &name)
{
    return engine(name) == Engine::SQLite
               ? "SELECT value FROM json_each(" + param + ")"
               : "SELECT CAST(value AS integer) FROM json_array_elements_text(CAST(" + param + " AS json)) AS k(value)";
}

// {3, 7} gives "[3,7]"; an empty list gives "[]".
QString Db::keyList(const QList<int> &keys)
{
    QStringList parts;
    parts.reserve(keys.size());
    for (int k : keys)
        parts << QString::number(k);
    return '[' + parts.join(',') + ']';
}
