#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <QUrl>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <unicode/ucol.h>

namespace Db {
namespace {

constexpr int BusyTimeoutMs = 8000;
constexpr int WaitStepMs = 20;

std::function<void()> &waitHandler()
{
    static std::function<void()> handler;
    return handler;
}

bool waitingNow = false;

// Another workstation holds the file: wait for it up to the busy timeout, in
// short steps, letting the program show the wait between them.
int waitForLock(void *db, int count)
{
    static QHash<void *, QElapsedTimer> since;  // per connection, from the first step of this wait
    QElapsedTimer &t = since[db];
    if (count == 0)
        t.start();
    const qint64 left = BusyTimeoutMs - t.elapsed();
    if (left <= 0)
        return 0;
    if (waitHandler() && !waitingNow) {
        waitingNow = true;
        waitHandler()();
        waitingNow = false;
    }
    sqlite3_sleep(int(std::min<qint64>(WaitStepMs, left)));
    return 1;
}

// Statements alive per connection: closing a connection finalizes them first,
// so the file is really closed and a later use reports the closed connection.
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

int collateHu(void *, int lenA, const void *a, int lenB, const void *b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(tertiary(), static_cast<const char *>(a), lenA,
                                                static_cast<const char *>(b), lenB, &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Equal only when identical: the bytes decide what the collator calls equal.
    const int n = std::min(lenA, lenB);
    const int c = std::memcmp(a, b, size_t(n));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
}

void caseFunction(sqlite3_context *ctx, int, sqlite3_value **argv, bool upper)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv) { caseFunction(ctx, argc, argv, true); }
void lowerFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv) { caseFunction(ctx, argc, argv, false); }

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw DbError(lastMessage(db));
}

// Collation, functions and durability settings of every connection.
void prepare(sqlite3 *db)
{
    sqlite3_busy_handler(db, waitForLock, db);
    sqlite3_extended_result_codes(db, 1);
    check(db, sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, nullptr, collateHu, nullptr));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(db, sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr, nullptr));
    // A rollback journal, as a folder on a network share needs (no shared
    // memory); EXTRA syncs the folder after the journal's removal, which is the
    // commit, so a power cut cannot bring the journal back and undo a post.
    // The first statements touch the file: a file that is no database or a
    // lock held beyond the busy timeout surfaces here.
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                               "SELECT count(*) FROM sqlite_master;",
                           nullptr, nullptr, nullptr));
}

// A database of this program holds the member table, in every release of the
// layout. The file is read on a connection of its own that can change nothing
// (read-only, no locks, journals left alone), so a file of another program
// (one kept in WAL mode, say) is refused exactly as it was. An error that may
// come from another workstation's unfinished write is left to the real
// connection, which recovers from it. The maintenance program alone takes a
// file with no tables at all (a copy that went wrong): its upgrade fills it
// as a new data folder is filled.
void recognise(const QString &file, FolderLock::Use use)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery("mode=ro&immutable=1");
    sqlite3 *db = nullptr;
    sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ugyfel' COLLATE NOCASE "
                                "UNION ALL SELECT 1 WHERE ?1 AND NOT EXISTS (SELECT 1 FROM sqlite_master)",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(st, 1, use == FolderLock::Use::Exclusive);
        rc = sqlite3_step(st);
    }
    const QString refused = rc == SQLITE_DONE ? QStringLiteral("A fájl nem a Vorn adatbázisa (nincs benne ugyfel tábla): %1")
                                                    .arg(QDir::toNativeSeparators(file))
                            : (rc & 0xff) == SQLITE_NOTADB ? lastMessage(db)
                                                           : QString();
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!refused.isEmpty())
        throw DbError(refused);
}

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
        throw FolderInUse(use == FolderLock::Use::Shared
                              ? QStringLiteral("Az adatmappán a karbantartó program dolgozik; "
                                               "próbálja újra, ha végzett.")
                              : QStringLiteral("Az adatmappát más is használja."));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        // mode=rw never creates a file, so a vanished network drive cannot give an empty database.
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        url.setQuery(createFile ? "mode=rwc" : "mode=rw");
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open())
            failure = message(db.lastError().nativeErrorCode().toInt(), db.lastError().databaseText());
    }
    if (!failure.isNull()) {
        QSqlDatabase::removeDatabase(name);
        throw DbError(failure);
    }
    folderLocks().insert(name, std::move(lock));
    try {
        prepare(handle(name));
    } catch (...) {
        close(name);
        throw;
    }
}

sqlite3_stmt *prepareStatement(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString msg = lastMessage(db);
        sqlite3_finalize(stmt);
        throw DbError(msg);
    }
    return stmt;
}

} // namespace

QString databaseFile(const QString &dataFolder) { return QDir(dataFolder).filePath(FileName); }

void setWaitHandler(std::function<void()> handler) { waitHandler() = std::move(handler); }

bool waiting() { return waitingNow; }

void open(const QString &dataFolder, const QString &name, FolderLock::Use use)
{
    openConnection(dataFolder, name, false, use);
}

void create(const QString &dataFolder, const QString &name)
{
    openConnection(dataFolder, name, true, FolderLock::Use::Shared);
}

void close(const QString &name)
{
    for (Statement *st : liveStatements().take(name))
        st->release();
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Only once the database file is closed may another take the folder.
    folderLocks().remove(name);
}

bool isOpen(const QString &name) { return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen(); }

QSqlDatabase connection(const QString &name) { return QSqlDatabase::database(name, false); }

sqlite3 *handle(const QString &name)
{
    if (!isOpen(name))
        throw DbError(QStringLiteral("Nincs nyitott adatbázis kapcsolat."));
    const QVariant h = connection(name).driver()->handle();
    return *static_cast<sqlite3 *const *>(h.data());
}

// A value of a text column (dates and times included) as the storage keeps it.
QString storedText(const QVariant &v)
{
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

// How the storage keeps a value.
enum class StoredKind { Null, Integer, Real, Blob, Text };

static StoredKind storedKind(const QVariant &v)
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

static void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    switch (storedKind(v)) {
    case StoredKind::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case StoredKind::Integer:
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case StoredKind::Real:
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case StoredKind::Blob: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case StoredKind::Text: {
        const QByteArray u = storedText(v).toUtf8();
        rc = sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    check(db, rc);
}

Statement::Statement(const QString &sql, const QString &name)
    : m_name(name), m_db(handle(name)), m_stmt(prepareStatement(m_db, sql))
{
    liveStatements()[m_name].insert(this);
}

Statement::~Statement()
{
    if (m_stmt)
        liveStatements()[m_name].remove(this);
    release();
}

void Statement::release()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Statement::require() const
{
    if (!m_stmt)
        throw DbError(QStringLiteral("Nincs nyitott adatbázis kapcsolat."));
}

void Statement::bind(const QVariantList &params)
{
    require();
    for (int i = 0; i < params.size(); ++i)
        bindValue(m_db, m_stmt, i + 1, params[i]);
}

void Statement::bind(const QVariantMap &params)
{
    require();
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QByteArray name = ":" + it.key().toUtf8();
        const int index = sqlite3_bind_parameter_index(m_stmt, name.constData());
        if (index > 0)
            bindValue(m_db, m_stmt, index, it.value());
    }
}

void Statement::bindAt(int index, const QVariant &value)
{
    require();
    bindValue(m_db, m_stmt, index, value);
}

void Statement::reset()
{
    require();
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::step()
{
    require();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        throw RowRefused(lastMessage(m_db));
    throw DbError(lastMessage(m_db));
}

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, i);
        return v == qint64(int(v)) ? QVariant(int(v)) : QVariant(v);
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
    default:
        return QVariant();
    }
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

void exec(const QString &sql, const QVariantList &params, const QString &name)
{
    Statement st(sql, name);
    if (!st.raw())
        return; // only blanks and comments: nothing to run
    st.bind(params);
    while (st.step()) {
    }
}

namespace {

// True when the text holds nothing but blanks and comments.
bool onlyComments(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i).startsWith(u"--")) {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (text.mid(i).startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QStringList statements(const QString &script)
{
    // sqlite3_complete() tells whether a text ends a statement; asked at every
    // ";", it splits exactly where SQLite itself would.
    QStringList out;
    QString current;
    for (const QChar c : script) {
        current += c;
        if (c == u';' && sqlite3_complete(current.toUtf8().constData())) {
            if (!onlyComments(QStringView(current).chopped(1)))
                out << current;
            current.clear();
        }
    }
    if (!onlyComments(current))
        out << current;
    return out;
}

QVariant scalar(const QString &sql, const QVariantList &params, const QString &name)
{
    Statement st(sql, name);
    st.bind(params);
    return st.step() ? st.column(0) : QVariant();
}

// Other workstations may be writing meanwhile, and a copy of the file taken
// then can hold half a transaction. The backup reads the database under one
// shared lock, waiting out a writer's commit within the busy timeout, so the
// copy is the state of one moment.
void backup(const QString &file, const QString &name)
{
    sqlite3 *dest = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &dest,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto fail = [dest] {
        const QString msg = lastMessage(dest);
        sqlite3_close(dest);
        throw DbError(msg);
    };
    if (rc != SQLITE_OK)
        fail();
    sqlite3_backup *copy = sqlite3_backup_init(dest, "main", handle(name), "main");
    if (!copy)
        fail();
    const int step = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);  // leaves the step's error, a lock held too long included, on dest
    if (step != SQLITE_DONE)
        fail();
    sqlite3_close(dest);
}

// Inside a transaction already open (an import of many rows posting each one)
// it is a savepoint of it, so the rows are stored with the enclosing one or not at all.
Transaction::Transaction(const QString &name) : m_name(name), m_nested(inTransaction(name))
{
    exec(m_nested ? "SAVEPOINT vorn_nested" : "BEGIN IMMEDIATE", {}, m_name);
}

Transaction::~Transaction()
{
    if (!m_done && isOpen(m_name))
        sqlite3_exec(handle(m_name), m_nested ? "ROLLBACK TO vorn_nested; RELEASE vorn_nested" : "ROLLBACK",
                     nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    exec(m_nested ? "RELEASE vorn_nested" : "COMMIT", {}, m_name);
    m_done = true;
}

bool inTransaction(const QString &name)
{
    return isOpen(name) && !sqlite3_get_autocommit(handle(name));
}

QString lastMessage(sqlite3 *db)
{
    return message(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

QString message(int code, const QString &raw)
{
    const auto after = [&raw](const char *prefix) { return raw.mid(raw.indexOf(prefix) + int(strlen(prefix))).trimmed(); };
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return QStringLiteral("Ismétlődő kulcs: ilyen %1 már van a táblában.").arg(after("failed:"));
    case SQLITE_CONSTRAINT_CHECK:
        // Every check of the layout is named after the rule it guards.
        return QStringLiteral("Érvénytelen érték: %1.").arg(after("failed:"));
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("Hiányzó kötelező érték: %1.").arg(after("failed:"));
    case SQLITE_CONSTRAINT_DATATYPE: {
        static const QRegularExpression re("cannot store (\\w+) value in (\\w+) column (\\S+)");
        const auto m = re.match(raw);
        if (m.hasMatch()) {
            const QString want = m.captured(2) == "INTEGER" ? QStringLiteral("egész számot")
                                 : m.captured(2) == "REAL"  ? QStringLiteral("számot")
                                                            : QStringLiteral("szöveget");
            return QStringLiteral("Hibás típusú érték: a(z) %1 mező %2 vár.").arg(m.captured(3), want);
        }
        return QStringLiteral("Hibás típusú érték.");
    }
    case SQLITE_CONSTRAINT_TRIGGER:
        return raw;  // the trigger's own text
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Az adatbázist egy másik munkaállomás használja (zárolva); próbálja újra később.");
    case SQLITE_NOTADB:
        return QStringLiteral("A fájl nem adatbázis, vagy sérült.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Az adatbázis fájl sérült.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Az adatbázis fájl nem nyitható meg.");
    case SQLITE_READONLY:
        return QStringLiteral("Az adatbázis csak olvasható.");
    case SQLITE_FULL:
        return QStringLiteral("Betelt a lemez; a változás nem tárolható.");
    case SQLITE_IOERR:
        return QStringLiteral("Írási vagy olvasási hiba az adatbázis fájlban.");
    default:
        break;
    }
    // The common mistakes of a statement, by the storage's own wording; the
    // names it quotes (table, field ...) are kept.
    struct Known {
        QRegularExpression raw;
        const char *text;
    };
    static const Known known[] = {
        {QRegularExpression("^no such table: (.+)$"), "Nincs ilyen tábla: %1."},
        {QRegularExpression("^no such column: (.+)$"), "Nincs ilyen mező: %1."},
        {QRegularExpression("^table (.+) has no column named (.+)$"), "A(z) %1 táblának nincs %2 nevű mezője."},
        {QRegularExpression("^no such function: (.+)$"), "Nincs ilyen függvény: %1."},
        {QRegularExpression("^no such index: (.+)$"), "Nincs ilyen index: %1."},
        {QRegularExpression("^table (.+) already exists$"), "Már van ilyen nevű tábla: %1."},
        {QRegularExpression("^index (.+) already exists$"), "Már van ilyen nevű index: %1."},
        {QRegularExpression("^duplicate column name: (.+)$"), "Ismétlődő mezőnév: %1."},
        {QRegularExpression("^ambiguous column name: (.+)$"), "Többértelmű mezőnév: %1; adja meg a tábláját is."},
        {QRegularExpression("^near \"(.*)\": syntax error$"), "Formai hiba az SQL utasításban, itt: %1"},
        {QRegularExpression("^incomplete input$"), "Az SQL utasítás befejezetlen."},
        {QRegularExpression("^cannot start a transaction within a transaction$"),
         "Már folyamatban van egy tranzakció; előbb le kell zárni (COMMIT vagy ROLLBACK)."},
        {QRegularExpression("^cannot (?:commit|rollback) - no transaction is active$"),
         "Nincs folyamatban tranzakció, amelyet le lehetne zárni."},
        {QRegularExpression("^table (.+) has (\\d+) columns but (\\d+) values were supplied$"),
         "A(z) %1 táblának %2 mezője van, de %3 érték van megadva."},
        {QRegularExpression("^(\\d+) values for (\\d+) columns$"), "%1 érték van megadva %2 mezőhöz."},
    };
    for (const Known &k : known) {
        const QRegularExpressionMatch m = k.raw.match(raw);
        if (!m.hasMatch())
            continue;
        QString text = QString::fromUtf8(k.text);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            text = text.arg(m.captured(i));
        return text;
    }
    return QStringLiteral("Az adatbázis hibát jelzett:") + "\r\n" + raw;
}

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

int compareHuUtf8(QByteArrayView a, QByteArrayView b)
{
    return collateHu(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
}

int comparePrimaryHu(QStringView a, QStringView b)
{
    const UCollationResult r = ucol_strcoll(primary(), reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size()));
    return r == UCOL_EQUAL ? 0 : (r == UCOL_LESS ? -1 : 1);
}

bool startsWithHu(QStringView text, QStringView prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }

} // namespace Db

int KovetkezoAzon(const QString &table, const QString &field, const QString &connection)
{
    const QVariant max = Db::scalar("SELECT MAX(" + field + ") AS maxazon FROM " + table + ";", {}, connection);
    return max.isNull() ? 1 : max.toInt() + 1;
}

QString Db::keyList(const QList<int> &keys)
{
    QStringList parts;
    parts.reserve(keys.size());
    for (int k : keys)
        parts << QString::number(k);
    return '[' + parts.join(',') + ']';
}
