/*
 * Presents a data set as a read-only Qt table. The constructor hooks the data set's signals: a
 * reload resets the model, appended rows become row insertions, a move of the current row repaints
 * only the vertical header sections involved, and changed values repaint every cell. takeDataSet
 * caches only the row count, each column's field position and the current row. Cell values are
 * read from the data set in data() each time the view asks. setColumns and reset wrap takeDataSet
 * in a model reset, so the view never sees counts that disagree with the cache.
 */
#include "platform/ui/GridModel.h"

#include "platform/ui/FieldText.h"

GridModel::GridModel(DataSet *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    connect(ds, &DataSet::dataReset, this, &GridModel::reset);
    // Only rows past those already counted are inserted, and a notice whose last row is already
    // counted is ignored. For example, with m_rows 50 and rows appended up to last 79, rows 50..79
    // are inserted and m_rows becomes 80.
    connect(ds, &DataSet::rowsAppended, this, [this](int, int last) {
        if (last < m_rows)
            return;
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(ds, &DataSet::currentChanged, this, &GridModel::currentMoved);
    connect(ds, &DataSet::valuesChanged, this, [this] {
        // With no rows or no columns, index() would give invalid corners, so nothing is emitted.
        if (m_rows > 0 && !m_columns.empty())
            emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    });
    // When the data set is destroyed the model resets, so the view stops showing its rows.
    connect(ds, &QObject::destroyed, this, &GridModel::reset);
    // No view is attached yet, so the cache is filled without a reset.
    takeDataSet();
}

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    takeDataSet();
    endResetModel();
}

void GridModel::setSortColumn(int column, const QColor &colour)
{
    m_sortColumn = column;
    m_sortColour = colour;
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1), {Qt::BackgroundRole});
}

void GridModel::reset()
{
    beginResetModel();
    takeDataSet();
    endResetModel();
}

// Only the row count and the field positions are taken; rows are read when painted.
void GridModel::takeDataSet()
{
    const bool open = m_ds && m_ds->isOpen();
    m_rows = open ? m_ds->recordCount() : 0;
    // Every column starts at -1, so a closed data set, or a field the data set lacks, leaves that
    // column without a field.
    m_fieldIndex.assign(m_columns.size(), -1);
    for (size_t c = 0; open && c < m_columns.size(); ++c)
        m_fieldIndex[c] = m_ds->fieldIndex(m_columns[c].field);
    // A closed data set gives -1, which matches no header section.
    m_indicatorRow = open ? m_ds->currentRow() : -1;
}

void GridModel::currentMoved()
{
    const int old = m_indicatorRow;
    m_indicatorRow = m_ds && m_ds->isOpen() ? m_ds->currentRow() : -1;
    // If the row did not change, nothing is repainted. A move from row 3 to row 7 repaints
    // vertical sections 3 and 7 only. A row outside the counted rows is skipped.
    if (old == m_indicatorRow)
        return;
    if (old >= 0 && old < m_rows)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (m_indicatorRow >= 0 && m_indicatorRow < m_rows)
        emit headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // An index from another model, or one outside the current counts, gets an empty value without
    // touching the data set.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    try {
        return cell(index, role);
    } catch (const VornError &) {
        return {}; // a row the storage cannot give now (locked) stays empty until the next paint
    }
}

QString GridModel::displayText(int column, const QVariant &value) const
{
    const GridColumn &col = m_columns[size_t(column)];
    return col.format ? col.format(value) : fieldText(value);
}

QVariant GridModel::cell(const QModelIndex &index, int role) const
{
    const GridColumn &col = m_columns[size_t(index.column())];
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        // A column without a field still calls the column's formatter, with a null value.
        const int field = m_fieldIndex[size_t(index.column())];
        return displayText(index.column(), field < 0 ? QVariant() : m_ds->valueAt(row, field));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
    case Qt::BackgroundRole: {
        // The sort column's colour wins over the column's background callback.
        const QColor c = index.column() == m_sortColumn ? m_sortColour
                         : col.background               ? col.background(row)
                                                        : QColor();
        // An invalid colour becomes an empty value, so the view paints its default.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = col.foreground ? col.foreground(row) : QColor();
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == m_indicatorRow ? RowIndicator : QString();
    if (section < 0 || section >= int(m_columns.size()))
        return {};
    return m_columns[size_t(section)].title;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
