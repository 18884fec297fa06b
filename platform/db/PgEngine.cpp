// The server engine: a PostgreSQL database over libpq. Statements keep the
// embedded engine's parameters (?, ?NNN, :name), turned into $n here once;
// results come as text and are read into the same kinds the file gives
// (dates as YYYY-MM-DD, times as HH:MM:SS ...). Errors are told in the
// embedded engine's codes and wording, so both have one set of Hungarian
// messages (Db::message).
#include "platform/db/Engine.h"

#include "foundation/Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace Db {
namespace {

// The key of the advisory lock that stands for the data folder's lock file.
constexpr qint64 FolderLockKey = 0x566f726e;  // "Vorn"
// A statement slower than this is asked about: is it waiting for a lock?
// Then the program shows the wait, at about this step, as on the file.
constexpr int WaitStepMs = 20;
// Statements kept prepared on the server per connection, at most.
constexpr int PreparedMost = 500;

// Type oids of the built-in types read here.
enum : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
             Float4Oid = 700, Float8Oid = 701, NumericOid = 1700 };

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result result(PGresult *r) { return Result(r, &PQclear); }

QString field(const PGresult *r, int code)
{
    const char *v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// The server's error in the embedded engine's code and wording.
[[noreturn]] void fail(PGconn *conn, const PGresult *r)
{
    const QString state = r ? field(r, PG_DIAG_SQLSTATE) : QString();
    const QString raw = r && PQresultErrorMessage(r)[0] ? field(r, PG_DIAG_MESSAGE_PRIMARY)
                                                         : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QString table = r ? field(r, PG_DIAG_TABLE_NAME) : QString();
    const auto quotedName = [&raw](const char *pattern) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(raw);
        return m.hasMatch() ? m.captured(1) : raw;
    };
    if (state == "23505") {  // unique: "Key (a, b)=(1, 2) already exists."
        const QRegularExpressionMatch m = QRegularExpression("^Key \\((.*)\\)=").match(field(r, PG_DIAG_MESSAGE_DETAIL));
        QStringList cols;
        for (const QString &c : (m.hasMatch() ? m.captured(1) : QString()).split(", ", Qt::SkipEmptyParts))
            cols << table + '.' + QString(c).remove('"');
        throw RowRefused(message(SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: " + cols.join(", ")));
    }
    if (state == "23502")
        throw RowRefused(message(SQLITE_CONSTRAINT_NOTNULL,
                                 "NOT NULL constraint failed: " + table + '.' + field(r, PG_DIAG_COLUMN_NAME)));
    if (state == "23514")
        throw RowRefused(message(SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: " + field(r, PG_DIAG_CONSTRAINT_NAME)));
    if (state == "22001")  // "value too long for type character varying(20)"
        throw RowRefused(message(SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: legfeljebb " +
                                                              quotedName("\\((\\d+)\\)") + " karakter"));
    if (state == "22003")
        throw RowRefused(message(SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: 32 bites egész szám"));
    if (state == "22007" || state == "22008")  // no such date or time of day
        throw RowRefused(message(SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: dátum vagy időpont (" +
                                                              quotedName(": \"(.*)\"") + ")"));
    if (state.startsWith("23"))
        throw RowRefused(message(SQLITE_CONSTRAINT, raw));
    if (state.startsWith("22"))
        throw RowRefused(message(SQLITE_CONSTRAINT_DATATYPE, raw));
    if (state == "55P03" || state == "40P01" || state == "40001")
        throw DbError(message(SQLITE_BUSY, raw));
    if (state == "53100")
        throw DbError(message(SQLITE_FULL, raw));
    if (state == "42P01")
        throw DbError(message(SQLITE_ERROR, "no such table: " + quotedName("relation \"(.+)\" does not exist")));
    if (state == "42703") {
        const QRegularExpressionMatch m = QRegularExpression("column \"(.+)\" of relation \"(.+)\" does not exist").match(raw);
        throw DbError(message(SQLITE_ERROR, m.hasMatch() ? "table " + m.captured(2) + " has no column named " + m.captured(1)
                                                         : "no such column: " +
                                                               quotedName("column (.+) does not exist").remove('"')));
    }
    if (state == "42883")
        throw DbError(message(SQLITE_ERROR, "no such function: " + quotedName("function (.+)\\(")));
    if (state == "42P07")
        throw DbError(message(SQLITE_ERROR, "table " + quotedName("relation \"(.+)\" already exists") + " already exists"));
    if (state == "42701")
        throw DbError(message(SQLITE_ERROR, "duplicate column name: " + quotedName("column \"(.+)\"")));
    if (state == "42702")
        throw DbError(message(SQLITE_ERROR, "ambiguous column name: " + quotedName("reference \"(.+)\" is ambiguous")));
    if (state == "42601" && raw.endsWith("at end of input"))
        throw DbError(message(SQLITE_ERROR, "incomplete input"));
    if (state == "42601" && raw.contains("at or near"))
        throw DbError(message(SQLITE_ERROR, "near \"" + quotedName("at or near \"(.*)\"") + "\": syntax error"));
    throw DbError(message(SQLITE_ERROR, raw));
}

// An error the embedded engine gives in its own words.
[[noreturn]] void fail(PGconn *, const char *raw)
{
    throw DbError(message(SQLITE_ERROR, QString::fromLatin1(raw)));
}

void run(PGconn *conn, const char *sql)
{
    const Result r = result(PQexec(conn, sql));
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        fail(conn, r.get());
}

// The text with its parameters as $n: "?" takes the next number, "?NNN" that
// number, and every ":name" one number for all its uses, in order of first
// appearance. Literals, quoted names, comments and "::" casts are left alone.
QString numbered(const QString &sql, std::vector<QString> &names, int &count)
{
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype end = i + 1;
            while (end < n && !(sql[end] == c && !(end + 1 < n && sql[end + 1] == c)))
                end += sql[end] == c ? 2 : 1;
            // Names of the layout are lower case on the server; like the
            // embedded engine's, a quoted name matches in any letter case.
            const QString quotedText = sql.mid(i, end + 1 - i);
            out += c == u'"' ? quotedText.toLower() : quotedText;
            i = end + 1;
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            out += sql.mid(i, end < 0 ? n - i : end - i);
            i = end < 0 ? n : end;
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            out += sql.mid(i, end < 0 ? n - i : end + 2 - i);
            i = end < 0 ? n : end + 2;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype end = i + 1;
            while (end < n && word(sql[end]))
                ++end;
            const QString name = sql.mid(i, end - i);
            auto at = std::find(names.begin(), names.end(), name);
            if (at == names.end()) {
                names.resize(size_t(++count));
                names.back() = name;
                at = names.end() - 1;
            }
            out += QLatin1Char('$') + QString::number(at - names.begin() + 1);
            i = end;
        } else if (c == u'?') {
            qsizetype end = i + 1;
            while (end < n && sql[end].isDigit())
                ++end;
            const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : count + 1;
            count = std::max(count, number);
            names.resize(size_t(count));
            out += QLatin1Char('$') + QString::number(number);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The statement's first word, in upper case.
QString firstWord(const QString &sql)
{
    static const QRegularExpression end("[\\s(]");
    return sql.trimmed().section(end, 0, 0).toUpper();
}

bool oneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word == QLatin1String(w))
            return true;
    return false;
}

// The names a statement writes, by their lower case (as the server gives
// unquoted names back): the spelling after AS, the first spelling anywhere,
// and how often the row identity "rowid" is named.
struct Spellings {
    QHash<QString, QString> aliases;
    QHash<QString, QString> words;
    int rowids = 0;
};

Spellings spellingsOf(const QString &sql)
{
    Spellings s;
    const qsizetype n = sql.size();
    bool afterAs = false;
    const auto note = [&](const QString &name) {
        const QString lower = name.toLower();
        if (afterAs && !s.aliases.contains(lower))
            s.aliases.insert(lower, name);
        if (!s.words.contains(lower))
            s.words.insert(lower, name);
        s.rowids += lower == u"rowid";
        afterAs = name.compare(u"AS", Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            QString text;
            qsizetype end = i + 1;
            for (; end < n; ++end) {
                if (sql[end] == c && !(end + 1 < n && sql[end + 1] == c))
                    break;
                text += sql[end];
                end += sql[end] == c ? 1 : 0;
            }
            if (c == u'"')
                note(text);
            else
                afterAs = false;
            i = end + 1;
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end;
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i + 1;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == u'_' || sql[end] == u'$'))
                ++end;
            note(sql.mid(i, end - i));
            i = end;
        } else {
            if (!c.isSpace())
                afterAs = false;
            ++i;
        }
    }
    return s;
}

// One statement with its parameters as the server is sent it.
struct Command {
    QByteArray sql;
    std::vector<QByteArray> values;  // a null QByteArray for null
    std::vector<int> formats;
    std::vector<Oid> types;
    bool layout = false;
};

class PgConnection;

class PgCursor final : public Cursor {
public:
    PgCursor(PgConnection &c, const QString &sql);
    int parameterCount() const override { return m_count; }
    int parameterIndex(const QString &name) const override
    {
        const auto at = std::find(m_names.begin(), m_names.end(), name);
        return at == m_names.end() ? 0 : int(at - m_names.begin()) + 1;
    }
    void bind(int index, const QVariant &v) override;
    void reset() override
    {
        m_result.reset();
        m_row = -1;
        for (auto &p : m_params)
            p = {};
    }
    bool step() override;
    Kind kind(int i) const override;
    static Kind kindOf(const PGresult *r, int row, int column, Oid type);
    qint64 integer(int i) const override
    {
        i = at(i);
        const char *v = PQgetvalue(m_result.get(), m_row, i);
        return PQftype(m_result.get(), i) == BoolOid ? qint64(v[0] == 't') : QByteArrayView(v).toLongLong();
    }
    double real(int i) const override { return QByteArrayView(PQgetvalue(m_result.get(), m_row, at(i))).toDouble(); }
    QByteArrayView text(int i) const override;
    int columnCount() const override;
    void readList(std::vector<ListRow> &rows, std::string *keys) override;
    void readValues(Value *values, int count) const override { readValuesOf(*this, values, count); }
    QString columnName(int i) const override;
    Origin origin(int i) const override { return originOf(described(), at(i)); }

private:
    PgCursor(PgConnection &c, const QString &sql, const QString &first);  // its first word once
    struct Param {
        QByteArray bytes;
        bool null = true;
        bool binary = false;
    };
    const PGresult *described() const;
    Origin originOf(const PGresult *r, int column) const;
    // The server's column of the file's column i.
    int at(int i) const { return m_shown.empty() ? i : m_shown[size_t(i)]; }
    void arrange(const PGresult *r) const;
    const Spellings &spellings() const;
    PgConnection &m_conn;
    QByteArray m_sql;
    std::vector<QString> m_names;
    int m_count = 0;
    bool m_guarded;  // a change inside a transaction: undone alone when it fails
    bool m_layout;   // a change of the layout: run once, unprepared
    bool m_change;   // an INSERT, UPDATE or DELETE
    enum class Control { None, Begin, End } m_control;
    QString m_text;  // as written, for the names' spelling
    std::vector<Param> m_params;
    Result m_result{nullptr, &PQclear};
    mutable Result m_description{nullptr, &PQclear};
    mutable QByteArray m_unescaped;
    int m_row = -1;
    // The columns the file shows, when some of the server's are left out;
    // empty when every one is shown.
    mutable std::vector<int> m_shown;
    mutable bool m_arranged = false;
    mutable std::unique_ptr<Spellings> m_spellings;
};

class PgConnection : public Connection {
public:
    PgConnection(PGconn *conn, QByteArray conninfo) : m_conn(conn), m_conninfo(std::move(conninfo)) {}
    ~PgConnection() override
    {
        PQfinish(m_watch);
        // The session's locks (the folder-in-use lock among them) are let go
        // of before it ends: the server ends a closed session a moment later,
        // and the maintenance program started right after would be refused.
        if (PQstatus(m_conn) == CONNECTION_OK) {
            if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                PQclear(PQexec(m_conn, "ROLLBACK"));
            PQclear(PQexec(m_conn, "SELECT pg_advisory_unlock_all()"));
        }
        PQfinish(m_conn);
    }
    Engine engine() const override { return Engine::PostgreSQL; }
    std::unique_ptr<Cursor> prepare(const QString &sql) override
    {
        static const QRegularExpression onlyComments("^(\\s|--[^\\n]*(\\n|$)|/\\*.*?\\*/)*$",
                                                     QRegularExpression::DotMatchesEverythingOption);
        if (onlyComments.match(sql).hasMatch())
            return nullptr;
        return std::make_unique<PgCursor>(*this, sql);
    }
    bool inTransaction() const override
    {
        if (!m_pendingBegin.isEmpty())
            return true;
        const PGTransactionStatusType s = PQtransactionStatus(m_conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    void rollback(bool nested) override
    {
        m_held.clear();
        if (!m_pendingBegin.isEmpty()) {  // nothing of it reached the server
            m_pendingBegin.clear();
            return;
        }
        PQclear(PQexec(m_conn, nested ? "ROLLBACK TO vorn_nested; RELEASE vorn_nested" : "ROLLBACK"));
    }
    qint64 changes() override
    {
        sendHeld();
        return m_changes;
    }
    void backup(const QString &) override
    {
        throw DbError(QStringLiteral("A kiszolgálón lévő adatbázisról ez a parancs nem készít másolatot."));
    }

    PGconn *conn() const { return m_conn; }
    qint64 m_changes = 0;
    QHash<QPair<Oid, int>, Origin> m_origins;

    // One statement with its parameters (or none: only what is held), in one
    // round trip: the commands it needs go to the server as one pipeline. A
    // BEGIN not yet sent goes first, then the changes held back; a change
    // inside a transaction is its own savepoint (guard), since the embedded
    // engine undoes only the failing statement and a failure would otherwise
    // lose the server's whole transaction; and a statement new to the
    // connection is prepared there by name, parsed and planned once per
    // connection, not at every run (layout changes run unprepared and forget
    // the others, whose plans may no longer fit). Gives the statement's result,
    // or the first failure of the pipeline (with the savepoint rolled back).
    Result execute(const Command *own, bool guard)
    {
        std::vector<Command> held = std::exchange(m_held, {});
        if (m_prepared.size() + qsizetype(held.size()) >= PreparedMost)
            forgetPrepared();
        const auto command = [this](const char *text) {
            return PQsendQueryParams(m_conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0);
        };
        const QByteArray begin = std::exchange(m_pendingBegin, QByteArray());
        // The commands sent, in order (a prepare with its key and name).
        enum class Of { Other, Prepare, Held, Own };
        struct Sent {
            Of of = Of::Other;
            QByteArray key, name;
        };
        std::vector<Sent> sent;
        bool ok = PQenterPipelineMode(m_conn);
        const auto send = [&](Sent what, int done) {
            ok = ok && done;
            if (ok)
                sent.push_back(what);
        };
        QHash<QByteArray, QByteArray> preparing;  // by this pipeline
        const auto sendStatement = [&](const Command &c, Of of) {
            const int n = int(c.values.size());
            std::vector<const char *> values(c.values.size());
            std::vector<int> lengths(c.values.size());
            for (size_t i = 0; i < c.values.size(); ++i) {
                values[i] = c.values[i].isNull() ? nullptr : c.values[i].constData();
                lengths[i] = int(c.values[i].size());
            }
            if (c.layout) {
                send({of}, PQsendQueryParams(m_conn, c.sql.constData(), n, c.types.data(), values.data(),
                                             lengths.data(), c.formats.data(), 0));
                return;
            }
            QByteArray key = c.sql;
            for (Oid t : c.types)
                key += ',' + QByteArray::number(t);
            QByteArray name = m_prepared.value(key, preparing.value(key));
            if (name.isEmpty()) {
                name = "vorn_" + QByteArray::number(++m_preparedCount);
                preparing.insert(key, name);
                send({Of::Prepare, key, name},
                     PQsendPrepare(m_conn, name.constData(), c.sql.constData(), n, c.types.data()));
            }
            send({of}, PQsendQueryPrepared(m_conn, name.constData(), n, values.data(), lengths.data(),
                                           c.formats.data(), 0));
        };
        if (!begin.isEmpty())
            send({}, command(begin.constData()));
        for (const Command &c : held)
            sendStatement(c, Of::Held);
        if (own && guard)
            send({}, command("SAVEPOINT vorn_statement"));
        if (own)
            sendStatement(*own, Of::Own);
        if (own && guard)
            send({}, command("RELEASE vorn_statement"));
        ok = ok && PQpipelineSync(m_conn);
        Result statement(nullptr, &PQclear), failed(nullptr, &PQclear);
        for (const Sent &what : sent) {
            Result r = next();
            const ExecStatusType s = PQresultStatus(r.get());
            if (s == PGRES_FATAL_ERROR && !failed) {
                failed = std::move(r);
            } else if (what.of == Of::Prepare && s == PGRES_COMMAND_OK) {
                m_prepared.insert(what.key, what.name);
            } else if (what.of == Of::Own) {
                statement = std::move(r);
            } else if (what.of == Of::Held && !failed) {
                m_changes = QByteArrayView(PQcmdTuples(r.get())).toLongLong();
            }
        }
        if (ok)
            next();  // the sync
        PQexitPipelineMode(m_conn);
        if (!ok && !failed)
            failed = result(PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR));
        if (failed && own && guard)
            PQclear(PQexec(m_conn, "ROLLBACK TO vorn_statement; RELEASE vorn_statement"));
        if (!failed && !own)
            statement = result(PQmakeEmptyPGresult(m_conn, PGRES_COMMAND_OK));
        return failed ? std::move(failed) : std::move(statement);
    }
    // Inside a transaction that any failure ends, a change whose result is
    // only whether it worked waits to go with the next statement that is
    // sent (mostly the COMMIT): one round trip less. Its failure is told by
    // that statement, and ends the transaction as any other would.
    void hold(Command command) { m_held.push_back(std::move(command)); }
    bool holding() const { return !m_held.empty(); }
    // Sends what is held; throws its failure.
    void sendHeld()
    {
        if (m_held.empty())
            return;
        const Result r = execute(nullptr, false);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            fail(m_conn, r.get());
    }
    void forgetPrepared()
    {
        if (m_prepared.isEmpty())
            return;
        m_prepared.clear();
        run(m_conn, "DEALLOCATE ALL");
    }
    // A BEGIN waits to go with the next statement: the server takes no
    // snapshot and no lock before that one anyway.
    void beginWith(const QByteArray &sql) { m_pendingBegin = sql; }

private:
    // The next result of the pipeline. While the server keeps it waiting for
    // another workstation's lock (at most lock_timeout), the program is let
    // show the wait; a statement that is merely slow shows none.
    Result next()
    {
        bool locked = false;
        while (PQisBusy(m_conn)) {
            pollfd p{PQsocket(m_conn), POLLIN, 0};
            if (poll(&p, 1, WaitStepMs) == 0 && (locked || (locked = waitsForLock())))
                showWait();
            if (!PQconsumeInput(m_conn))
                break;
        }
        Result r = result(PQgetResult(m_conn));
        // A command's result is followed by a null; the sync's is not.
        if (r && PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC)
            PQclear(PQgetResult(m_conn));
        return r ? std::move(r) : result(PQmakeEmptyPGresult(m_conn, PGRES_FATAL_ERROR));
    }

    // Whether this session waits for a lock, asked on a second connection of
    // its own (made at the first slow statement; none when it cannot be had).
    bool waitsForLock()
    {
        if (!m_watch) {
            m_watch = PQconnectdb(m_conninfo.constData());
            PQsetNoticeProcessor(m_watch, [](void *, const char *) {}, nullptr);
        }
        if (PQstatus(m_watch) != CONNECTION_OK)
            return false;
        const QByteArray pid = QByteArray::number(PQbackendPID(m_conn));
        const char *values[] = {pid.constData()};
        const Result r = result(PQexecParams(m_watch, "SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = $1",
                                             1, nullptr, values, nullptr, nullptr, 0));
        return PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 && PQgetvalue(r.get(), 0, 0)[0] == 't';
    }

    PGconn *m_conn;
    QByteArray m_conninfo;
    PGconn *m_watch = nullptr;
    QByteArray m_pendingBegin;
    std::vector<Command> m_held;
    QHash<QByteArray, QByteArray> m_prepared;
    int m_preparedCount = 0;
};

PgCursor::PgCursor(PgConnection &c, const QString &sql) : PgCursor(c, sql, firstWord(sql)) {}

PgCursor::PgCursor(PgConnection &c, const QString &sql, const QString &first)
    : m_conn(c), m_guarded(!oneOf(first, {"SELECT", "WITH", "BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT",
                                           "RELEASE", "END", "SET", "SHOW"}))
    , m_layout(oneOf(first, {"CREATE", "ALTER", "DROP"}))
    , m_change(oneOf(first, {"INSERT", "UPDATE", "DELETE"}))
    , m_control(oneOf(first, {"BEGIN", "START"})           ? Control::Begin
                : oneOf(first, {"COMMIT", "END", "ROLLBACK"}) ? Control::End
                                                              : Control::None)
    , m_text(sql)
{
    m_sql = numbered(sql, m_names, m_count).toUtf8();
    m_params.resize(size_t(m_count));
}

void PgCursor::bind(int index, const QVariant &v)
{
    if (index < 1 || index > m_count)
        throw DbError(message(SQLITE_RANGE, QStringLiteral("column index out of range")));
    Param &p = m_params[size_t(index - 1)];
    p = {};
    switch (storedKind(v)) {
    case StoredKind::Null:
        return;
    case StoredKind::Integer:
        p.bytes = QByteArray::number(v.toLongLong());
        break;
    case StoredKind::Real:
        p.bytes = QByteArray::number(v.toDouble(), 'g', 17);
        break;
    case StoredKind::Blob:
        p.bytes = v.toByteArray();
        p.binary = true;
        break;
    case StoredKind::Text:
        p.bytes = storedText(v).toUtf8();
        break;
    }
    p.null = false;
}

bool PgCursor::step()
{
    if (!m_result) {
        // The server only warns here; the embedded engine refuses, and so does the register.
        if (m_control == Control::Begin && m_conn.inTransaction())
            fail(m_conn.conn(), "cannot start a transaction within a transaction");
        if (m_control == Control::End && !m_conn.inTransaction())
            fail(m_conn.conn(), "cannot commit - no transaction is active");
        Command command{m_sql, {}, {}, {}, m_layout};
        for (const Param &p : m_params) {
            command.values.push_back(p.null ? QByteArray() : p.bytes);
            command.formats.push_back(p.binary ? 1 : 0);
            command.types.push_back(p.binary ? Oid(ByteaOid) : InvalidOid);  // the others take the type their place gives
        }
        PGconn *conn = m_conn.conn();
        const bool inTransaction = m_conn.inTransaction();
        if (m_control == Control::Begin && m_sql.trimmed().toUpper() == "BEGIN") {
            m_conn.beginWith(m_sql);
            m_result = result(PQmakeEmptyPGresult(conn, PGRES_COMMAND_OK));
        } else if (m_change && !m_layout && inTransaction && m_conn.failureEndsTransaction &&
                   !spellings().words.contains(QStringLiteral("returning"))) {
            m_conn.hold(std::move(command));
            m_result = result(PQmakeEmptyPGresult(conn, PGRES_COMMAND_OK));
        } else {
            m_result = m_conn.execute(&command, m_guarded && inTransaction && !m_conn.failureEndsTransaction);
        }
        const ExecStatusType s = PQresultStatus(m_result.get());
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            Result failed = std::move(m_result);
            m_result = Result(nullptr, &PQclear);
            fail(conn, failed.get());
        }
        if (m_layout)
            m_conn.forgetPrepared();
        if (s == PGRES_COMMAND_OK && !m_conn.holding())
            m_conn.m_changes = QByteArrayView(PQcmdTuples(m_result.get())).toLongLong();
        arrange(m_result.get());
        m_row = -1;
    }
    return ++m_row < PQntuples(m_result.get());
}

Kind PgCursor::kind(int i) const
{
    i = at(i);
    return kindOf(m_result.get(), m_row, i, PQftype(m_result.get(), i));
}

// The kind of the value at row, column of r, whose type is type.
Kind PgCursor::kindOf(const PGresult *r, int row, int column, Oid type)
{
    if (PQgetisnull(r, row, column))
        return Kind::Null;
    switch (type) {
    case BoolOid:
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return Kind::Integer;
    case NumericOid: {
        // sum() of whole numbers is a numeric without a fraction: a whole number, as the file gives it
        const QByteArrayView v(PQgetvalue(r, row, column));
        return v.contains('.') || v.contains('e') || v.contains('N') ? Kind::Real : Kind::Integer;
    }
    case Float4Oid:
    case Float8Oid:
        return Kind::Real;
    case ByteaOid:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}

// The whole result is at hand once the statement has run: the rows are read
// from it straight, each column's place and type looked up once.
void PgCursor::readList(std::vector<ListRow> &rows, std::string *keys)
{
    if (!step())
        return;
    const PGresult *r = m_result.get();
    const int n = PQntuples(r);
    const int id = at(0);
    const int key = keys ? at(1) : -1;
    const Oid keyType = keys ? PQftype(r, key) : InvalidOid;
    rows.reserve(rows.size() + size_t(n - m_row));
    for (; m_row < n; ++m_row) {
        ListRow row;
        row.rowid = QByteArrayView(PQgetvalue(r, m_row, id)).toLongLong();
        if (keys)
            keepKey(row, *keys, kindOf(r, m_row, key, keyType), [&] { return integer(1); }, [&] {
                return keyType == ByteaOid ? text(1) : QByteArrayView(PQgetvalue(r, m_row, key), PQgetlength(r, m_row, key));
            });
        rows.push_back(std::move(row));
    }
}

QByteArrayView PgCursor::text(int i) const
{
    i = at(i);
    const char *v = PQgetvalue(m_result.get(), m_row, i);
    if (PQftype(m_result.get(), i) != ByteaOid)
        return QByteArrayView(v, PQgetlength(m_result.get(), m_row, i));
    size_t n = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
    m_unescaped = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(n));
    PQfreemem(bytes);
    return m_unescaped;
}

// The columns of the statement before it ran: the server describes it.
const PGresult *PgCursor::described() const
{
    if (m_result)
        return m_result.get();
    if (!m_description) {
        PGconn *conn = m_conn.conn();
        Result prepared = result(PQprepare(conn, "", m_sql.constData(), m_count, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            fail(conn, prepared.get());
        m_description = result(PQdescribePrepared(conn, ""));
        if (PQresultStatus(m_description.get()) != PGRES_COMMAND_OK) {
            Result failed = std::move(m_description);
            m_description = Result(nullptr, &PQclear);
            fail(conn, failed.get());
        }
    }
    return m_description.get();
}

// Every table on the server has its row identity as a column "rowid", which
// "*" brings along; the file's rowid is hidden from "*". So a table's rowid is
// shown only as often as the statement names it, the first ones kept.
void PgCursor::arrange(const PGresult *r) const
{
    if (m_arranged)
        return;
    m_arranged = true;
    std::vector<int> rowids;
    for (int c = 0; c < PQnfields(r); ++c)
        if (qstrcmp(PQfname(r, c), "rowid") == 0 && PQftable(r, c) != InvalidOid && originOf(r, c).field == u"rowid")
            rowids.push_back(c);
    if (rowids.empty() || int(rowids.size()) <= spellings().rowids)
        return;
    rowids.erase(rowids.begin(), rowids.begin() + spellings().rowids);
    for (int c = 0; c < PQnfields(r); ++c)
        if (std::find(rowids.begin(), rowids.end(), c) == rowids.end())
            m_shown.push_back(c);
}

const Spellings &PgCursor::spellings() const
{
    if (!m_spellings)
        m_spellings = std::make_unique<Spellings>(spellingsOf(m_text));
    return *m_spellings;
}

int PgCursor::columnCount() const
{
    const PGresult *r = described();
    arrange(r);
    return m_shown.empty() ? PQnfields(r) : int(m_shown.size());
}

// The name as the file gives it: an alias as the statement writes it, a
// field of the layout as the layout spells it, anything else as written.
QString PgCursor::columnName(int i) const
{
    const PGresult *r = described();
    arrange(r);
    const int c = at(i);
    const QString name = QString::fromUtf8(PQfname(r, c));
    if (const auto alias = spellings().aliases.constFind(name); alias != spellings().aliases.constEnd())
        return *alias;
    const Origin o = originOf(r, c);
    if (!o.table.isEmpty() && o.field == name)
        if (const Schema::Table *t = Schema::table(o.table))
            if (const Schema::Field *f = t->field(name))
                return f->name;
    return spellings().words.value(name, name);
}

Origin PgCursor::originOf(const PGresult *r, int i) const
{
    const Oid table = PQftable(r, i);
    const int column = PQftablecol(r, i);
    const Oid type = PQftype(r, i);
    Origin o;
    o.declared = type == Int2Oid || type == Int4Oid || type == Int8Oid  ? Kind::Integer
                 : type == Float4Oid || type == Float8Oid || type == NumericOid ? Kind::Real
                                                                                 : Kind::Text;
    if (table == InvalidOid || column <= 0)
        return o;
    const auto key = qMakePair(table, column);
    if (!m_conn.m_origins.contains(key)) {
        const QByteArray t = QByteArray::number(table), c = QByteArray::number(column);
        const char *values[] = {t.constData(), c.constData()};
        const Result names = result(PQexecParams(m_conn.conn(),
                                                 "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c "
                                                 "ON c.oid = a.attrelid WHERE a.attrelid = $1 AND a.attnum = $2",
                                                 2, nullptr, values, nullptr, nullptr, 0));
        Origin found = o;
        if (PQresultStatus(names.get()) == PGRES_TUPLES_OK && PQntuples(names.get()) == 1) {
            found.table = QString::fromUtf8(PQgetvalue(names.get(), 0, 0));
            found.field = QString::fromUtf8(PQgetvalue(names.get(), 0, 1));
        }
        m_conn.m_origins.insert(key, found);
    }
    return m_conn.m_origins.value(key);
}

} // namespace

std::unique_ptr<Connection> openServer(const ServerSettings &settings, FolderLock::Use use)
{
    const QByteArray conninfo = settings.conninfo().toUtf8();
    PGconn *conn = PQconnectdb(conninfo.constData());
    auto c = std::make_unique<PgConnection>(conn, conninfo);
    // The server's notices are no errors; nothing of them goes to the terminal.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    if (PQstatus(conn) != CONNECTION_OK)
        throw DbError(QStringLiteral("Az adatbázis kiszolgáló nem érhető el:") + "\r\n" +
                      QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // Dates and times as the embedded file keeps them; a lock held by another
    // workstation is waited for as long as the file's busy timeout.
    run(conn, "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'iso_8601'; SET lock_timeout = '8s'");
    // The folder-in-use rule: every register holds the lock shared, the
    // maintenance program alone; it ends with the session, however that ends.
    const QByteArray key = QByteArray::number(FolderLockKey);
    const char *values[] = {key.constData()};
    const Result r = result(PQexecParams(conn,
                                         use == FolderLock::Use::Shared ? "SELECT pg_try_advisory_lock_shared($1::bigint)"
                                                                        : "SELECT pg_try_advisory_lock($1::bigint)",
                                         1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        fail(conn, r.get());
    if (PQgetvalue(r.get(), 0, 0)[0] != 't')
        throw FolderInUse(folderInUseMessage(use));
    return c;
}

} // namespace Db
