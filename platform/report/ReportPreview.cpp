/*
 * Shows a laid-out report in a modal window and lays out the rest of the report while it is open.
 * ReportPageView places the pages in a grid of one, two or up to OverviewColumns columns and
 * scales them by m_scale, in pixels per millimetre. It paints only the rows in sight and caches
 * their images by page number. ReportPreview builds the toolbar and hands layOutMore to a
 * WorkAfterPaint, and after each step of progress it tells the view how many pages are final.
 * Printing and saving as PDF first finish the layout, then pass the shared document to the output
 * functions.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPainter.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WorkAfterPaint.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const int Gap = 12;            // pixels around and between the pages
// The cache's cost limit in kilobytes; each page image costs its size in KB, at least 1.
const int CacheKb = 48 * 1024; // painted pages kept
const int OverviewColumns = 6; // at most, in the overview
const double ZoomStep = 1.25;
const int LayoutSliceMs = 20; // the layout's share between the keys and paints

} // namespace

// m_pages starts at the document's page count; while layout runs, the preview sets it to the count
// of final pages.
ReportPageView::ReportPageView(const ReportDocument &doc, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_pages(doc.pageCount()), m_cache(CacheKb)
{
    setObjectName(QStringLiteral("ReportPageView"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

// Overview columns grow with the square root of the page count: 10 pages give ceil(3.16) = 4
// columns, while 50 give 8, capped at 6. No pages counts as one.
int ReportPageView::columns() const
{
    switch (m_mode) {
    case Mode::OnePage:
        return 1;
    case Mode::TwoPages:
        return 2;
    case Mode::Overview:
        break;
    }
    const int n = std::max(1, m_pages);
    return std::min(OverviewColumns, int(std::ceil(std::sqrt(double(n)))));
}

// m_scale is pixels per millimetre, and zoom divides it by the screen's pixels per millimetre: at
// 96 dpi a zoom of 1.0 draws a millimetre as about 3.78 pixels.
double ReportPageView::zoom() const
{
    return m_scale * 25.4 / logicalDpiX();
}

void ReportPageView::setZoom(double zoom)
{
    m_fit = Fit::None;
    // An explicit zoom drops any fit, because relayout would otherwise overwrite the scale; the
    // clamp keeps the zoom between 5 % and 800 %.
    m_scale = std::clamp(zoom, 0.05, 8.0) * logicalDpiX() / 25.4;
    relayout();
}

void ReportPageView::setFit(Fit fit)
{
    m_fit = fit;
    relayout();
}

void ReportPageView::setMode(Mode mode)
{
    m_mode = mode;
    relayout();
}

void ReportPageView::setPageCount(int pages)
{
    // An unchanged count returns at once, so a layout step that adds no final page neither relays
    // out nor rescrolls.
    if (pages == m_pages)
        return;
    m_pages = pages;
    relayout();
}

void ReportPageView::setCurrentPage(int page)
{
    // Clamped to the known pages, so Next past the last page or a typed 0 stays in range; with no
    // pages it is 0.
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    scrollToCurrent();
    emit currentPageChanged(m_current);
}

QSizeF ReportPageView::pageSizePx() const
{
    return m_doc.pageSize * m_scale;
}

QRectF ReportPageView::pageRect(int page) const
{
    const QSizeF size = pageSizePx();
    const int cols = columns();
    // The grid's full width, with a Gap at both sides and between columns.
    const double sheetWidth = cols * size.width() + (cols + 1) * Gap;
    // Narrower than the window: centred in it.
    const double left = std::max(0.0, (viewport()->width() - sheetWidth) / 2);
    // Page n sits in column n % cols and row n / cols: with two columns, page 5 is in column 1,
    // row 2.
    return QRectF(QPointF(left + Gap + (page % cols) * (size.width() + Gap),
                          Gap + (page / cols) * (size.height() + Gap)),
                  size);
}

// A fit sets the scale from the viewport: Width makes cols pages plus their gaps fill the width,
// and Page also fits one page's height. With Fit::None the scale from setZoom stays.
void ReportPageView::relayout()
{
    const int cols = columns();
    const QSizeF paper = m_doc.pageSize;
    const QSize room = viewport()->size();
    const double before = m_scale;
    const double widthScale = (room.width() - (cols + 1) * Gap) / (cols * paper.width());
    if (m_fit == Fit::Width)
        m_scale = widthScale;
    else if (m_fit == Fit::Page)
        m_scale = std::min(widthScale, (room.height() - 2 * Gap) / paper.height());
    // Scales under 0.2 pixels per mm are raised, so a viewport narrower than its gaps, which gives
    // a negative widthScale, still yields visible pages.
    m_scale = std::max(m_scale, 0.2);
    if (m_scale != before)
        m_cache.clear(); // painted at the old size
    // The scroll bars move while their ranges change; the current page stays.
    m_moving = true;
    const QSizeF size = pageSizePx();
    // Rows round up: 7 pages in 2 columns need 4 rows, and no pages still size one row.
    const int rows = (std::max(1, m_pages) + cols - 1) / cols;
    const int width = int(std::ceil(cols * size.width() + (cols + 1) * Gap));
    const int height = int(std::ceil(rows * (size.height() + Gap) + Gap));
    horizontalScrollBar()->setRange(0, std::max(0, width - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, height - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    m_moving = false;
    scrollToCurrent();
    // zoomChanged is emitted on every relayout, including a resize under a fit, so the toolbar's
    // label and fit checks keep up.
    viewport()->update();
    emit zoomChanged();
}

void ReportPageView::scrollToCurrent()
{
    m_moving = true;
    // Scrolls only vertically, leaving Gap pixels above the current page's top.
    verticalScrollBar()->setValue(int(pageRect(m_current).top()) - Gap);
    m_moving = false;
}

// m_moving marks scrolls made by relayout and scrollToCurrent, so those scrolls leave the current
// page as it is.
void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_moving)
        return;
    // The row nearest to the top of the window holds the current page.
    const double stride = pageSizePx().height() + Gap;
    // Rounds to the nearest row: with a stride of 1000 px, a scroll value of 600 gives (600 + 500)
    // / 1000, which is row 1.
    const int row = int((verticalScrollBar()->value() + stride / 2) / stride);
    // The current page is the first page of that row, clamped to the last page.
    const int page = std::min(row * columns(), std::max(0, m_pages - 1));
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

QImage ReportPageView::pageImage(int page)
{
    if (const QImage *cached = m_cache.object(page))
        return *cached;
    // Painted at the screen's device pixel ratio; m_scale * 25.4 turns pixels per millimetre into
    // dots per inch for ReportPainter.
    const double ratio = devicePixelRatioF();
    QImage image = ReportPainter::pageImage(m_doc, page, m_scale * 25.4 * ratio);
    image.setDevicePixelRatio(ratio);
    ++m_rendered;
    // The cache takes the heap copy, so the returned image survives the cache dropping it later.
    m_cache.insert(page, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible(offset, viewport()->size());
    const QSizeF size = pageSizePx();
    const int cols = columns();
    const double stride = size.height() + Gap;
    // Only the rows that cross the visible area are painted; after the first Gap, each row is
    // size.height() + Gap tall.
    const int firstRow = std::max(0, int((visible.top() - Gap) / stride));
    const int lastRow = int((visible.bottom() - Gap) / stride);
    // m_pages bounds the loop, so pages of the document beyond the final count, still being laid
    // out, are never drawn.
    for (int page = firstRow * cols; page < std::min(m_pages, (lastRow + 1) * cols); ++page) {
        const QRectF r = pageRect(page).translated(-offset);
        if (!r.intersects(viewport()->rect()))
            continue;
        // A shadow 3 pixels down and to the right, with the page's image drawn over it.
        painter.fillRect(r.translated(3, 3), palette().shadow());
        painter.drawImage(r.topLeft(), pageImage(page));
    }
}

// ---------------------------------------------------------------- the window

ReportPreview::ReportPreview(const ReportDocument &doc, QWidget *owner, std::function<bool()> layOutMore)
    : QDialog(owner), m_doc(doc), m_layOutMore(std::move(layOutMore)), m_view(new ReportPageView(doc, this)),
      m_layout(new WorkAfterPaint(m_view->viewport(), LayoutSliceMs, [this] { return m_layOutMore(); })),
      m_pageBox(new QLineEdit(this)), m_pageRange(new QIntValidator(1, 1, m_pageBox)),
      m_pageCount(new QLabel(this))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(doc.title);
    auto *bar = new QToolBar(this);
    bar->setFocusPolicy(Qt::TabFocus);
    // Qt's own preview icons; none for an action shown by its text.
    auto icon = [](const char *name) {
        // A null name gives an empty icon, which the PDF action uses.
        if (!name)
            return QIcon();
        return QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png")
                         .arg(QLatin1String(name)));
    };
    // Each action gets an object name and a guarded slot, and is returned so the caller can add a
    // shortcut or tooltip.
    auto add = [&](const char *object, const char *iconName, const QString &text, auto slot) {
        QAction *a = bar->addAction(icon(iconName), text);
        a->setObjectName(QLatin1String(object));
        connect(a, &QAction::triggered, this, guarded(this, slot));
        return a;
    };

    QAction *fitWidth = add("aSzelessegre", "zoom-fit-width", QStringLiteral("Szélességre igazítás"),
                            [this] { m_view->setFit(ReportPageView::Fit::Width); });
    QAction *fitPage = add("aTeljesOldal", "zoom-fit-page", QStringLiteral("Teljes oldal"),
                           [this] { m_view->setFit(ReportPageView::Fit::Page); });
    add("aNagyitas", "zoom-in", QStringLiteral("Nagyítás"), [this] {
        m_view->setZoom(m_view->zoom() * ZoomStep);
    })->setShortcut(QKeySequence::ZoomIn);
    add("aKicsinyites", "zoom-out", QStringLiteral("Kicsinyítés"), [this] {
        m_view->setZoom(m_view->zoom() / ZoomStep);
    })->setShortcut(QKeySequence::ZoomOut);
    auto *zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("nagyitas"));
    // Room for a three-digit percentage, so the toolbar does not shift as the zoom changes.
    zoomLabel->setMinimumWidth(zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 000 % ")));
    zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoomLabel);
    bar->addSeparator();

    m_first = add("aElsoOldal", "go-first", QStringLiteral("Első oldal"), [this] { showPage(0); });
    m_previous = add("aElozoOldal", "go-previous", QStringLiteral("Előző oldal"),
                     [this] { showPage(m_view->currentPage() - 1); });
    m_pageBox->setObjectName(QStringLiteral("oldalszam"));
    m_pageBox->setToolTip(QStringLiteral("Oldalszám"));
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setValidator(m_pageRange);
    m_pageBox->setFixedWidth(m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    bar->addWidget(m_pageBox);
    m_pageCount->setObjectName(QStringLiteral("oldalakSzama"));
    // As wide as the longest count from the start: a count growing while the
    // layout goes on is never cut, and the buttons after it stay in place.
    m_pageCount->setMinimumWidth(m_pageCount->fontMetrics().horizontalAdvance(QStringLiteral(" / 000000… ")));
    bar->addWidget(m_pageCount);
    m_next = add("aKovetkezoOldal", "go-next", QStringLiteral("Következő oldal"),
                 [this] { showPage(m_view->currentPage() + 1); });
    m_last = add("aUtolsoOldal", "go-last", QStringLiteral("Utolsó oldal"),
                 [this] { showPage(m_view->pageCount() - 1); });
    m_first->setShortcut(Qt::CTRL | Qt::Key_Home);
    m_last->setShortcut(Qt::CTRL | Qt::Key_End);
    bar->addSeparator();

    // A change of mode also fits the width, since a scale that suited the old column count would
    // not fill the window.
    QAction *one = add("aEgyOldal", "view-pages-single", QStringLiteral("Egy oldal"), [this] {
        m_view->setMode(ReportPageView::Mode::OnePage);
        m_view->setFit(ReportPageView::Fit::Width);
    });
    QAction *two = add("aKetOldal", "view-pages-facing", QStringLiteral("Két oldal"), [this] {
        m_view->setMode(ReportPageView::Mode::TwoPages);
        m_view->setFit(ReportPageView::Fit::Width);
    });
    QAction *all =
        add("aAttekintes", "view-pages-overview", QStringLiteral("Áttekintés: sok oldal egyszerre"), [this] {
            m_view->setMode(ReportPageView::Mode::Overview);
            m_view->setFit(ReportPageView::Fit::Width);
        });
    bar->addSeparator();
    QAction *printAction = add("aNyomtatas", "printer", QStringLiteral("Nyomtatás"), [this] { print(); });
    printAction->setToolTip(QStringLiteral("Nyomtatás a nyomtató kiválasztása után"));
    printAction->setShortcut(QKeySequence::Print);
    add("aPdfMentes", nullptr, QStringLiteral("PDF"), [this] {
        savePdf();
    })->setToolTip(QStringLiteral("Mentés PDF állományba"));

    auto *fits = new QActionGroup(this);
    for (QAction *a : {fitWidth, fitPage}) {
        a->setCheckable(true);
        fits->addAction(a);
    }
    // ExclusiveOptional lets both fit actions be unchecked, which is their state after an explicit
    // zoom.
    fits->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    fitWidth->setChecked(true);
    auto *modes = new QActionGroup(this);
    for (QAction *a : {one, two, all}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    one->setChecked(true);

    // The typed number is one-based; the validator keeps it between 1 and the final page count,
    // and setCurrentPage clamps it again.
    connect(m_pageBox, &QLineEdit::editingFinished, this,
            guarded(this, [this] { showPage(m_pageBox->text().toInt() - 1); }));
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreview::pageShown);
    // Captures the label and the fit actions by value, so their check marks also follow fits that
    // the mode actions set.
    connect(m_view, &ReportPageView::zoomChanged, this, [=] {
        zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(m_view->zoom() * 100)));
        fitWidth->setChecked(m_view->fit() == ReportPageView::Fit::Width);
        fitPage->setChecked(m_view->fit() == ReportPageView::Fit::Page);
    });
    // On completion m_layOutMore is cleared first, so pagesChanged counts the last page as final
    // and drops the ellipsis.
    connect(m_layout, &WorkAfterPaint::progressed, this, [this](bool complete) {
        if (complete)
            m_layOutMore = nullptr;
        pagesChanged();
    });
    // A layout that fails closes the preview: its pages cannot be completed.
    connect(m_layout, &WorkAfterPaint::failed, this, &QDialog::reject);
    // Layout starts only when there is more to do; a complete document comes without layOutMore.
    if (m_layOutMore)
        m_layout->start();
    // Run once here so the count, the validator and the buttons match the pages laid out before
    // the window opened.
    pagesChanged();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view);
    setTabOrder(m_pageBox, m_view);
    m_view->setFocus();

    // Large even where the window system does not maximize.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 0.9);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void ReportPreview::showPage(int page)
{
    m_view->setCurrentPage(page);
}

void ReportPreview::pageShown(int page)
{
    const int pages = m_view->pageCount();
    m_pageBox->setText(QString::number(page + 1));
    // The buttons follow the view's final page count, so Next and Last stay off on the last final
    // page while layout goes on.
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < pages);
    m_last->setEnabled(page + 1 < pages);
}

void ReportPreview::pagesChanged()
{
    // While the layout goes on, its last page may still grow.
    const int pages = m_layOutMore ? m_doc.pageCount() - 1 : m_doc.pageCount();
    // With 5 pages in the document and layout still running, the view shows 4 and the label reads
    // " / 4… ".
    m_view->setPageCount(pages);
    m_pageCount->setText(m_layOutMore ? QStringLiteral(" / %1… ").arg(pages)
                                      : QStringLiteral(" / %1 ").arg(pages));
    // Never below 1, so with no pages the validator's range is still 1 to 1.
    m_pageRange->setTop(std::max(1, pages));
    pageShown(m_view->currentPage());
}

// Printing and PDF need every page: this lays out the rest under a wait cursor and gives false
// when it does not complete, so the caller stops.
bool ReportPreview::finishLayout()
{
    if (!m_layOutMore)
        return true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_layout->finish();
    QGuiApplication::restoreOverrideCursor();
    return ok;
}

void ReportPreview::print()
{
    if (!finishLayout())
        return;
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, m_doc);
    QPrintDialog dlg(&printer, this);
    // The dialog offers the whole finished document, and printOn reads the chosen range back from
    // the printer.
    dlg.setMinMax(1, std::max(1, m_doc.pageCount()));
    if (dlg.exec() == QDialog::Accepted)
        printOn(printer, m_doc);
}

void ReportPreview::savePdf()
{
    if (!finishLayout())
        return;
    const QString name = SaveFileName(this, QStringLiteral("Mentés PDF állományba"), m_doc.title + ".pdf",
                                      QStringLiteral("PDF állományok (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    // Nothing is written when no name comes back from the dialog.
    if (!name.isEmpty())
        saveDocumentPdf(m_doc, name);
}
