/*
 * Configures a QTableView as a read-only grid with single whole-row selection and keeps it in step
 * with a GridModel's data set. followDataSet moves the view's current index to the data set's
 * current row, and rowChanged moves the data set to the view's current row. Column widths are
 * saved before each model reset and reapplied after it. Keyboard moves toward the end of a partly
 * read data set first make it read the rows the move can reach.
 */
#include "platform/ui/GridView.h"

#include "platform/ui/GridModel.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>

#include <algorithm>
#include <limits>

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    QPalette p = palette();
    // Inactive highlight colours are copied from the active ones, so the selected row stays
    // visible after the grid loses focus.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setHighlightSections(false);
    rows->setMinimumSectionSize(1);
    fitToFont();
}

void GridView::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fitToFont();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    DataSet *ds = m_model ? m_model->dataSet() : nullptr;
    if (ds && ds->isOpen() && !ds->allRead()) {
        // With no current index, the move is counted from row 0.
        const int row = std::max(0, currentIndex().row());
        int upTo = -1; // the last row the move may reach
        if (action == MoveEnd && (modifiers & Qt::ControlModifier))
            upTo = std::numeric_limits<int>::max();
        else if (action == MovePageDown)
            upTo = row + viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
        else if (action == MoveDown || action == MoveNext)
            upTo = row + 1;
        // More rows are read only when the target lies past the rows read so far. With upTo 31 and
        // 30 rows read, 2 more are fetched. Ctrl+End passes INT_MAX unchanged. The call is guarded
        // because it runs inside Qt's key handling.
        if (upTo >= ds->recordCount())
            runGuarded(this, [&] { ds->fetchMore(upTo == std::numeric_limits<int>::max() ? upTo : upTo + 1 - ds->recordCount()); });
    }
    return QTableView::moveCursor(action, modifiers);
}

// Rows as high as a line of text, as the program's font size changes.
void GridView::fitToFont()
{
    const QFontMetrics fm = fontMetrics();
    verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    verticalHeader()->setFixedWidth(fm.horizontalAdvance(GridModel::RowIndicator) + 8);
}

void GridView::setGridModel(GridModel *model)
{
    m_model = model;
    setModel(model);
    // Widths kept for an earlier model are dropped, so the new model's defined widths apply.
    m_widths.clear();
    restoreWidths();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &GridView::keepWidths);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        restoreWidths();
        followDataSet();
    });
    connect(model->dataSet(), &DataSet::currentChanged, this, &GridView::followDataSet);
    // moveTo may throw, and this slot is called from Qt, so it goes through the guard.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, guarded(this, &GridView::rowChanged));
    followDataSet();
}

void GridView::followDataSet()
{
    DataSet *ds = m_model ? m_model->dataSet() : nullptr;
    if (!ds || !ds->isOpen())
        return;
    const int row = ds->currentRow();
    // If the view is already on the row, nothing is done. This stops followDataSet and rowChanged
    // from setting each other again and again.
    if (row < 0 || row >= m_model->rowCount() || currentIndex().row() == row)
        return;
    // The current column is kept, or column 0 is used when there is none.
    setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
}

void GridView::rowChanged(const QModelIndex &current)
{
    DataSet *ds = m_model->dataSet();
    if (current.isValid() && ds && ds->isOpen() && current.row() != ds->currentRow())
        ds->moveTo(current.row());
}

void GridView::keepWidths()
{
    m_widths.clear();
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        m_widths.push_back(columnWidth(c));
}

// The widths the columns had before a reload, or their defined widths.
void GridView::restoreWidths()
{
    const auto &cols = m_model->columns();
    // Kept widths are used only when their count matches the columns. Otherwise each column's
    // defined width is used, and a width of 0 leaves the view's own.
    const bool kept = m_widths.size() == cols.size();
    for (size_t c = 0; c < cols.size(); ++c) {
        const int w = kept ? m_widths[c] : cols[c].width;
        if (w > 0)
            setColumnWidth(int(c), w);
    }
}
