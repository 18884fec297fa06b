#pragma once
// The preview window of a laid-out document. Pages are painted from the
// document's items only when they come into view, and a few painted pages are
// kept in a small cache, so a document of thousands of pages shows its first
// page at once and the window holds little memory beyond the document.
#include "platform/report/ReportLayout.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QDialog>
#include <QImage>

#include <functional>

class QAction;
class QIntValidator;
class QLabel;
class QLineEdit;
class WorkAfterPaint;

// The scrolling sheet of pages: one page, two pages side by side or an
// overview of many, at a zoom or fitted to the window.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Mode { OnePage, TwoPages, Overview };
    enum class Fit { None, Width, Page };

    explicit ReportPageView(const ReportDocument &doc, QWidget *parent = nullptr);

    int currentPage() const { return m_current; } // 0-based
    void setCurrentPage(int page);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    // 1 is the paper at its real size on the screen.
    double zoom() const;
    void setZoom(double zoom);
    int columns() const;
    // The pages shown: those of the document laid out so far.
    int pageCount() const { return m_pages; }
    void setPageCount(int pages);
    // How many page images were painted since the view was made: the pages
    // not found in the cache.
    int renderedPages() const { return m_rendered; }

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizePx() const;
    QRectF pageRect(int page) const; // in the coordinates of the whole sheet
    void relayout();
    void scrollToCurrent();
    QImage pageImage(int page);

    const ReportDocument &m_doc;
    Mode m_mode = Mode::OnePage;
    Fit m_fit = Fit::Width;
    double m_scale = 3; // pixels a millimetre
    int m_pages;
    int m_current = 0;
    bool m_moving = false; // scrolling to m_current, which stays as set
    int m_rendered = 0;
    QCache<int, QImage> m_cache; // painted pages at m_scale, cost in KB
};

// The modal preview: page navigation, zoom, page modes, printing through the
// printer dialog and saving as PDF. A document still being laid out grows
// while it is shown: layOutMore adds to it and gives false once it is
// complete; printing and saving wait for the whole document.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDocument &doc, QWidget *owner = nullptr,
                           std::function<bool()> layOutMore = {});
    ReportPageView *view() const { return m_view; }
    bool laidOut() const { return !m_layOutMore; }

private:
    void showPage(int page);
    void pageShown(int page);
    bool finishLayout();
    void pagesChanged();
    void print();
    void savePdf();

    const ReportDocument &m_doc;
    std::function<bool()> m_layOutMore; // empty once the document is complete
    ReportPageView *m_view;
    WorkAfterPaint *m_layout; // the rest, once the first page is on the screen
    QLineEdit *m_pageBox;
    QIntValidator *m_pageRange;
    QLabel *m_pageCount;
    QAction *m_first, *m_previous, *m_next, *m_last;
};
