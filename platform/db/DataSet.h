#pragma once
// A data set is what a window holds open: a table in an index order, or a query
// with parameters. Its rows are kept in memory in that order (read on open, on
// refresh and when the filter changes; a delete, and a post in the rising
// order of one field, change only the row written, any other post reads them
// again); it has a current row and, for tables, the states browse / insert /
// edit with an edit buffer.
#include "foundation/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/History.h"
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataSet;

// A row's values as a data set keeps them: one block, each value as the
// storage gave it, made a Qt value only when asked for; null for a row
// whose values are not read (they read as null).
struct PackedRow {
    const char *block = nullptr;
};

// The values of one row (a stored row, the edit buffer, or a row of a walk
// read straight from the storage), by name or by field index.
class Record {
public:
    Record(const DataSet &ds, const std::vector<QVariant> &values) : m_ds(ds), m_values(&values) {}
    Record(const DataSet &ds, PackedRow row) : m_ds(ds), m_packed(row.block) {}
    QVariant value(const QString &field) const;
    QVariant value(int fieldIndex) const;
    // The display text of a value that is the storage's own text (a text or
    // a whole number), as the storage gives it (UTF-8), without making a
    // QString: true for such a field of a walk's row read from the storage;
    // otherwise false, and value() gives it.
    bool storedText(int fieldIndex, QByteArrayView &text) const;
    const DataSet &dataSet() const { return m_ds; }

protected:
    Record(const DataSet &ds, const Db::Statement *row) : m_ds(ds), m_row(row) {}

private:
    QVariant slotValue(int slot) const;
    const DataSet &m_ds;
    const std::vector<QVariant> *m_values = nullptr;
    const Db::Statement *m_row = nullptr;
    const char *m_packed = nullptr;
    friend class DataSet;
};

// A row of DataSet::walk, valid only while the visitor runs.
class WalkRow : public Record {
public:
    int row() const { return m_index; } // its place in the data set

private:
    WalkRow(const DataSet &ds, PackedRow row, int index) : Record(ds, row), m_index(index) {}
    WalkRow(const DataSet &ds, const Db::Statement *row, int index) : Record(ds, row), m_index(index) {}
    int m_index;
    friend class DataSet;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum LocateOption { Exact = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    struct Column {
        QString name;
        Schema::Type type = Schema::Type::Text;
        int width = 0;
        QString label;         // display label; the name unless set
        bool stored = true;    // false for derived fields
        bool readOnly = false; // auto-increment keys and derived fields
        bool isText() const { return type == Schema::Type::Text || type == Schema::Type::Memo; }
    };

    explicit DataSet(QObject *parent = nullptr, QString connection = Db::Regiszter);
    ~DataSet() override;

    // A table of the schema in an order: a field list ("Ugyfel_nev", "Ugyfel;doknev")
    // or the name of a secondary order ("idx_datum_desc"); empty means the key.
    // The table's derived fields are added.
    void setTable(const QString &table, const QString &order = {});
    // A read-only query; parameters are named (:d1) and bound, never pasted.
    void setQuery(const QString &sql, const QVariantMap &params = {});
    void setParam(const QString &name, const QVariant &value);
    // A record filter: comparisons "field=value", "field>='...'" joined by and/or,
    // with parentheses. Throws DbError for an expression it cannot read.
    // Takes effect at once when open.
    void setFilter(const QString &filter);
    QString filter() const { return m_filter; }
    // A calculated field, computed from the row whenever it is read.
    void addCalculatedField(const QString &name, Schema::Type type,
                            std::function<QVariant(const Record &)> calc);

    void open(); // throws DbError
    // Which rows a query opened unread keeps: every row read, or only those
    // its one reader (a report's layout, going once from the first row to the
    // last) still wants; it lets go of the others with letGoBefore().
    enum class Keep { AllRows, WantedRows };
    // A query opened so reads no rows yet: fetchMore() reads them as they are
    // wanted (a report lays out its first page while the rest are unread),
    // fetchAll() the rest. Its statement holds a read of the storage until
    // every row is read or the set is closed. A table opens as with open().
    void openUnread(Keep keep = Keep::AllRows);
    void close();
    void refresh(); // reloads, keeping the current row when it still exists
    // A query: reads the current row again, the query's row with the same
    // value of keyField, after what it shows was written; the other rows and
    // their order stay. When the query no longer gives it, the row leaves the
    // list and the row after it becomes current.
    void refreshCurrent(const QString &keyField);
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }
    QString tableName() const { return m_table ? m_table->name : QString(); }
    QString order() const { return m_order; }

    // Navigation. Rows are numbered from 0; recNo() is 1-based (0 when empty).
    // The count is of every row read, those let go of included.
    int recordCount() const { return m_first + int(m_rows.size()); }
    bool isEmpty() const { return recordCount() == 0; }
    int currentRow() const { return m_current; }
    int recNo() const { return m_current + 1; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool eof() const { return isEmpty() || m_eof; }
    bool bof() const { return isEmpty() || m_bof; }

    // Fields: the stored ones in table order, then the derived and calculated ones.
    const std::vector<Column> &columns() const { return m_columns; }
    int fieldIndex(const QString &field) const; // letter case ignored; -1 when absent
    QStringList fieldNames() const;
    void setDisplayLabel(const QString &field, const QString &label);
    QString displayLabel(const QString &field) const;

    // Values of the current row, or of the edit buffer while inserting or editing.
    QVariant value(const QString &field) const;
    QVariant value(int fieldIndex) const;
    QVariant valueAt(int row, int fieldIndex) const;
    QVariant valueAt(int row, const QString &field) const;
    // Reads the values of every row not read yet, for work that goes back and
    // forth over the whole set (exports), and the rows a query opened with
    // openUnread() has still to read.
    void fetchAll();
    // Reads up to count more rows of a query opened with openUnread(), after
    // those read (rowsAppended() tells the views); false once every row is read.
    bool fetchMore(int count);
    // False while a query opened with openUnread() has rows still to read.
    bool allRead() const { return !m_pending; }
    // A query opened with Keep::WantedRows forgets the rows before row: their
    // values read as null from then on; the others keep their numbers. Other
    // sets keep every row.
    void letGoBefore(int row);
    // Visits every row in order, its values read straight from the storage in
    // one pass and kept nowhere (exports): the rows of the list as loaded, as
    // they are stored now; a row deleted meanwhile is passed over. Only the
    // fields named are read (all when none are), the others are null. The
    // visitor returns false to stop.
    void walk(const std::function<bool(const WalkRow &)> &visit, const std::vector<int> &fields = {}) const;
    Record record() const;

    // Moves to the first row whose field matches; false (current row kept) when none.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = Exact);
    // Incremental search over the current order, whose first field must be `field`:
    // moves to the first row (in that order) whose text begins with `prefix`,
    // letter case ignored. Binary search, so it stays fast on large tables.
    bool seekPrefix(const QString &field, const QString &prefix);

    // Editing (tables only). insert() starts a new row with nulls; edit() on an
    // empty table starts a new row too, otherwise it reads the row afresh from
    // the storage (DbError when it was deleted meanwhile; the rows are reloaded).
    // post() stores the row in one committed transaction: a new row whole, an
    // edited row as the fields the user changed, and only while each of them
    // still holds the value read by edit(). It throws DbError with the
    // storage's message on failure, or naming the fields another workstation
    // changed meanwhile; the state and the user's typing stay, nothing is written.
    // A successful post or remove() makes the other data sets read this table's
    // values (and their lookups into it) afresh.
    void insert();
    void edit();
    void setValue(const QString &field, const QVariant &value);
    void post();
    void cancel();
    void remove(); // deletes the current row; throws DbError on failure

signals:
    void currentChanged(); // the current row moved (also after a reload)
    void dataReset();      // the rows were reloaded
    // The rows first to last were read after the others (fetchMore): a view
    // grows by them and keeps its current row and scroll.
    void rowsAppended(int first, int last);
    void stateChanged();
    void bufferChanged(const QString &field); // a value of the edit buffer was set
    // The rows are the same, but their values may have changed (read afresh,
    // or written through another data set): views paint them again.
    void valuesChanged();

private:
    // A row's values packed (see pack() and packedSlot() in DataSet.cpp): its slots, the
    // stored fields and the lookups read with it. Null until read.
    using Values = std::unique_ptr<char[]>;
    // Its key is its value of the order's key field as the list was read, in m_keys.
    using Row = Db::ListRow;
    bool keyLess(const Row &a, const Row &b) const;
    QString keyText(const Row &r) const;
    bool placeWritten(qint64 rowid);
    // The statement of sql, prepared at its first use and reset for this one;
    // the caller resets it again when done, so no read stays open.
    Db::Statement &reused(const QString &sql);
    // After the list changed in place: the current row at current (within the
    // list) and the views told.
    void rowsChanged(int current);
    void start(bool readAll);
    void load(qint64 keepRowid, bool readAll = true);
    // The rows of these rowids read in one statement; found is given each
    // row there is, in no set order.
    void fetch(const std::vector<qint64> &rowids, const std::function<void(qint64, Values &&)> &found) const;
    Values readRow(qint64 rowid) const; // null when there is no such row
    // The row of rowid among at, (rowid, index in m_rows) sorted; null when not there.
    Row *rowAt(const std::vector<std::pair<qint64, size_t>> &at, qint64 rowid) const;
    void readByRowid(std::vector<std::pair<qint64, size_t>> &at) const;
    void readRest() const;
    // The values of the statement's row; all null without one.
    Values pack(const Db::Statement *st) const;
    std::vector<QVariant> unpack(const char *block) const;
    bool postEdited();
    // The change history of a post or delete of the row rowid, in its transaction:
    // the fields named, with their values before and after (empty for none).
    std::vector<int> filledFields(const std::vector<QVariant> &values, bool withCounter) const;
    void recordHistory(History::Op op, qint64 rowid, const std::vector<int> &fields, const std::vector<QVariant> &before,
                       const std::vector<QVariant> &after) const;
    int lookupSource(int column) const; // the column a lookup column hangs on
    void setLookup(int column, const QVariant &key);
    void notifyWritten();
    void dropValues();
    void loadQuery(std::vector<Row> &rows, bool readAll);
    void readPending(std::vector<Row> &rows, int count);
    void dropQueryColumns();
    void setCurrent(int row, bool force = false);
    QVariant derivedValue(int column, const Record &record) const;
    std::unique_ptr<Db::Statement> orderedValues(const std::vector<bool> &wanted) const;
    QString selectSql() const;
    QString valuesSql(const std::vector<bool> &wanted) const;
    std::vector<bool> slotsOf(const std::vector<int> &fields) const;
    // A row's values with its lookups, up to the WHERE.
    const QString &rowSql() const;
    QString fetchSql(int places) const;
    PackedRow rowValues(int row) const;
    bool kept(int row) const { return row >= m_first && row < recordCount(); }
    qint64 currentRowid() const; // 0 when none is kept
    QVariant toStorage(int column, const QVariant &v) const;
    void requireTable() const;

    QString m_connection;
    const Schema::Table *m_table = nullptr;
    QString m_order;
    QStringList m_orderFields;
    bool m_orderDescending = false;
    QString m_sql;
    QVariantMap m_params;
    QString m_filter;
    QString m_filterSql;
    QVariantList m_filterBinds;
    std::vector<Column> m_columns;
    // Where each column's value lives in a row: its slot in Row::values (stored
    // fields, then lookups read with the row), or -1 for a calculated column.
    std::vector<int> m_slots;
    std::vector<Schema::Type> m_slotTypes;
    int m_storedCount = 0;
    int m_valueCount = 0;
    std::vector<std::function<QVariant(const Record &)>> m_calc; // per column; set for calculated ones
    mutable std::vector<Row> m_rows;                             // a table's row values are read on first use
    // The field of an order by one field (a text or a whole number, rising):
    // its values are read with the row list and kept, for the incremental
    // search and for putting a row just written at its place. -1 otherwise.
    int m_keyField = -1;
    std::string m_keys;
    // The reads of rows by rowid, by how many they read at once.
    mutable std::map<int, std::unique_ptr<Db::Statement>> m_fetch;
    mutable int m_readAhead = 0; // how many the last one read
    std::unique_ptr<Db::Statement> m_pending; // a query's rows still to be read
    Keep m_keep = Keep::AllRows;
    int m_first = 0; // the number of the row in m_rows[0]: the rows let go of before it
    // The inserts of a new row and of history rows, prepared at the first
    // post and kept while the data set is open.
    std::unique_ptr<Db::Statement> m_insert;
    mutable std::unique_ptr<Db::Statement> m_historyInsert;
    // The small statements of every post (the update of the fields changed, a
    // written row's place, a lookup's value), by their SQL, prepared once while
    // the data set is open: an import posts a hundred thousand rows.
    std::map<QString, std::unique_ptr<Db::Statement>> m_reused;
    mutable QString m_rowSql; // rowSql(), made at its first use
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    std::vector<QVariant> m_buffer;
    std::vector<QVariant> m_original; // the row as read by edit()
    qint64 m_editRowid = 0;
    friend class Record;
    friend class WalkRow;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

// The status text of list windows: row count, ": ", current position ("12: 3").
QString PozicioSzoveg(const DataSet &ds);

// The incremental search of a list ordered by field: moves to the first row, in
// that order, whose text begins with text (letter case ignored) or, for an integer
// field, whose value equals text read as a whole number. Text that is no whole
// number finds nothing there; false when nothing was found (current row kept).
bool searchInOrder(DataSet &ds, const QString &field, const QString &text);
