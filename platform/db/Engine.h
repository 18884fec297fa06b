#pragma once
// What the data layer needs of a storage engine: a connection that prepares
// statements and knows its transaction, and a cursor over one statement.
// The embedded file (SQLite) and the server (PostgreSQL) each implement it;
// nothing outside platform/db includes this header.
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

namespace Db {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int parameterCount() const = 0;
    virtual int parameterIndex(const QString &name) const = 0;  // ":name"; 0 when absent
    virtual void bind(int index, const QVariant &value) = 0;    // 1-based
    virtual void reset() = 0;                                   // bindings cleared too
    virtual bool step() = 0;                                    // throws DbError (RowRefused)
    virtual Kind kind(int i) const = 0;
    virtual qint64 integer(int i) const = 0;
    virtual double real(int i) const = 0;
    virtual QByteArrayView text(int i) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    virtual Origin origin(int i) const = 0;
    // Statement::readList and Statement::readValues. Each engine reads in a
    // loop of its own, on a cursor class that is final, so that nothing is
    // called virtually for each row or value.
    virtual void readList(std::vector<ListRow> &rows, std::string *keys) = 0;
    virtual void readValues(Value *values, int count) const = 0;
};

// The loop of Cursor::readValues for a cursor of class C.
template <class C>
void readValuesOf(const C &c, Value *values, int count)
{
    for (int i = 0; i < count; ++i) {
        Value &v = values[i];
        v.kind = c.kind(i);
        if (v.kind == Kind::Integer)
            v.integer = c.integer(i);
        else if (v.kind == Kind::Real)
            v.real = c.real(i);
        else if (v.kind != Kind::Null)
            v.text = c.text(i);
    }
}

class Connection {
public:
    virtual ~Connection() = default;
    virtual Engine engine() const = 0;
    // nullptr for a text of only blanks and comments
    virtual std::unique_ptr<Cursor> prepare(const QString &sql) = 0;
    virtual bool inTransaction() const = 0;
    // Ends a transaction on the way out of an error; its own errors are dropped.
    virtual void rollback(bool nested) = 0;
    virtual qint64 changes() = 0;
    // Set while the innermost Transaction is a Failure::Whole one.
    bool failureEndsTransaction = false;
    virtual void backup(const QString &file) = 0;
    virtual struct sqlite3 *sqliteHandle() const { return nullptr; }
};

// Refuses (DbError) a file that is no database of this program, reading it
// without changing anything; use says which kind is taken (see Db::open).
void recognise(const QString &file, FolderLock::Use use);
// The embedded database file; create makes a new one, otherwise it must exist.
std::unique_ptr<Connection> openFile(const QString &file, bool create);
// The message of FolderInUse for a use that cannot be had.
QString folderInUseMessage(FolderLock::Use use);
// A database on a server; use decides the session's advisory lock.
std::unique_ptr<Connection> openServer(const ServerSettings &settings, FolderLock::Use use);

// While a statement waits for another workstation: lets the program show the
// wait (the handler of setWaitHandler, never re-entered).
void showWait();

// How the storage keeps a value.
enum class StoredKind { Null, Integer, Real, Blob, Text };
StoredKind storedKind(const QVariant &v);

} // namespace Db
