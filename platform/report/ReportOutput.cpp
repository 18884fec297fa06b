#include "platform/report/ReportOutput.h"

#include "foundation/Error.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReportOutputHook::Handler &hook()
{
    static ReportOutputHook::Handler h;
    return h;
}

// Standard sheets go to the printer by name, so its driver picks the right
// tray; other sizes (envelopes) exactly as given.
QPageLayout pageLayoutOf(const ReportDocument &doc)
{
    const QSizeF paper = doc.paperSize;
    QPageSize size;
    if (qAbs(paper.width() - 210) < 0.5 && qAbs(paper.height() - 297) < 0.5)
        size = QPageSize(QPageSize::A4);
    else
        size = QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void printOn(QPrinter &printer, const ReportDocument &doc)
{
    QPainter p;
    if (!p.begin(&printer))
        throw VornError(
            QStringLiteral("A nyomtatás nem indítható el a(z) \"%1\" nyomtatón.").arg(printer.printerName()));
    // A range chosen in the printer dialog, else every page.
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), doc.pageCount()) : doc.pageCount();
    ReportPainter::paintDocument(p, printer, doc, std::max(1, printer.fromPage()) - 1, last);
    if (!p.end())
        throw VornError(QStringLiteral("A nyomtatás nem fejeződött be a(z) \"%1\" nyomtatón.")
                            .arg(printer.printerName()));
}

void setupPrinter(QPrinter &printer, const ReportDocument &doc)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setDocName(doc.title);
}

void previewDocument(const ReportDocument &doc, QWidget *owner)
{
    if (hook()) {
        hook()(doc, ReportOutputMode::Preview);
        return;
    }
    ReportPreview dlg(doc, owner);
    dlg.exec();
}

void previewReport(const ReportDefinition &def, QWidget *owner)
{
    if (hook()) {
        hook()(layoutReport(def), ReportOutputMode::Preview);
        return;
    }
    // The preview opens once the first page is laid out (it is final when the
    // second has begun), a row at a time until then so that no row of a later
    // page is read first; the rest is laid out while it is shown.
    const int rowsPerStep = 100;
    ReportLayouter layouter(def);
    while (layouter.document().pageCount() < 2 && layouter.step(1))
        ;
    std::function<bool()> layOutMore;
    if (!layouter.finished())
        layOutMore = [&layouter] { return layouter.step(rowsPerStep); };
    ReportPreview dlg(layouter.document(), owner, layOutMore);
    dlg.exec();
}

void printDocument(const ReportDocument &doc, const QString &printerName)
{
    if (hook()) {
        hook()(doc, ReportOutputMode::Print);
        return;
    }
    QPrinterInfo info;
    if (!printerName.isEmpty()) {
        info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull())
            throw VornError(QStringLiteral("A(z) \"%1\" nyomtató nem érhető el.").arg(printerName));
    } else {
        info = QPrinterInfo::defaultPrinter();
    }
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            throw VornError(QStringLiteral("Nincs nyomtató telepítve, a nyomtatás nem lehetséges."));
        info = all.first();
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        throw VornError(QStringLiteral("A(z) \"%1\" nyomtató nem érhető el.").arg(info.printerName()));
    printer.setCopyCount(1);
    setupPrinter(printer, doc);
    printOn(printer, doc);
}

void printReport(const ReportDefinition &def)
{
    // Checked before the layout, so no work is done for a print that cannot happen.
    if (!hook() && QPrinterInfo::availablePrinters().isEmpty() && QPrinterInfo::defaultPrinter().isNull())
        throw VornError(QStringLiteral("Nincs nyomtató telepítve, a nyomtatás nem lehetséges."));
    printDocument(layoutReport(def));
}

void saveDocumentPdf(const ReportDocument &doc, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageLayout(pageLayoutOf(doc));
    QPainter p;
    if (!p.begin(&writer))
        throw VornError(QStringLiteral("A(z) \"%1\" állomány nem írható.").arg(fileName));
    ReportPainter::paintDocument(p, writer, doc, 0, doc.pageCount());
    if (!p.end())
        throw VornError(QStringLiteral("A(z) \"%1\" állomány nem írható.").arg(fileName));
}

void saveReportPdf(const ReportDefinition &def, const QString &fileName)
{
    saveDocumentPdf(layoutReport(def), fileName);
}

namespace ReportOutputHook {

void set(Handler handler)
{
    hook() = std::move(handler);
}
void clear()
{
    hook() = nullptr;
}
bool isSet()
{
    return bool(hook());
}

} // namespace ReportOutputHook
