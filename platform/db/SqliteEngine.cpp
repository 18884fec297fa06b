// The embedded engine: one SQLite file per data folder. Every connection gets
// the Hungarian collation HU, Unicode upper()/lower() and the durability settings.
#include "platform/db/Engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <cstring>
#include <sqlite3.h>

namespace Db {
namespace {

constexpr int BusyTimeoutMs = 8000;
constexpr int WaitStepMs = 20;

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
    showWait();
    sqlite3_sleep(int(std::min<qint64>(WaitStepMs, left)));
    return 1;
}

int collateHu(void *, int lenA, const void *a, int lenB, const void *b)
{
    return compareHuUtf8(QByteArrayView(static_cast<const char *>(a), lenA),
                         QByteArrayView(static_cast<const char *>(b), lenB));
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

// The storage's message for the last error of the connection, in Hungarian.
QString lastMessage(sqlite3 *db)
{
    return message(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw DbError(lastMessage(db));
}

// How the file keeps its texts: "UTF-8", "UTF-16le" ...
QByteArray textEncoding(sqlite3 *db)
{
    QByteArray encoding;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        encoding = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return encoding;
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
    // The pages kept between statements: SQLite's default of 2 MB holds less
    // than the index of one order of a hundred thousand members, so a filter
    // or another order read after the whole list would read its pages again.
    check(db, sqlite3_exec(db, "PRAGMA cache_size=-16384; PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                               "SELECT count(*) FROM sqlite_master;",
                           nullptr, nullptr, nullptr));
}

} // namespace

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

namespace {

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3 *db, sqlite3_stmt *stmt, bool utf8) : m_db(db), m_stmt(stmt), m_utf8(utf8) {}
    ~SqliteCursor() override { sqlite3_finalize(m_stmt); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }
    int parameterIndex(const QString &name) const override
    {
        return sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    }

    void bind(int index, const QVariant &v) override
    {
        int rc = SQLITE_OK;
        switch (storedKind(v)) {
        case StoredKind::Null:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case StoredKind::Integer:
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            break;
        case StoredKind::Real:
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        case StoredKind::Blob: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case StoredKind::Text: {
            const QByteArray u = storedText(v).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        check(m_db, rc);
    }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            throw RowRefused(lastMessage(m_db));
        throw DbError(lastMessage(m_db));
    }

    Kind kind(int i) const override
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_TEXT:
            return Kind::Text;
        case SQLITE_BLOB:
            return Kind::Blob;
        default:
            return Kind::Null;
        }
    }
    qint64 integer(int i) const override { return sqlite3_column_int64(m_stmt, i); }
    double real(int i) const override { return sqlite3_column_double(m_stmt, i); }
    QByteArrayView text(int i) const override
    {
        // In a file that keeps its texts as UTF-8 (every file the register
        // made) a text's bytes are taken as stored: unlike sqlite3_column_text(),
        // that neither asks for the type nor copies the text to end it with a
        // zero. A number comes as its digits either way.
        const auto *p = m_utf8 || sqlite3_column_type(m_stmt, i) == SQLITE_BLOB
                            ? static_cast<const char *>(sqlite3_column_blob(m_stmt, i))
                            : reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView("", 0);
    }
    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    void readList(std::vector<ListRow> &rows, std::string *keys) override
    {
        while (step()) {
            ListRow r;
            r.rowid = integer(0);
            if (keys)
                keepKey(r, *keys, *this, 1);
            rows.push_back(std::move(r));
        }
    }
    void readValues(Value *values, int count) const override { readValuesOf(*this, values, count); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
    Origin origin(int i) const override
    {
        Origin o;
        o.table = QString::fromUtf8(sqlite3_column_table_name(m_stmt, i));
        o.field = QString::fromUtf8(sqlite3_column_origin_name(m_stmt, i));
        const char *decl = sqlite3_column_decltype(m_stmt, i);
        const QString d = decl ? QString::fromUtf8(decl).toUpper() : QString();
        o.declared = d.contains("INT") ? Kind::Integer : d.contains("REAL") ? Kind::Real : Kind::Text;
        return o;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    bool m_utf8;
};

class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(sqlite3 *db) : m_db(db) {}
    // Read once the file is open: whether it keeps its texts as UTF-8.
    bool textsUtf8 = false;
    ~SqliteConnection() override { sqlite3_close_v2(m_db); }

    Engine engine() const override { return Engine::SQLite; }

    std::unique_ptr<Cursor> prepare(const QString &sql) override
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            const QString msg = lastMessage(m_db);
            sqlite3_finalize(stmt);
            throw DbError(msg);
        }
        return stmt ? std::make_unique<SqliteCursor>(m_db, stmt, textsUtf8) : nullptr;
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(m_db); }

    void rollback(bool nested) override
    {
        sqlite3_exec(m_db, nested ? "ROLLBACK TO vorn_nested; RELEASE vorn_nested" : "ROLLBACK", nullptr, nullptr,
                     nullptr);
    }

    qint64 changes() override { return sqlite3_changes64(m_db); }

    // Other workstations may be writing meanwhile, and a copy of the file taken
    // then can hold half a transaction. The backup reads the database under one
    // shared lock, waiting out a writer's commit within the busy timeout, so the
    // copy is the state of one moment.
    void backup(const QString &file) override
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
        sqlite3_backup *copy = sqlite3_backup_init(dest, "main", m_db, "main");
        if (!copy)
            fail();
        const int step = sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);  // leaves the step's error, a lock held too long included, on dest
        if (step != SQLITE_DONE)
            fail();
        sqlite3_close(dest);
    }

    sqlite3 *sqliteHandle() const override { return m_db; }

private:
    sqlite3 *m_db;
};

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

std::unique_ptr<Connection> openFile(const QString &file, bool create)
{
    // mode=rw never creates a file, so a vanished network drive cannot give an empty database.
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery(create ? "mode=rwc" : "mode=rw");
    sqlite3 *db = nullptr;
    // A connection is only ever used by the thread that opened it, so SQLite
    // need not lock it around every call (a list reads millions of columns).
    const int rc = sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_URI |
                                       SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    auto connection = std::make_unique<SqliteConnection>(db);
    if (rc != SQLITE_OK)
        throw DbError(lastMessage(db));
    prepare(db);
    connection->textsUtf8 = textEncoding(db) == "UTF-8";
    return connection;
}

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

} // namespace Db
