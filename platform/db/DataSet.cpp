#include "platform/db/DataSet.h"
#include "platform/db/Filter.h"
#include "platform/db/Session.h"

#include "foundation/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

using Schema::Type;

namespace {

// The rows a list reads at once: the row asked for and the unread rows after
// it, so that a list walked on a server is a round trip a block, not a row.
// A reader going on down the rows (a scroll to the end, a walk over every
// row) gets the larger blocks in turn, one that jumps about the first.
// The file reads a block in rowid order: the larger it is, the more of its
// rows share the pages read. The server plans a list of a thousand rowids at
// about the cost of reading its rows; beyond that the plan costs more than
// the round trips it saves.
using Blocks = std::array<int, 3>;
const Blocks &readAhead(Db::Engine engine)
{
    static constexpr Blocks File{64, 1024, 16384}, Server{64, 256, 1024};
    return engine == Db::Engine::SQLite ? File : Server;
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// A stored text as the Qt value of its field: the date types' texts as
// dates and times, any other text as it is.
QVariant typedText(QByteArrayView text, Type type)
{
    const char *p = text.data();
    const int n = int(text.size());
    if (type == Type::Date && n == 10) {
        const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        if (d.isValid())
            return d;
    } else if (type == Type::Time && n == 8) {
        const QTime t(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2));
        if (t.isValid())
            return t;
    } else if (type == Type::Timestamp && n == 19) {
        const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        const QTime t(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
        if (d.isValid() && t.isValid())
            return QDateTime(d, t);
    }
    return QString::fromUtf8(p, n);
}

QVariant wholeNumber(qint64 v)
{
    return v == qint64(int(v)) ? QVariant(int(v)) : QVariant(v);
}

// A value of a statement's row as the Qt value of its field.
QVariant readTyped(const Db::Statement &st, int i, Type type)
{
    // The kind is asked of the storage once: a list reads millions of values.
    switch (st.kind(i)) {
    case Db::Kind::Integer:
        return wholeNumber(st.integer(i));
    case Db::Kind::Real:
        return st.real(i);
    case Db::Kind::Text:
        return typedText(st.text(i), type);
    case Db::Kind::Blob:
        return st.text(i).toByteArray();
    default:
        return QVariant();
    }
}

// A packed row: where each slot's bytes begin and, after the last slot's,
// where they end; then each slot's bytes, a kind's byte and the value: a
// whole number's or a real's 8 bytes, a text's UTF-8, a blob's bytes. A null
// has no bytes. One block a row keeps a hundred thousand rows' values in a
// hundred thousand allocations, not millions, and reads them without making
// a Qt value of each until it is asked for.
using Offset = quint32;

QByteArrayView packedSlot(const char *block, int slot, Db::Kind &kind)
{
    Offset at[2];
    std::memcpy(at, block + sizeof(Offset) * size_t(slot), sizeof at);
    if (at[0] == at[1]) {
        kind = Db::Kind::Null;
        return {};
    }
    kind = Db::Kind(block[at[0]]);
    return QByteArrayView(block + at[0] + 1, qsizetype(at[1] - at[0] - 1));
}

QVariant unpackSlot(const char *block, int slot, Type type)
{
    if (!block)
        return QVariant();
    Db::Kind kind = Db::Kind::Null;
    const QByteArrayView bytes = packedSlot(block, slot, kind);
    switch (kind) {
    case Db::Kind::Integer: {
        qint64 v = 0;
        std::memcpy(&v, bytes.data(), sizeof v);
        return wholeNumber(v);
    }
    case Db::Kind::Real: {
        double v = 0;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    case Db::Kind::Text:
        return typedText(bytes, type);
    case Db::Kind::Blob:
        return bytes.toByteArray();
    default:
        return QVariant();
    }
}

// Values bound in order from the statement's first place on.
void bindInOrder(Db::Statement &st, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        st.bindAt(i + 1, values[i]);
}

bool sameValue(const QVariant &a, const QVariant &b, DataSet::LocateOptions options)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const int ta = a.metaType().id();
    const bool numeric = ta == QMetaType::Int || ta == QMetaType::LongLong || ta == QMetaType::Double;
    if (numeric) {
        bool ok = false;
        const double other = b.toDouble(&ok);
        return ok && a.toDouble() == other;
    }
    if (ta == QMetaType::QDate && b.metaType().id() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    const QString sa = a.toString(), sb = b.toString();
    const Qt::CaseSensitivity cs =
        options.testFlag(DataSet::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return options.testFlag(DataSet::PartialKey) ? sa.startsWith(sb, cs) : sa.compare(sb, cs) == 0;
}

// Every data set of the program, so that a write through one reaches the
// values the others keep of the same rows (all on the user-interface thread).
std::vector<DataSet *> &allDataSets()
{
    static std::vector<DataSet *> all;
    return all;
}

// The login needs an administrator: a change or delete of the users that
// leaves none where there was one is refused, whichever window makes it.
// Counted inside the write's transaction, which holds the file.
int administrators(const Schema::Table &table, const QString &connection)
{
    return table.name.compare(QLatin1String("felhasznalo"), Qt::CaseInsensitive) == 0
               ? Db::scalar(QStringLiteral("SELECT count(*) FROM felhasznalo WHERE rendszergazda = 'I'"), {},
                            connection)
                     .toInt()
               : 0;
}

void keepAdministrator(const Schema::Table &table, int before, const QString &connection)
{
    if (before > 0 && administrators(table, connection) == 0)
        throw DbError(QString::fromUtf8(LastAdministratorMessage));
}

} // namespace

QVariant Record::value(const QString &field) const
{
    const int i = m_ds.fieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: %1").arg(field));
    return m_ds.derivedValue(i, *this);
}

QVariant Record::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(m_ds.m_columns.size()))
        return QVariant();
    return m_ds.derivedValue(fieldIndex, *this);
}

QVariant Record::slotValue(int slot) const
{
    if (m_row)
        return readTyped(*m_row, slot, m_ds.m_slotTypes[size_t(slot)]);
    if (m_values)
        return size_t(slot) < m_values->size() ? (*m_values)[size_t(slot)] : QVariant();
    return unpackSlot(m_packed, slot, m_ds.m_slotTypes[size_t(slot)]);
}

bool Record::storedText(int fieldIndex, QByteArrayView &text) const
{
    if ((!m_row && !m_packed) || fieldIndex < 0 || fieldIndex >= int(m_ds.m_columns.size()))
        return false;
    const int slot = m_ds.m_slots[size_t(fieldIndex)];
    if (slot < 0)
        return false;
    const Type type = m_ds.m_slotTypes[size_t(slot)];
    const bool textField = type == Type::Text || type == Type::Memo;
    if (m_packed) {
        Db::Kind kind = Db::Kind::Null;
        const QByteArrayView bytes = packedSlot(m_packed, slot, kind);
        if (kind != Db::Kind::Text || !textField)
            return false;
        text = bytes;
        return true;
    }
    const Db::Kind kind = m_row->kind(slot);
    const bool whole = kind == Db::Kind::Integer && (type == Type::Integer || type == Type::AutoInc);
    if (!(kind == Db::Kind::Text && textField) && !whole)
        return false;
    text = m_row->text(slot);
    return true;
}

DataSet::DataSet(QObject *parent, QString connection) : QObject(parent), m_connection(std::move(connection))
{
    allDataSets().push_back(this);
}

DataSet::~DataSet()
{
    auto &all = allDataSets();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void DataSet::requireTable() const
{
    if (!m_table)
        throw DbError(QStringLiteral("A lekérdezés eredménye nem szerkeszthető."));
}

void DataSet::setTable(const QString &table, const QString &order)
{
    close();
    m_table = Schema::table(table);
    if (!m_table)
        throw DbError(QStringLiteral("Ismeretlen tábla: %1").arg(table));
    m_sql.clear();
    m_params.clear();
    m_order = order;
    m_orderDescending = false;
    if (order.isEmpty()) {
        m_orderFields = m_table->key;
    } else if (const Schema::Index *ix = m_table->index(order)) {
        m_orderFields = ix->fields;
        m_orderDescending = ix->descending;
    } else {
        m_orderFields = order.split(';', Qt::SkipEmptyParts);
    }
    for (QString &f : m_orderFields) {
        const Schema::Field *fd = m_table->field(f.trimmed());
        if (!fd)
            throw DbError(QStringLiteral("Ismeretlen rendezési mező: %1").arg(f));
        f = fd->name;
    }
    m_keyField = -1;
    if (m_orderFields.size() == 1 && !m_orderDescending) {
        const Type type = m_table->field(m_orderFields[0])->type;
        if (type == Type::Text || type == Type::Integer || type == Type::AutoInc)
            m_keyField = m_table->fieldIndex(m_orderFields[0]);
    }

    m_columns.clear();
    m_slots.clear();
    m_slotTypes.clear();
    m_calc.clear();
    for (const Schema::Field &f : m_table->fields) {
        m_slotTypes.push_back(f.type);
        m_columns.push_back({f.name, f.type, f.width, f.name, true, f.type == Type::AutoInc});
        m_slots.push_back(int(m_slots.size()));
        m_calc.emplace_back();
    }
    m_storedCount = int(m_table->fields.size());
    int slot = m_storedCount;
    for (const Schema::Derived &d : m_table->derived) {
        m_columns.push_back({d.name, d.type, d.width, d.name, false, true});
        if (d.kind == Schema::Derived::Kind::Lookup) {
            m_slotTypes.push_back(d.type);
            m_slots.push_back(slot++);
            m_calc.emplace_back();
            continue;
        }
        m_slots.push_back(-1);
        std::vector<int> sources;
        for (const QString &name : d.sources)
            sources.push_back(m_table->fieldIndex(name)); // stored fields come first, in table order
        if (d.kind == Schema::Derived::Kind::FlagName) {
            m_calc.emplace_back([source = sources[0]](const Record &r) {
                QByteArrayView stored;
                const bool yes = r.storedText(source, stored)
                                     ? stored == "I"
                                     : r.value(source).toString() == QLatin1String("I");
                return QVariant(yes ? QStringLiteral("Igen") : QStringLiteral("Nem"));
            });
        } else {
            m_calc.emplace_back([sources](const Record &r) {
                double sum = 0;
                for (const int s : sources)
                    sum += r.value(s).toDouble();
                return QVariant(sum);
            });
        }
    }
    m_valueCount = slot;
}

void DataSet::setQuery(const QString &sql, const QVariantMap &params)
{
    close();
    m_table = nullptr;
    m_keyField = -1;
    m_sql = sql;
    m_params = params;
    m_order.clear();
    m_orderFields.clear();
    m_columns.clear();
    m_slots.clear();
    m_calc.clear();
    m_storedCount = 0;
    m_valueCount = 0;
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name, value);
}

void DataSet::setFilter(const QString &filter)
{
    m_filter = filter.trimmed();
    if (isOpen()) {
        load(currentRowid());
    } else if (m_table && !m_filter.isEmpty()) {
        // Read it now, so a broken expression is reported where it was set.
        Filter::translate(m_filter, *this, QStringLiteral("t."));
    }
}

void DataSet::addCalculatedField(const QString &name, Type type, std::function<QVariant(const Record &)> calc)
{
    m_columns.push_back({name, type, 0, name, false, true});
    m_slots.push_back(-1);
    m_calc.push_back(std::move(calc));
}

void DataSet::open()
{
    m_keep = Keep::AllRows;
    start(true);
}

void DataSet::openUnread(Keep keep)
{
    m_keep = keep;
    start(false);
}

void DataSet::start(bool readAll)
{
    if (isOpen())
        close();
    if (!m_table && m_sql.isEmpty())
        throw DbError(QStringLiteral("Nincs megadva tábla vagy lekérdezés."));
    m_state = State::Browse;
    try {
        load(0, readAll);
    } catch (...) {
        m_state = State::Inactive;
        throw;
    }
    emit stateChanged();
}

void DataSet::close()
{
    if (m_state == State::Inactive)
        return;
    m_fetch.clear();
    m_pending.reset();
    m_insert.reset();
    m_historyInsert.reset();
    m_reused.clear();
    m_rowSql.clear();
    m_rows.clear();
    m_first = 0;
    m_buffer.clear();
    m_current = -1;
    m_state = State::Inactive;
    if (!m_table)
        dropQueryColumns(); // learned anew at the next open
    emit dataReset();
    emit stateChanged();
}

void DataSet::refresh()
{
    if (!isOpen())
        return;
    if (isEditing())
        throw DbError(QStringLiteral("A sor szerkesztése folyamatban van."));
    load(currentRowid());
}

void DataSet::refreshCurrent(const QString &keyField)
{
    const int column = fieldIndex(keyField);
    if (m_table || !kept(m_current) || column < 0 || m_slots[size_t(column)] < 0)
        return;
    QString sql = m_sql.trimmed();
    while (sql.endsWith(';'))
        sql.chop(1);
    Db::Statement st("SELECT * FROM (" + sql + ") q WHERE q." + Db::quotedName(m_columns[size_t(column)].name) + " = ?",
                     m_connection);
    st.bind(m_params);
    st.bindAt(st.parameterCount(), value(column));
    if (!st.step()) {
        m_rows.erase(m_rows.begin() + (m_current - m_first));
        rowsChanged(m_current);
        return;
    }
    m_rows[size_t(m_current - m_first)].values = pack(&st);
    emit valuesChanged();
}

// The rows of a table are kept as their rowids in order; a row's values are
// read when it is first asked for, so opening and reloading a large table only
// walks its index.
QString DataSet::selectSql() const
{
    QString sql = "SELECT t.rowid" + (m_keyField >= 0 ? ", t." + Db::quotedName(m_orderFields[0]) : QString()) +
                  " FROM " + Db::quotedName(m_table->name) + " t";
    if (!m_filterSql.isEmpty())
        sql += " WHERE " + m_filterSql;
    QStringList order;
    for (const QString &f : m_orderFields)
        order << "t." + Db::quotedName(f) + Db::direction(m_orderDescending, Db::engine(m_connection));
    order << QStringLiteral("t.rowid");
    return sql + " ORDER BY " + order.join(", ");
}

// The stored fields and the lookups read with a row, from the table as t. A
// lookup by the other table's key is a join, one for every lookup that
// hangs on the same field; any other lookup takes the first row it finds.
QString DataSet::valuesSql(const std::vector<bool> &wanted) const
{
    QStringList cols, joins;
    const auto skipped = [&] {
        if (wanted.empty() || wanted[size_t(cols.size())])
            return false;
        cols << QStringLiteral("NULL");
        return true;
    };
    for (const Schema::Field &f : m_table->fields)
        if (!skipped())
            cols << "t." + Db::quotedName(f.name);
    QStringList joined; // "table/source" of each join, its alias l<n>
    for (const Schema::Derived &d : m_table->derived) {
        if (d.kind != Schema::Derived::Kind::Lookup || skipped())
            continue;
        const Schema::Table *other = Schema::table(d.lookupTable);
        if (other && other->key.size() == 1 && other->key[0].compare(d.lookupKey, Qt::CaseInsensitive) == 0) {
            const QString join = d.lookupTable + '/' + d.sources[0];
            int n = int(joined.indexOf(join));
            if (n < 0) {
                n = int(joined.size());
                joined << join;
                joins << QStringLiteral(" LEFT JOIN %1 l%2 ON l%2.%3 = t.%4")
                             .arg(Db::quotedName(d.lookupTable))
                             .arg(n)
                             .arg(Db::quotedName(d.lookupKey), Db::quotedName(d.sources[0]));
            }
            cols << QStringLiteral("l%1.%2").arg(n).arg(Db::quotedName(d.lookupResult));
        } else {
            cols << QStringLiteral("(SELECT l.%1 FROM %2 l WHERE l.%3 = t.%4 LIMIT 1)")
                        .arg(Db::quotedName(d.lookupResult), Db::quotedName(d.lookupTable), Db::quotedName(d.lookupKey),
                             Db::quotedName(d.sources[0]));
        }
    }
    return "SELECT " + cols.join(", ") + ", t.rowid FROM " + Db::quotedName(m_table->name) + " t" +
           joins.join(QString());
}

const QString &DataSet::rowSql() const
{
    if (m_rowSql.isEmpty())
        m_rowSql = valuesSql({});
    return m_rowSql;
}

QString DataSet::fetchSql(int places) const
{
    return rowSql() + " WHERE t.rowid IN (" + QStringList(places, QStringLiteral("?")).join(", ") + ")";
}

// The values of every row in the row list's order and filter, the rowid last;
// only the slots flagged in wanted (all when empty), the others null.
std::unique_ptr<Db::Statement> DataSet::orderedValues(const std::vector<bool> &wanted) const
{
    QString sql = valuesSql(wanted);
    if (!m_filterSql.isEmpty())
        sql += " WHERE " + m_filterSql;
    const QString select = selectSql();
    sql += select.mid(select.indexOf(QLatin1String(" ORDER BY ")));
    auto st = std::make_unique<Db::Statement>(sql, m_connection);
    bindInOrder(*st, m_filterBinds);
    return st;
}

// The slots the fields are read from: a derived field's sources, and every
// slot for a calculated field whose sources are not known.
std::vector<bool> DataSet::slotsOf(const std::vector<int> &fields) const
{
    std::vector<bool> wanted(size_t(m_valueCount), fields.empty());
    for (const int f : fields) {
        const int slot = f >= 0 && f < int(m_columns.size()) ? m_slots[size_t(f)] : -2;
        if (slot >= 0) {
            wanted[size_t(slot)] = true;
        } else if (slot == -1) {
            const auto d =
                std::find_if(m_table->derived.begin(), m_table->derived.end(),
                             [&](const Schema::Derived &d) { return d.name == m_columns[size_t(f)].name; });
            if (d == m_table->derived.end())
                return std::vector<bool>(size_t(m_valueCount), true);
            for (const QString &source : d->sources)
                if (const int i = m_table->fieldIndex(source); i >= 0)
                    wanted[size_t(i)] = true;
        }
    }
    return wanted;
}

namespace {

// Where the rows of a statement in the row list's order stand in the list:
// normally one by one; a row written elsewhere since the last load is found
// by its rowid (-1 when the list does not have it).
template <typename Rows> class RowMatcher {
public:
    explicit RowMatcher(const Rows &rows) : m_rows(rows) {}
    long long indexOf(qint64 rowid)
    {
        const size_t index = m_next++;
        if (index < m_rows.size() && m_rows[index].rowid == rowid)
            return (long long)index;
        if (m_byRowid.empty())
            for (size_t i = 0; i < m_rows.size(); ++i)
                m_byRowid.emplace(m_rows[i].rowid, i);
        const auto it = m_byRowid.find(rowid);
        return it == m_byRowid.end() ? -1 : (long long)it->second;
    }

private:
    const Rows &m_rows;
    size_t m_next = 0;
    std::unordered_map<qint64, size_t> m_byRowid;
};

} // namespace

bool DataSet::fetchMore(int count)
{
    if (!m_pending)
        return false;
    const int before = recordCount();
    readPending(m_rows, count);
    if (recordCount() > before)
        emit rowsAppended(before, recordCount() - 1);
    if (before == 0 && !isEmpty()) {
        m_current = 0;
        m_bof = m_eof = false;
        emit currentChanged();
    }
    return bool(m_pending);
}

void DataSet::letGoBefore(int row)
{
    if (m_keep != Keep::WantedRows || row <= m_first)
        return;
    const int n = std::min(row, recordCount()) - m_first;
    m_rows.erase(m_rows.begin(), m_rows.begin() + n);
    m_first += n;
}

void DataSet::fetchAll()
{
    if (m_pending)
        fetchMore(std::numeric_limits<int>::max());
    if (m_table && m_valueCount > 0 && isOpen())
        readRest();
}

void DataSet::walk(const std::function<bool(const WalkRow &)> &visit, const std::vector<int> &fields) const
{
    if (!isOpen())
        return;
    if (!m_table || m_valueCount == 0) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (!visit(WalkRow(*this, PackedRow{m_rows[i].values.get()}, m_first + int(i))))
                return;
        return;
    }
    const auto st = orderedValues(slotsOf(fields));
    RowMatcher matcher(m_rows);
    while (st->step()) {
        const long long index = matcher.indexOf(st->integer(m_valueCount));
        if (index >= 0 && !visit(WalkRow(*this, st.get(), int(index))))
            return;
    }
}

void DataSet::fetch(const std::vector<qint64> &rowids, const std::function<void(qint64, Values &&)> &found) const
{
    // One row (read for editing) has a statement of its own: the server
    // would otherwise take the same rowid in every place of a block.
    const Blocks &blocks = readAhead(Db::engine(m_connection));
    const int places = rowids.size() == 1 ? 1
                                          : *std::find_if(blocks.begin(), blocks.end() - 1,
                                                          [&](int n) { return size_t(n) >= rowids.size(); });
    std::unique_ptr<Db::Statement> &st = m_fetch[places];
    if (!st)
        st = std::make_unique<Db::Statement>(fetchSql(places), m_connection);
    st->reset();
    for (int i = 0; i < places; ++i) // the places left over repeat the first
        st->bindAt(i + 1, rowids[size_t(i) < rowids.size() ? size_t(i) : 0]);
    while (st->step())
        found(st->integer(m_valueCount), pack(st.get()));
    st->reset();
}

DataSet::Values DataSet::readRow(qint64 rowid) const
{
    Values values;
    fetch({rowid}, [&](qint64, Values &&read) { values = std::move(read); });
    return values;
}

DataSet::Values DataSet::pack(const Db::Statement *st) const
{
    // Each value's size first, then the block made at once and filled.
    thread_local std::vector<Db::Value> values;
    values.assign(size_t(m_valueCount), {});
    if (st)
        st->readValues(values.data(), m_valueCount);
    size_t size = sizeof(Offset) * size_t(m_valueCount + 1);
    for (const Db::Value &v : values)
        if (v.kind == Db::Kind::Text || v.kind == Db::Kind::Blob)
            size += 1 + size_t(v.text.size());
        else if (v.kind != Db::Kind::Null)
            size += 1 + sizeof(qint64);
    if (size > std::numeric_limits<Offset>::max())
        throw DbError(QStringLiteral("A sor túl nagy."));
    Values block(new char[size]);
    char *const p = block.get();
    Offset at = Offset(sizeof(Offset) * size_t(m_valueCount + 1));
    for (int c = 0; c < m_valueCount; ++c) {
        std::memcpy(p + sizeof(Offset) * size_t(c), &at, sizeof at);
        const Db::Value &v = values[size_t(c)];
        if (v.kind == Db::Kind::Null)
            continue;
        p[at++] = char(v.kind);
        if (v.kind == Db::Kind::Integer) {
            std::memcpy(p + at, &v.integer, sizeof v.integer);
            at += sizeof v.integer;
        } else if (v.kind == Db::Kind::Real) {
            std::memcpy(p + at, &v.real, sizeof v.real);
            at += sizeof v.real;
        } else {
            if (!v.text.isEmpty())
                std::memcpy(p + at, v.text.data(), size_t(v.text.size()));
            at += Offset(v.text.size());
        }
    }
    std::memcpy(p + sizeof(Offset) * size_t(m_valueCount), &at, sizeof at);
    return block;
}

std::vector<QVariant> DataSet::unpack(const char *block) const
{
    std::vector<QVariant> values;
    values.reserve(size_t(m_valueCount));
    for (int c = 0; c < m_valueCount; ++c)
        values.push_back(unpackSlot(block, c, m_slotTypes[size_t(c)]));
    return values;
}

qint64 DataSet::currentRowid() const
{
    return kept(m_current) ? m_rows[size_t(m_current - m_first)].rowid : 0;
}

PackedRow DataSet::rowValues(int row) const
{
    // A row let go of, or painted while a statement waits for another
    // workstation (the connection is busy): its values are null.
    if (!kept(row))
        return {};
    Row &r = m_rows[size_t(row - m_first)];
    if (r.values || m_valueCount == 0 || Db::waiting())
        return {r.values.get()};
    // The rows next to it that are not read yet come in the same statement:
    // those after it, or before it for a reader going up. A reader going on
    // the same way gets ever larger blocks; once past the largest it walks the
    // whole list, and gets every row left in passes over the table.
    const size_t index = size_t(row - m_first);
    const bool onward = index > 0 && m_rows[index - 1].values;
    const bool upward = !onward && index + 1 < m_rows.size() && m_rows[index + 1].values;
    const Blocks &blocks = readAhead(Db::engine(m_connection));
    if ((onward || upward) && m_readAhead == blocks.back()) {
        readRest();
        return {r.values.get()};
    }
    m_readAhead = onward || upward ? *std::upper_bound(blocks.begin(), blocks.end() - 1, m_readAhead) : blocks[0];
    std::vector<std::pair<qint64, size_t>> at; // by rowid
    for (size_t i = index; i < m_rows.size() && at.size() < size_t(m_readAhead); i = upward ? i - 1 : i + 1)
        if (!m_rows[i].values)
            at.emplace_back(m_rows[i].rowid, i);
    readByRowid(at);
    if (!r.values) // deleted meanwhile elsewhere: its values are null
        r.values = pack(nullptr);
    return {r.values.get()};
}

DataSet::Row *DataSet::rowAt(const std::vector<std::pair<qint64, size_t>> &at, qint64 rowid) const
{
    const auto it = std::lower_bound(at.begin(), at.end(), std::make_pair(rowid, size_t(0)));
    return it != at.end() && it->first == rowid ? &m_rows[it->second] : nullptr;
}

// Reads the rows at (rowid, index in m_rows) by their rowids, in blocks.
void DataSet::readByRowid(std::vector<std::pair<qint64, size_t>> &at) const
{
    std::sort(at.begin(), at.end());
    const size_t most = size_t(readAhead(Db::engine(m_connection)).back());
    std::vector<qint64> rowids;
    for (size_t from = 0; from < at.size(); from += most) {
        rowids.clear();
        for (size_t i = from; i < std::min(at.size(), from + most); ++i)
            rowids.push_back(at[i].first);
        fetch(rowids, [&](qint64 rowid, Values &&read) {
            if (Row *r = rowAt(at, rowid))
                r->values = std::move(read);
        });
    }
}

// Reads every row not read yet. Many come in passes over ranges of rowids,
// placed by rowid: the storage reads them in its own order, with no index
// probe per row. A row the pass does not give (written elsewhere
// since the list was read, out of its filter now) is read by its rowid, as
// any block is; one deleted meanwhile has null values.
void DataSet::readRest() const
{
    std::vector<std::pair<qint64, size_t>> at; // by rowid
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].values)
            at.emplace_back(m_rows[i].rowid, i);
    if (at.size() > size_t(readAhead(Db::engine(m_connection)).back())) {
        std::sort(at.begin(), at.end());
        // A range of 16 384 rowids at a time: the server hands over a
        // statement's whole result at once, and the whole table beside the
        // list would hold the rows twice.
        constexpr size_t Slice = 16384;
        Db::Statement st(rowSql() + " WHERE " + (m_filterSql.isEmpty() ? QString() : "(" + m_filterSql + ") AND ") +
                             "t.rowid BETWEEN ? AND ?",
                         m_connection);
        for (size_t from = 0; from < at.size(); from += Slice) {
            st.reset();
            bindInOrder(st, m_filterBinds);
            st.bindAt(int(m_filterBinds.size()) + 1, at[from].first);
            st.bindAt(int(m_filterBinds.size()) + 2, at[std::min(at.size(), from + Slice) - 1].first);
            while (st.step())
                if (Row *r = rowAt(at, st.integer(m_valueCount)))
                    r->values = pack(&st);
        }
        at.erase(std::remove_if(at.begin(), at.end(), [&](const auto &a) { return bool(m_rows[a.second].values); }),
                 at.end());
    }
    readByRowid(at);
    for (const auto &a : at)
        if (!m_rows[a.second].values)
            m_rows[a.second].values = pack(nullptr);
}

void DataSet::rowsChanged(int current)
{
    m_current = isEmpty() ? -1 : std::clamp(current, m_first, recordCount() - 1);
    m_bof = m_eof = isEmpty();
    emit dataReset();
    emit currentChanged();
}

QString DataSet::keyText(const Row &r) const
{
    return r.keyLength < 0 ? QString() : QString::fromUtf8(m_keys.data() + r.keyAt, r.keyLength);
}

// The storage's order: nulls first, texts by the collation HU, then rowid.
bool DataSet::keyLess(const Row &a, const Row &b) const
{
    int c = 0;
    if (a.keyLength < 0 || b.keyLength < 0) {
        c = (a.keyLength < 0 ? 0 : 1) - (b.keyLength < 0 ? 0 : 1);
    } else if (m_columns[size_t(m_keyField)].isText()) {
        c = Db::compareHuUtf8(QByteArrayView(m_keys.data() + a.keyAt, a.keyLength),
                              QByteArrayView(m_keys.data() + b.keyAt, b.keyLength));
    } else {
        qint64 x = 0, y = 0;
        std::memcpy(&x, m_keys.data() + a.keyAt, sizeof x);
        std::memcpy(&y, m_keys.data() + b.keyAt, sizeof y);
        c = x < y ? -1 : (x > y ? 1 : 0);
    }
    return c != 0 ? c < 0 : a.rowid < b.rowid;
}

// Puts the row just written where the list's order and filter put it,
// without reading the list again; false when the list has no kept order.
bool DataSet::placeWritten(qint64 rowid)
{
    if (m_keyField < 0)
        return false;
    // The row and its key as the list's read gives it, when it passes the
    // filter, in one read.
    Db::Statement &key = reused(rowSql() + " WHERE " +
                                (m_filterSql.isEmpty() ? QString() : "(" + m_filterSql + ") AND ") + "t.rowid = ?");
    const auto done = qScopeGuard([&key] { key.reset(); });
    bindInOrder(key, m_filterBinds);
    key.bindAt(int(m_filterBinds.size()) + 1, rowid);
    Values values = key.step() ? pack(&key) : Values();
    const bool shown = bool(values);
    int index = m_current >= 0 && m_rows[size_t(m_current)].rowid == rowid ? m_current : -1;
    for (size_t i = 0; index < 0 && i < m_rows.size(); ++i)
        if (m_rows[i].rowid == rowid)
            index = int(i);
    if (!shown) {
        if (index >= 0)
            m_rows.erase(m_rows.begin() + index);
    } else {
        Row r{rowid, std::move(values)};
        Db::keepKey(r, m_keys, key, m_keyField);
        const auto less = [this](const Row &a, const Row &b) { return keyLess(a, b); };
        if (index < 0) {
            const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), r, less);
            index = int(at - m_rows.begin());
            m_rows.insert(at, std::move(r));
        } else {
            // Moved only as far as its new key takes it (mostly nowhere).
            m_rows[size_t(index)] = std::move(r);
            const auto it = m_rows.begin() + index;
            const auto before = std::lower_bound(m_rows.begin(), it, *it, less);
            const auto after = std::lower_bound(it + 1, m_rows.end(), *it, less);
            if (before != it) {
                std::rotate(before, it, it + 1);
                index = int(before - m_rows.begin());
            } else if (after != it + 1) {
                std::rotate(it, it + 1, after);
                index = int(after - m_rows.begin()) - 1;
            }
        }
    }
    rowsChanged(index);
    return true;
}

void DataSet::load(qint64 keepRowid, bool readAll)
{
    const int oldIndex = m_current;
    m_pending.reset(); // the reads of rows by rowid stay prepared: they are the same in any order and filter
    m_first = 0;
    std::vector<Row> rows;
    if (m_table) {
        const Filter::Translation f = Filter::translate(m_filter, *this, QStringLiteral("t."));
        m_filterSql = f.sql;
        m_filterBinds = f.binds;
        Db::Statement st(selectSql(), m_connection);
        bindInOrder(st, m_filterBinds);
        // A reload, or another order of the same table, mostly finds as many
        // rows as there were (close() keeps their room).
        rows.reserve(std::max<size_t>(1024, m_rows.capacity()));
        std::string keys;
        keys.reserve(m_keys.size());
        st.readList(rows, m_keyField >= 0 ? &keys : nullptr);
        m_keys = std::move(keys);
    } else {
        loadQuery(rows, readAll);
    }
    m_rows = std::move(rows);
    int index = -1;
    if (keepRowid != 0)
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == keepRowid) {
                index = int(i);
                break;
            }
    if (index < 0 && !m_rows.empty())
        index = std::clamp(oldIndex, 0, int(m_rows.size()) - 1);
    m_current = index;
    m_bof = m_eof = m_rows.empty();
    emit dataReset();
    emit currentChanged();
}

// Keeps only the calculated columns of a query; the others come from its statement.
void DataSet::dropQueryColumns()
{
    std::vector<Column> columns;
    std::vector<std::function<QVariant(const Record &)>> calcs;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_slots[i] < 0) {
            columns.push_back(m_columns[i]);
            calcs.push_back(m_calc[i]);
        }
    m_columns = std::move(columns);
    m_calc = std::move(calcs);
    m_slots.assign(m_columns.size(), -1);
    m_storedCount = 0;
    m_valueCount = 0;
}

void DataSet::loadQuery(std::vector<Row> &rows, bool readAll)
{
    // A query learns its columns from the statement; a column taken straight from
    // a table of the layout keeps that field's type (dates come back as dates).
    // Display labels set on the columns stay across a reload.
    QHash<QString, QString> labels;
    for (const Column &c : m_columns)
        labels.insert(c.name.toLower(), c.label);
    dropQueryColumns();
    const std::vector<Column> calcColumns = m_columns;
    const auto calcs = m_calc;
    m_columns.clear();
    m_slots.clear();
    m_slotTypes.clear();
    m_calc.clear();
    {
        Db::Statement probe(m_sql, m_connection);
        for (int i = 0; i < probe.columnCount(); ++i) {
            Column c;
            c.name = probe.columnName(i);
            c.label = labels.value(c.name.toLower(), c.name);
            c.readOnly = true;
            const Db::Origin origin = probe.origin(i);
            const Schema::Table *t = origin.table.isEmpty() ? nullptr : Schema::table(origin.table);
            const Schema::Field *f = t ? t->field(origin.field) : nullptr;
            if (f) {
                c.type = f->type;
                c.width = f->width;
            } else {
                c.type = origin.declared == Db::Kind::Integer ? Type::Integer
                         : origin.declared == Db::Kind::Real  ? Type::Real
                                                              : Type::Text;
            }
            m_columns.push_back(c);
            m_slotTypes.push_back(c.type);
            m_slots.push_back(i);
            m_calc.emplace_back();
        }
    }
    m_storedCount = int(m_columns.size());
    m_valueCount = m_storedCount;
    for (size_t i = 0; i < calcColumns.size(); ++i) {
        m_columns.push_back(calcColumns[i]);
        m_slots.push_back(-1);
        m_calc.push_back(calcs[i]);
    }

    QString sql = m_sql.trimmed();
    while (sql.endsWith(';'))
        sql.chop(1);
    QVariantList binds;
    if (!m_filter.isEmpty()) {
        const Filter::Translation f = Filter::translate(m_filter, *this, QStringLiteral("q."));
        sql = "SELECT * FROM (" + sql + ") q WHERE " + f.sql;
        binds = f.binds;
    }
    m_pending = std::make_unique<Db::Statement>(sql, m_connection);
    m_pending->bind(m_params);
    // Filter values follow the query's own named parameters.
    const int first = m_pending->parameterCount() - int(binds.size());
    for (int i = 0; i < binds.size(); ++i)
        m_pending->bindAt(first + i + 1, binds[i]);
    if (readAll)
        readPending(rows, std::numeric_limits<int>::max());
}

void DataSet::readPending(std::vector<Row> &rows, int count)
{
    Db::Statement &st = *m_pending;
    for (int i = 0; i < count; ++i) {
        if (!st.step()) {
            m_pending.reset(); // every row is read; the statement ends its read of the storage
            return;
        }
        Row r;
        r.rowid = qint64(m_first) + qint64(rows.size()) + 1; // its number, 1-based
        r.values = pack(&st);
        rows.push_back(std::move(r));
    }
}

void DataSet::setCurrent(int row, bool force)
{
    if (isEditing())
        throw DbError(QStringLiteral("A sor szerkesztése folyamatban van."));
    if (isEmpty())
        return;
    row = std::clamp(row, m_first, recordCount() - 1);
    if (row == m_current && !force)
        return;
    m_current = row;
    emit currentChanged();
}

void DataSet::first()
{
    setCurrent(0);
    m_bof = true;
    m_eof = isEmpty();
}

void DataSet::last()
{
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void DataSet::next()
{
    m_bof = false;
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrent(m_current + 1);
}

void DataSet::prior()
{
    m_eof = false;
    if (m_current <= m_first) {
        m_bof = true;
        return;
    }
    setCurrent(m_current - 1);
}

void DataSet::moveTo(int row)
{
    m_bof = m_eof = false;
    setCurrent(row);
}

int DataSet::fieldIndex(const QString &field) const
{
    // Reports and exports ask by name for every value: names of another
    // length are passed over without comparing (case folding keeps lengths).
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.size() == field.size() && m_columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const Column &c : m_columns)
        names << c.name;
    return names;
}

void DataSet::setDisplayLabel(const QString &field, const QString &label)
{
    const int i = fieldIndex(field);
    if (i >= 0)
        m_columns[size_t(i)].label = label;
}

QString DataSet::displayLabel(const QString &field) const
{
    const int i = fieldIndex(field);
    return i < 0 ? QString() : m_columns[size_t(i)].label;
}

QVariant DataSet::derivedValue(int column, const Record &record) const
{
    const int slot = m_slots[size_t(column)];
    if (slot >= 0)
        return record.slotValue(slot);
    return m_calc[size_t(column)] ? m_calc[size_t(column)](record) : QVariant();
}

QVariant DataSet::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(m_columns.size()))
        return QVariant();
    if (isEditing())
        return derivedValue(fieldIndex, Record(*this, m_buffer));
    if (m_current < 0)
        return QVariant();
    return derivedValue(fieldIndex, Record(*this, rowValues(m_current)));
}

QVariant DataSet::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: %1").arg(field));
    return value(i);
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (!kept(row) || fieldIndex < 0 || fieldIndex >= int(m_columns.size()))
        return QVariant();
    return derivedValue(fieldIndex, Record(*this, rowValues(row)));
}

QVariant DataSet::valueAt(int row, const QString &field) const
{
    return valueAt(row, fieldIndex(field));
}

Record DataSet::record() const
{
    if (isEditing())
        return Record(*this, m_buffer);
    return Record(*this, m_current >= 0 ? rowValues(m_current) : PackedRow());
}

bool DataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: %1").arg(field));
    if (m_table && options == Exact && m_columns[size_t(column)].stored) {
        // The storage finds the rows; only their place in the order is looked up here.
        const QString name = Db::quotedName(m_columns[size_t(column)].name);
        Db::Statement st(value.isNull()
                             ? "SELECT rowid FROM " + Db::quotedName(m_table->name) + " WHERE " + name + " IS NULL"
                             : "SELECT rowid FROM " + Db::quotedName(m_table->name) + " WHERE " + name + " = ?",
                         m_connection);
        if (!value.isNull())
            st.bindAt(1, toStorage(column, value));
        QSet<qint64> found;
        while (st.step())
            found.insert(st.column(0).toLongLong());
        for (int r = 0; !found.isEmpty() && r < int(m_rows.size()); ++r)
            if (found.contains(m_rows[size_t(r)].rowid)) {
                moveTo(r);
                return true;
            }
        return false;
    }
    for (int r = m_first; r < recordCount(); ++r)
        if (sameValue(valueAt(r, column), value, options)) {
            moveTo(r);
            return true;
        }
    return false;
}

bool DataSet::seekPrefix(const QString &field, const QString &prefix)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: %1").arg(field));
    if (m_rows.empty())
        return false;
    const bool ordered =
        !m_orderDescending && !m_orderFields.isEmpty() &&
        m_orderFields.first().compare(m_columns[size_t(column)].name, Qt::CaseInsensitive) == 0 &&
        m_columns[size_t(column)].isText();
    if (!ordered)
        return locate(field, prefix, CaseInsensitive | PartialKey);

    // The rows are in Hungarian order, so the first row not before the prefix by
    // first letters starts the block of rows that may begin with it; within that
    // block accents still count ("ad" finds "Adorján", not "Ádám").
    const int slot = m_slots[size_t(column)];
    const auto textAt = [&](size_t r) {
        return column == m_keyField ? keyText(m_rows[r]) : unpackSlot(rowValues(int(r)).block, slot, m_slotTypes[size_t(slot)]).toString();
    };
    size_t lo = 0, hi = m_rows.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Db::comparePrimaryHu(textAt(mid), prefix) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (size_t r = lo; r < m_rows.size(); ++r) {
        const QString text = textAt(r);
        if (Db::comparePrimaryHu(QStringView(text).left(prefix.size()), prefix) != 0)
            break;
        if (Db::startsWithHu(text, prefix)) {
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

void DataSet::insert()
{
    requireTable();
    if (!isOpen())
        throw DbError(QStringLiteral("Az adathalmaz nincs megnyitva."));
    if (isEditing())
        throw DbError(QStringLiteral("A sor szerkesztése folyamatban van."));
    m_buffer.assign(size_t(m_valueCount), QVariant());
    m_editRowid = 0;
    m_state = State::Insert;
    emit stateChanged();
}

void DataSet::edit()
{
    requireTable();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    // The list may have been read long ago: edit what is stored now, and
    // remember it, so that post() can tell what another workstation changed.
    Row &r = m_rows[size_t(m_current)];
    Values stored = readRow(r.rowid);
    if (!stored) {
        load(0);
        throw DbError(QStringLiteral("A sort időközben egy másik munkaállomás törölte."));
    }
    r.values = std::move(stored);
    emit valuesChanged();
    m_buffer = unpack(r.values.get());
    m_original = m_buffer;
    m_editRowid = r.rowid;
    m_state = State::Edit;
    emit stateChanged();
}

void DataSet::setValue(const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("Ismeretlen mező: %1").arg(field));
    if (!isEditing())
        throw DbError(QStringLiteral("A sor nincs szerkesztés alatt."));
    const Column &c = m_columns[size_t(column)];
    if (c.readOnly)
        throw DbError(QStringLiteral("A(z) %1 mező csak olvasható.").arg(c.name));
    // An emptied text is stored as null, as the windows test for null.
    QVariant v = value;
    if (c.isText() && v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant();
    m_buffer[size_t(column)] = v;
    // Lookups that hang on this field follow it at once.
    QStringList followers;
    for (size_t d = 0; d < m_columns.size(); ++d)
        if (m_slots[d] >= m_storedCount && lookupSource(int(d)) == column) {
            setLookup(int(d), v);
            followers << m_columns[d].name;
        }
    emit bufferChanged(c.name);
    for (const QString &f : followers)
        emit bufferChanged(f);
}

// The buffer's value of the lookup column for the source value key.
void DataSet::setLookup(int column, const QVariant &key)
{
    const QString &name = m_columns[size_t(column)].name;
    for (const Schema::Derived &d : m_table->derived)
        if (d.kind == Schema::Derived::Kind::Lookup && d.name.compare(name, Qt::CaseInsensitive) == 0) {
            QVariant value;
            if (!key.isNull()) {
                Db::Statement &st = reused(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                                               .arg(Db::quotedName(d.lookupResult), Db::quotedName(d.lookupTable),
                                                    Db::quotedName(d.lookupKey)));
                const auto done = qScopeGuard([&st] { st.reset(); });
                st.bindAt(1, key);
                if (st.step())
                    value = st.column(0);
            }
            m_buffer[size_t(m_slots[size_t(column)])] = value;
        }
}

Db::Statement &DataSet::reused(const QString &sql)
{
    std::unique_ptr<Db::Statement> &st = m_reused[sql];
    if (!st)
        st = std::make_unique<Db::Statement>(sql, m_connection);
    st->reset();
    return *st;
}

QVariant DataSet::toStorage(int column, const QVariant &v) const
{
    if (v.isNull())
        return QVariant();
    const Type type = m_columns[size_t(column)].type;
    const int id = v.metaType().id();
    if (type == Type::Date && id == QMetaType::QString) {
        const QDate d = Formats::parseDate(v.toString());
        return d.isValid() ? QVariant(d) : v; // the storage refuses what is no date
    }
    if (type == Type::Date && id == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v;
}

void DataSet::post()
{
    requireTable();
    if (!isEditing())
        return;
    qint64 rowid = m_editRowid;
    if (m_state == State::Insert) {
        if (!m_insert) {
            QStringList names, marks;
            for (int i = 0; i < m_storedCount; ++i) {
                const Column &c = m_columns[size_t(i)];
                if (c.type == Type::AutoInc)
                    continue;
                names << Db::quotedName(c.name);
                marks << QStringLiteral("?");
            }
            m_insert = std::make_unique<Db::Statement>("INSERT INTO " + Db::quotedName(m_table->name) + " (" +
                                                           names.join(", ") + ") VALUES (" + marks.join(", ") +
                                                           ") RETURNING rowid",
                                                       m_connection);
        }
        // Any failure of a post or delete undoes all of it (nothing is caught inside).
        Db::Transaction tr(m_connection, Db::Transaction::Failure::Whole);
        m_insert->reset();
        int mark = 0;
        for (int i = 0; i < m_storedCount; ++i) {
            const Column &c = m_columns[size_t(i)];
            if (c.type == Type::AutoInc)
                continue;
            QVariant v = toStorage(i, m_buffer[size_t(i)]);
            // The file numbers a row stored without its one whole-number key
            // (the largest plus one, as its rowid); a server is given the same.
            if (v.isNull() && c.type == Type::Integer && m_table->key.size() == 1 &&
                m_table->key[0].compare(c.name, Qt::CaseInsensitive) == 0)
                v = Db::scalar("SELECT COALESCE(MAX(" + Db::quotedName(c.name) + "), 0) + 1 FROM " +
                                   Db::quotedName(m_table->name),
                               {}, m_connection);
            m_insert->bindAt(++mark, v);
        }
        m_insert->step();
        rowid = m_insert->column(0).toLongLong();
        m_insert->reset();
        if (History::recorded(m_table->name))
            recordHistory(History::Op::New, rowid, filledFields(m_buffer, false), {}, m_buffer);
        tr.commit();
    } else if (!postEdited()) {
        m_state = State::Browse;
        m_buffer.clear();
        m_original.clear();
        emit stateChanged();
        emit currentChanged();
        return;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_original.clear();
    try {
        if (!placeWritten(rowid))
            load(rowid);
    } catch (const DbError &e) {
        // The row is stored; only reading the list again failed (another
        // workstation held the file too long). Said so, never as a failed post.
        emit stateChanged();
        notifyWritten();
        throw DbError(QStringLiteral("A sor mentve, de a lista most nem olvasható újra: ") + e.message());
    }
    emit stateChanged();
    notifyWritten();
}

// Writes the fields the user changed, each only while it still holds the value
// read when editing began; false when nothing was changed. Another
// workstation's changes of other fields stay; a change of the same field, or
// of the row's existence, refuses the post with the fresh row loaded as the
// new starting point and the user's typing kept.
bool DataSet::postEdited()
{
    std::vector<int> changed;
    for (int i = 0; i < m_storedCount; ++i)
        if (m_columns[size_t(i)].type != Type::AutoInc &&
            !Db::sameStored(toStorage(i, m_buffer[size_t(i)]), toStorage(i, m_original[size_t(i)])))
            changed.push_back(i);
    if (changed.empty())
        return false;

    QStringList sets, checks;
    QVariantList binds, checkBinds;
    for (const int i : changed) {
        const QString name = Db::quotedName(m_columns[size_t(i)].name);
        sets << name + " = ?";
        binds << toStorage(i, m_buffer[size_t(i)]);
        checks << name + " IS NOT DISTINCT FROM ?";
        checkBinds << toStorage(i, m_original[size_t(i)]);
    }
    binds << m_editRowid;
    binds += checkBinds;
    Db::Transaction tr(m_connection, Db::Transaction::Failure::Whole);
    const int admins = administrators(*m_table, m_connection);
    Db::Statement &update = reused("UPDATE " + Db::quotedName(m_table->name) + " SET " + sets.join(", ") +
                                   " WHERE rowid = ? AND " + checks.join(" AND "));
    const auto done = qScopeGuard([&update] { update.reset(); });
    update.bind(binds);
    update.step();
    if (Db::changes(m_connection) == 1) {
        keepAdministrator(*m_table, admins, m_connection);
        recordHistory(History::Op::Changed, m_editRowid, changed, m_original, m_buffer);
        tr.commit();
        return true;
    }

    Values stored = readRow(m_editRowid);
    if (!stored)
        throw DbError(QStringLiteral("A sort időközben egy másik munkaállomás törölte."));
    const std::vector<QVariant> fresh = unpack(stored.get());
    const auto typed = [&](int column) { return std::find(changed.begin(), changed.end(), column) != changed.end(); };
    QStringList labels;
    for (const int i : changed)
        if (!Db::sameStored(fresh[size_t(i)], toStorage(i, m_original[size_t(i)])))
            labels << m_columns[size_t(i)].label;
    if (labels.isEmpty()) // a difference the comparison above cannot see: name every changed field
        for (const int i : changed)
            labels << m_columns[size_t(i)].label;
    // What the user did not change follows the stored row; what they typed
    // (and the lookups that hang on it) stays.
    QStringList followed;
    for (size_t column = 0; column < m_columns.size(); ++column) {
        const int slot = m_slots[column];
        if (slot < 0 || typed(slot < m_storedCount ? slot : lookupSource(int(column))))
            continue;
        if (!Db::sameStored(m_buffer[size_t(slot)], fresh[size_t(slot)]))
            followed << m_columns[column].name;
        m_buffer[size_t(slot)] = fresh[size_t(slot)];
    }
    m_original = fresh;
    if (m_current >= 0 && m_rows[size_t(m_current)].rowid == m_editRowid) {
        m_rows[size_t(m_current)].values = std::move(stored);
        emit valuesChanged();
    }
    for (const QString &f : followed)
        emit bufferChanged(f);
    throw DbError(QStringLiteral("A sort időközben egy másik munkaállomás is módosította (%1). A módosítás nem "
                                 "menthető; a sor friss adatai betöltve.")
                      .arg(labels.join(QStringLiteral(", "))));
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    m_state = State::Browse;
    m_buffer.clear();
    emit stateChanged();
    emit currentChanged();
}

void DataSet::remove()
{
    requireTable();
    if (isEditing())
        throw DbError(QStringLiteral("A sor szerkesztése folyamatban van."));
    if (m_current < 0)
        return;
    const int at = m_current;
    {
        Db::Transaction tr(m_connection, Db::Transaction::Failure::Whole);
        const qint64 rowid = m_rows[size_t(at)].rowid;
        const int admins = administrators(*m_table, m_connection);
        if (const Values stored = History::recorded(m_table->name) ? readRow(rowid) : Values()) {
            const std::vector<QVariant> values = unpack(stored.get());
            recordHistory(History::Op::Deleted, rowid, filledFields(values, true), values, {});
        }
        Db::exec("DELETE FROM " + Db::quotedName(m_table->name) + " WHERE rowid = ?", {rowid}, m_connection);
        keepAdministrator(*m_table, admins, m_connection);
        tr.commit();
    }
    // The others keep their places: the list needs no reading again.
    m_rows.erase(m_rows.begin() + at);
    rowsChanged(at);
    notifyWritten();
}

// The stored fields of a row that hold a value. A new row's counter is not
// among them (the storage gives it); a deleted row's is.
std::vector<int> DataSet::filledFields(const std::vector<QVariant> &values, bool withCounter) const
{
    std::vector<int> filled;
    for (int i = 0; i < m_storedCount; ++i)
        if ((withCounter || m_columns[size_t(i)].type != Type::AutoInc) && !values[size_t(i)].isNull())
            filled.push_back(i);
    return filled;
}

void DataSet::recordHistory(History::Op op, qint64 rowid, const std::vector<int> &fields,
                            const std::vector<QVariant> &before, const std::vector<QVariant> &after) const
{
    if (!History::recorded(m_table->name))
        return;
    // The row's key as the windows know it: its first key field when that is a
    // whole number (for documents, the member), otherwise the storage's row number.
    const std::vector<QVariant> &row = after.empty() ? before : after;
    const int keyColumn = fieldIndex(m_table->key.value(0));
    qint64 key = rowid;
    if (keyColumn >= 0 && m_columns[size_t(keyColumn)].type == Type::Integer && !row[size_t(keyColumn)].isNull())
        key = row[size_t(keyColumn)].toLongLong();
    std::vector<History::Change> changes;
    for (const int i : fields)
        changes.push_back({m_columns[size_t(i)].name, before.empty() ? QVariant() : toStorage(i, before[size_t(i)]),
                           after.empty() ? QVariant() : toStorage(i, after[size_t(i)])});
    if (!m_historyInsert)
        m_historyInsert = History::prepareInsert(m_connection);
    History::write(*m_historyInsert, m_table->name, key, op, changes);
}

int DataSet::lookupSource(int column) const
{
    const QString &name = m_columns[size_t(column)].name;
    for (const Schema::Derived &d : m_table->derived)
        if (d.kind == Schema::Derived::Kind::Lookup && d.name.compare(name, Qt::CaseInsensitive) == 0)
            return fieldIndex(d.sources[0]);
    return -1;
}

// The others drop what they keep of this table's rows and of lookups into it;
// those are read again when next shown.
void DataSet::notifyWritten()
{
    const QString table = m_table->name;
    for (DataSet *ds : allDataSets()) {
        if (ds == this || !ds->m_table || !ds->isOpen() || ds->m_connection != m_connection)
            continue;
        bool reads = ds->m_table->name == table;
        for (const Schema::Derived &d : ds->m_table->derived)
            reads = reads || (d.kind == Schema::Derived::Kind::Lookup && d.lookupTable == table);
        if (reads)
            ds->dropValues();
    }
}

void DataSet::dropValues()
{
    for (Row &r : m_rows)
        r.values.reset();
    if (m_state == State::Edit || m_state == State::Insert) {
        // The buffer's lookups follow the new names at once.
        for (size_t column = 0; column < m_columns.size(); ++column) {
            const int slot = m_slots[column];
            if (slot < m_storedCount)
                continue;
            const int source = lookupSource(int(column));
            if (source >= 0)
                setLookup(int(column), m_buffer[size_t(source)]);
        }
    }
    emit valuesChanged();
}

QString PozicioSzoveg(const DataSet &ds)
{
    if (ds.isEmpty())
        return QString();
    return QStringLiteral("%1: %2").arg(ds.recordCount()).arg(ds.recNo());
}

bool searchInOrder(DataSet &ds, const QString &field, const QString &text)
{
    const int column = ds.fieldIndex(field);
    const Type type = column < 0 ? Type::Text : ds.columns()[size_t(column)].type;
    if (type != Type::Integer && type != Type::AutoInc)
        return ds.seekPrefix(field, text);
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && ds.locate(field, n);
}
