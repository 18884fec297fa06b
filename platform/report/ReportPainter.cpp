/*
 * Turns pages laid out in millimetres into device pixels at dpi / 25.4 pixels per millimetre. For
 * each page it draws the pictures first, then the lines, then the texts. paintDocument runs this
 * over a page range, and pageImage paints a single page onto a white image sized from the
 * document's page size.
 */
#include "platform/report/ReportPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

void ReportPainter::paintPage(QPainter &painter, const ReportPage &page, double dpi)
{
    // Pixels per millimetre: at 300 dpi k is about 11.81, so a 210 mm page is about 2480 pixels
    // wide.
    const double k = dpi / 25.4;
    auto px = [k](const QRectF &mm) {
        return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ReportPicture &p : page.pictures)
        painter.drawImage(px(p.rect), p.image);
    for (const ReportLine &l : page.lines) {
        QPen pen(l.colour);
        // A line is never thinner than one device pixel: 0.26 mm at 96 dpi is 0.98 px and is drawn
        // as 1.
        pen.setWidthF(std::max(1.0, l.width * k));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.line.p1() * k, l.line.p2() * k));
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < page.textCount(); ++i) {
        const ReportText t = page.text(i);
        if (t.text.isEmpty())
            continue;
        const QRectF r = px(t.rect);
        // Each text is clipped to its own box, so a text too long for its box is cut rather than
        // spilling over its neighbours.
        painter.setClipRect(r);
        painter.setFont(t.font());
        painter.setPen(t.colour);
        painter.drawText(r, t.flags(), t.text);
    }
    painter.setClipping(false);
    painter.restore();
}

void ReportPainter::paintDocument(QPainter &painter, QPagedPaintDevice &device, const ReportDocument &doc,
                                  int first, int last)
{
    const double dpi = device.logicalDpiX();
    for (int i = first; i < last; ++i) {
        // A new device page starts before every page but the first of the range, so no blank sheet
        // leads or trails.
        if (i > first)
            device.newPage();
        paintPage(painter, doc.pages[size_t(i)], dpi);
    }
}

QImage ReportPainter::pageImage(const ReportDocument &doc, int page, double dpi)
{
    const double k = dpi / 25.4;
    QImage image(QSize(int(doc.pageSize.width() * k + 0.5), int(doc.pageSize.height() * k + 0.5)),
                 QImage::Format_RGB32);
    // Dots per metre for the image's metadata: 300 dpi gives 11811.
    const int dpm = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    if (page >= 0 && page < doc.pageCount()) {
        QPainter p(&image);
        paintPage(p, doc.pages[size_t(page)], dpi);
    }
    return image;
}
