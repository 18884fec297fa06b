#pragma once
// The one way to reach a data folder's database. Every connection gets the
// Hungarian collation HU, Unicode upper()/lower() and the durability settings.
#include "foundation/Error.h"
#include "platform/db/FolderLock.h"
#include "platform/db/Server.h"
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

// An error of the storage, with its message in Hungarian.
class DbError : public VornError {
public:
    using VornError::VornError;
};

// The data folder is held by others in a way that excludes the use asked for:
// the maintenance program works in it, or (for the maintenance program) a
// workstation still has it open.
class FolderInUse : public DbError {
public:
    using DbError::DbError;
};

// The storage refused one row by a rule of the layout (a key, a check, a
// required value); nothing of that statement was stored, the rest stands.
class RowRefused : public DbError {
public:
    using DbError::DbError;
};

namespace Db {

inline constexpr const char *Regiszter = "regiszter";
inline constexpr const char *FileName = "vorn.sqlite";

QString databaseFile(const QString &dataFolder);

// While a statement waits for another workstation's lock (at most the busy
// timeout of 8 s), handler is called about every 20 ms, so that the window can
// show the wait and keep painting. The storage is not to be used meanwhile:
// waiting() is true while handler runs.
void setWaitHandler(std::function<void()> handler);
bool waiting();

// Opens the connection `name` where server says: the server's database, or
// (SQLite) dataFolder/vorn.sqlite as the other open() does. On a server the
// folder-in-use rule is a session advisory lock of the same kinds.
void open(const QString &dataFolder, const ServerSettings &server, const QString &name = Regiszter,
          FolderLock::Use use = FolderLock::Use::Shared);
// Opens the connection `name` on dataFolder/vorn.sqlite, closing it first if it
// is open. Never creates the file: a missing file, a file that is not a database
// of this program (refused before anything of it changes) or one locked beyond
// the busy timeout throws DbError. The connection holds the
// data folder (FolderLock) in the given use while it is open; FolderInUse when
// that use cannot be had now.
void open(const QString &dataFolder, const QString &name = Regiszter, FolderLock::Use use = FolderLock::Use::Shared);
// Creates a new, empty database file and opens the connection on it, shared.
void create(const QString &dataFolder, const QString &name = Regiszter);
void close(const QString &name = Regiszter);
bool isOpen(const QString &name = Regiszter);
// The engine of an open connection.
Engine engine(const QString &name = Regiszter);
// The embedded file's own handle, for tests and the bench's raw baseline;
// throws DbError for a connection to a server.
sqlite3 *handle(const QString &name = Regiszter);
// True when the connection's database holds no table at all (a new database
// on a server, waiting for its layout).
bool isEmpty(const QString &name = Regiszter);
// What the connection's database holds, whatever its engine: its tables, a
// table's fields in their order (none when there is no such table), and a
// table's secondary orders (the indexes made by name, not those of keys). A
// name the layout knows comes in the layout's letter case.
QStringList tables(const QString &name = Regiszter);
QStringList fields(const QString &table, const QString &name = Regiszter);
QStringList indexes(const QString &table, const QString &name = Regiszter);

// The kind of a value read from a statement's row.
enum class Kind { Null, Integer, Real, Text, Blob };

// Where a result column comes from: the table and field of the layout when it
// is one straight from a table, and the kind its declaration gives.
struct Origin {
    QString table;
    QString field;
    Kind declared = Kind::Text;
};

// A row of a list (a data set's rows in their order): its rowid and its key,
// the value of the order's one field, kept in a string of keys beside the
// list (a text's UTF-8, a whole number's 8 bytes). The data set hangs the
// row's values on it once they are read.
struct ListRow {
    qint64 rowid = 0;
    std::unique_ptr<char[]> values;
    qint32 keyLength = -1; // -1 for null
    quint32 keyAt = 0;
};

// Keeps the key of r in keys: a value of kind, which integer() or text() gives.
template <class Integer, class Text>
inline void keepKey(ListRow &r, std::string &keys, Kind kind, Integer integer, Text text)
{
    r.keyAt = quint32(keys.size());
    r.keyLength = -1;
    if (kind == Kind::Integer) {
        const qint64 n = integer();
        keys.append(reinterpret_cast<const char *>(&n), sizeof n);
        r.keyLength = qint32(sizeof n);
    } else if (kind != Kind::Null) {
        const QByteArrayView t = text();
        r.keyLength = qint32(t.size());
        keys.append(t.data(), size_t(r.keyLength));
    }
}

// The same for the value of column in the row of a cursor or statement.
template <class Reader>
inline void keepKey(ListRow &r, std::string &keys, const Reader &row, int column)
{
    keepKey(r, keys, row.kind(column), [&] { return row.integer(column); }, [&] { return row.text(column); });
}

// One value of a statement's row as read by Statement::readValues: a
// text's or blob's bytes in text, a whole number in integer, a real in real.
struct Value {
    Kind kind = Kind::Null;
    QByteArrayView text;
    qint64 integer = 0;
    double real = 0;
};

class Cursor;

// One prepared statement on a connection, for the data layer's own reading.
class Statement {
public:
    Statement(const QString &sql, const QString &name = Regiszter);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    void bind(const QVariantList &params);  // by position, named parameters in order of appearance
    void bind(const QVariantMap &params);   // named parameters (:d1); unknown names are skipped
    void bindAt(int index, const QVariant &value);  // 1-based
    void reset();  // ready to run again with new values
    bool step();                            // true while there is a row; throws DbError (RowRefused)
    QVariant column(int i) const;           // integer, real, text, blob or null as stored
    // Typed reads of the current row, without making a QVariant.
    Kind kind(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    QByteArrayView text(int i) const;  // a text as UTF-8, a whole number in digits, a blob's bytes
    // Reads every row left into rows: the first column as the rowid and, with
    // keys, the second as the key (see keepKey). One call for a whole list.
    void readList(std::vector<ListRow> &rows, std::string *keys);
    // The first count values of the row, into values[0 .. count-1].
    void readValues(Value *values, int count) const;
    int columnCount() const;
    QString columnName(int i) const;
    Origin origin(int i) const;
    int parameterCount() const;
    bool isEmpty() const { return !m_cursor && !m_released; }  // only blanks and comments
    void release();  // finalizes it; called when its connection closes

private:
    void require() const;
    QString m_name;
    std::unique_ptr<Cursor> m_cursor;
    bool m_released = false;
};

// The number of rows the last INSERT, UPDATE or DELETE of the connection changed.
qint64 changes(const QString &name = Regiszter);

// True when a and b are stored alike: both null, equal numbers, or the same
// text as the storage keeps it (dates as YYYY-MM-DD ...).
bool sameStored(const QVariant &a, const QVariant &b);
// A value as the storage keeps it in a text column (dates as YYYY-MM-DD ...).
QString storedText(const QVariant &v);

// Runs one statement with positional (?) or named (:name) parameters; throws DbError.
void exec(const QString &sql, const QVariantList &params = {}, const QString &name = Regiszter);
// The statements of a script as the storage's own tokenizer ends them: a ";"
// inside a literal or a comment stays in its statement, and text after the
// last ";" is a statement of its own. Statements of only blanks and comments
// are left out.
QStringList statements(const QString &script);
// First column of the first row; a null QVariant when there is no row.
QVariant scalar(const QString &sql, const QVariantList &params = {}, const QString &name = Regiszter);

// A consistent copy of the whole database into a new file, taken while other
// workstations may be writing. Throws DbError.
void backup(const QString &file, const QString &name = Regiszter);

// Several statements as one transaction: all of them are stored or none.
// Begun inside another one, it is part of that one.
class Transaction {
public:
    // Whether a statement of it may fail and the transaction go on (its
    // caller catches the failure inside it), or every failure leaves it and
    // so rolls it back: then a server need not make each statement undoable
    // on its own, which costs it work at every statement.
    enum class Failure { StatementAlone, Whole };
    explicit Transaction(const QString &name = Regiszter, Failure failure = Failure::StatementAlone);
    ~Transaction();  // rolls back unless committed
    void commit();

private:
    QString m_name;
    bool m_nested;
    bool m_done = false;
    bool m_wholeBefore = false;
};

// True while the connection is inside a transaction that statements of its
// own began (BEGIN, SAVEPOINT) and nothing has ended yet.
bool inTransaction(const QString &name = Regiszter);

// The Hungarian text of an error of the storage, by its (extended) code and its
// own English text; an error without a text of its own gives "Az adatbázis
// hibát jelzett:" with the storage's text on the second line.
QString message(int code, const QString &raw);

// Hungarian alphabetical order: Hungarian letters (cs, dz, dzs, gy, ly, ny, sz,
// ty, zs) and vowel order, letter case and accents only as tie-breakers, equal
// only when identical. The collation HU of the storage is this function.
int compareHu(QStringView a, QStringView b);
// The same over UTF-8, as the storage holds texts.
int compareHuUtf8(QByteArrayView a, QByteArrayView b);
// Order of the first letters only (case and accents ignored): the comparison
// incremental search uses to find the first row not before a prefix.
int comparePrimaryHu(QStringView a, QStringView b);
// True when text begins with prefix, letter case ignored.
bool startsWithHu(QStringView text, QStringView prefix);

} // namespace Db

namespace Db {
// A table, field or index name as SQL writes it, in double quotes.
inline QString quotedName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
// Keys as one parameter: a JSON array ("[3,17]") that a statement reads as a
// set with keySet, "... IN (" + keySet(":keys") + ")".
QString keyList(const QList<int> &keys);
// The direction of an ORDER BY term with nulls where the embedded file puts
// them (first when rising, last when falling), in the connection's dialect.
QString direction(bool descending, Engine engine);
// The rows of the whole numbers of a keyList parameter, in the connection's dialect.
QString keySet(const QString &param, const QString &name = Regiszter);
} // namespace Db

// KovetkezoAzon: the largest value of field in table plus one; 1 for an empty table.
int KovetkezoAzon(const QString &table, const QString &field, const QString &connection = Db::Regiszter);
