// The preview window over a long document: it paints only the pages in view,
// walks to the last page and back, zooms, shows two pages and the overview,
// prints every page through the printer dialog to a private print queue and
// saves every page as PDF.
#include "foundation/Error.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/PrintQueue.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

const int Pages = 500;

ReportPage numberedPage(int number)
{
    ReportPage page;
    for (int row = 0; row < 40; ++row) {
        ReportText t;
        t.rect = QRectF(10, 20 + row * 6, 150, 5);
        t.text = QStringLiteral("Oldal %1, sor %2: Árvíztűrő Ödön").arg(number).arg(row + 1);
        t.family = "Arial";
        page.addText(t);
    }
    page.lines.push_back({QLineF(10, 15, 200, 15)});
    return page;
}

ReportDocument longDocument(int pages = Pages)
{
    ReportDocument doc;
    doc.title = "Hosszú lista";
    for (int i = 1; i <= pages; ++i)
        doc.pages.push_back(numberedPage(i));
    return doc;
}

// A layout still going on: each call adds a page to doc, up to pages.
std::function<bool()> growing(ReportDocument &doc, int &calls, int pages = Pages)
{
    return [&doc, &calls, pages] {
        ++calls;
        if (doc.pageCount() < pages)
            doc.pages.push_back(numberedPage(doc.pageCount() + 1));
        return doc.pageCount() < pages;
    };
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &file)
{
    return QRegularExpression(R"(Pages:\s+(\d+))").match(run("pdfinfo", {file})).captured(1).toInt();
}

// The calls made to a layout when a widget first painted; -1 before.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *w, const int &calls) : m_calls(calls) { w->installEventFilter(this); }
    int callsThen = -1;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && callsThen < 0)
            callsThen = m_calls;
        return false;
    }

private:
    const int &m_calls;
};

} // namespace

class tst_ReportPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPrintQueue> m_queue;
    ReportDocument m_doc = longDocument();

    // Opens the preview of the long document and runs act in it once its first
    // page is painted.
    void inPreview(const std::function<void(ReportPreview *, ReportPageView *)> &act)
    {
        bool done = false;
        driveModal([&] { previewDocument(m_doc); },
                   [&](QDialog *dlg) {
                       auto *preview = qobject_cast<ReportPreview *>(dlg);
                       QVERIFY(preview);
                       QTRY_VERIFY(preview->view()->renderedPages() > 0);
                       act(preview, preview->view());
                       done = true;
                   });
        QVERIFY(done);
    }

    static void trigger(QDialog *dlg, const char *action)
    {
        auto *a = dlg->findChild<QAction *>(action);
        QVERIFY2(a, action);
        QVERIFY2(a->isEnabled(), action);
        a->trigger();
        QApplication::processEvents();
    }

private slots:
    void initTestCase() { m_queue = std::make_unique<TestPrintQueue>(); }
    void cleanupTestCase() { m_queue.reset(); }
    void cleanup() { FileDialogHook::clear(); }

    // The first page at once, then the last and back, painting only what was
    // in view; the page box and the buttons follow.
    void walksThePagesPaintingOnlyThoseInView()
    {
        inPreview([&](ReportPreview *dlg, ReportPageView *view) {
            auto *box = dlg->findChild<QLineEdit *>("oldalszam");
            QCOMPARE(box->text(), QString("1"));
            QCOMPARE(dlg->findChild<QLabel *>("oldalakSzama")->text().trimmed(), QString("/ 500"));
            QVERIFY(!dlg->findChild<QAction *>("aElozoOldal")->isEnabled());
            QVERIFY2(view->renderedPages() <= 3, qPrintable(QString::number(view->renderedPages())));

            trigger(dlg, "aUtolsoOldal");
            QCOMPARE(view->currentPage(), Pages - 1);
            QCOMPARE(box->text(), QString("500"));
            QVERIFY(!dlg->findChild<QAction *>("aKovetkezoOldal")->isEnabled());
            trigger(dlg, "aElozoOldal");
            QCOMPARE(box->text(), QString("499"));
            trigger(dlg, "aElsoOldal");
            QCOMPARE(view->currentPage(), 0);
            QCOMPARE(box->text(), QString("1"));

            box->setText("250");
            emit box->editingFinished();
            QCOMPARE(view->currentPage(), 249);
            QApplication::processEvents();
            QVERIFY2(view->renderedPages() <= 12, qPrintable(QString::number(view->renderedPages())));

            // Scrolling by hand moves the page box along.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
            QCOMPARE(box->text().toInt(), view->currentPage() + 1);
            QVERIFY(qAbs(view->currentPage() - Pages / 2) <= 2);
        });
    }

    // Zoom in and out, fit page, two pages and the overview, each painting
    // only the pages it shows.
    void zoomsAndChangesTheView()
    {
        inPreview([&](ReportPreview *dlg, ReportPageView *view) {
            auto *label = dlg->findChild<QLabel *>("nagyitas");
            QCOMPARE(view->fit(), ReportPageView::Fit::Width);
            const double fitted = view->zoom();
            trigger(dlg, "aNagyitas");
            QCOMPARE(view->fit(), ReportPageView::Fit::None);
            QVERIFY(qAbs(view->zoom() - fitted * 1.25) < 1e-6);
            QCOMPARE(label->text(), QString("%1 %").arg(qRound(view->zoom() * 100)));
            trigger(dlg, "aKicsinyites");
            trigger(dlg, "aKicsinyites");
            QVERIFY(qAbs(view->zoom() - fitted / 1.25) < 1e-6);
            trigger(dlg, "aTeljesOldal");
            QCOMPARE(view->fit(), ReportPageView::Fit::Page);
            QVERIFY(view->zoom() < fitted); // the window is wider than a page is tall

            trigger(dlg, "aKetOldal");
            QCOMPARE(view->columns(), 2);
            view->setCurrentPage(249);
            QApplication::processEvents();
            QCOMPARE(dlg->findChild<QLineEdit *>("oldalszam")->text(), QString("250"));
            const int before = view->renderedPages();
            trigger(dlg, "aAttekintes");
            QCOMPARE(view->columns(), 6);
            QApplication::processEvents();
            const int overview = view->renderedPages() - before;
            QVERIFY2(overview >= 6 && overview <= 60, qPrintable(QString::number(overview)));
            trigger(dlg, "aEgyOldal");
            QCOMPARE(view->columns(), 1);
            QCOMPARE(view->currentPage(), 249);
        });
    }

    // "Nyomtatás": the printer dialog, then every page to the printer chosen.
    void printsEveryPage()
    {
        if (!m_queue->skipReason().isEmpty())
            QSKIP(qPrintable("no print queue: " + m_queue->skipReason()));
        bool asked = false;
        inPreview([&](ReportPreview *dlg, ReportPageView *) {
            QVERIFY(driveModal([&] { trigger(dlg, "aNyomtatas"); },
                               [&](QDialog *printDialog) {
                                   asked = qobject_cast<QPrintDialog *>(printDialog) != nullptr;
                                   printDialog->accept();
                               }));
        });
        QVERIFY(asked);
        const QStringList jobs = m_queue->takeJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(pdfPages(jobs.first()), Pages);
        QVERIFY(
            run("pdftotext", {"-f", "500", "-l", "500", jobs.first(), "-"}).contains("Oldal 500, sor 40"));
        QFile::remove(jobs.first());
    }

    void savesEveryPageAsPdf()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("lista.pdf");
        FileDialogHook::expect(file);
        inPreview([&](ReportPreview *dlg, ReportPageView *) { trigger(dlg, "aPdfMentes"); });
        QCOMPARE(pdfPages(file), Pages);
        const QString last = run("pdftotext", {"-f", "500", "-l", "500", file, "-"});
        QVERIFY2(last.contains("Oldal 500, sor 40: Árvíztűrő Ödön"), qPrintable(last.left(200)));
    }

    // A document still being laid out shows its final pages at once and grows
    // while shown; the count says "…" until it is complete.
    void growsWhileShown()
    {
        ReportDocument doc = longDocument(2);
        int calls = 0;
        ReportPreview dlg(doc, nullptr, growing(doc, calls));
        auto *count = dlg.findChild<QLabel *>("oldalakSzama");
        QCOMPARE(count->text(), QString(" / 1… ")); // the second page may still grow
        QVERIFY(!dlg.findChild<QAction *>("aUtolsoOldal")->isEnabled());
        dlg.show();
        QTRY_VERIFY(dlg.laidOut());
        QCOMPARE(count->text(), QString(" / 500 "));
        QCOMPARE(dlg.view()->pageCount(), Pages);
        trigger(&dlg, "aUtolsoOldal");
        QCOMPARE(dlg.findChild<QLineEdit *>("oldalszam")->text(), QString("500"));
        QVERIFY(dlg.view()->renderedPages() <= 4);
    }

    // The count of a document still growing keeps its place and width, so it
    // shows whole (its "…" too) as soon as it changes, and the buttons after
    // it stay where they are.
    void pageCountKeepsItsWidth()
    {
        ReportDocument doc = longDocument(2);
        int calls = 0;
        ReportPreview dlg(doc, nullptr, growing(doc, calls, 100000));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *count = dlg.findChild<QLabel *>("oldalakSzama");
        const int width = count->width();
        QTRY_VERIFY(doc.pageCount() > 10000);
        QVERIFY(count->text().endsWith("… "));
        QCOMPARE(count->width(), width);
        QVERIFY2(width >= count->fontMetrics().horizontalAdvance(count->text()), qPrintable(count->text()));
        dlg.reject();
    }

    // No slice of the layout comes before the first page is on the screen.
    void firstPagePaintedBeforeTheLayoutGoesOn()
    {
        ReportDocument doc = longDocument(2);
        int calls = 0;
        ReportPreview dlg(doc, nullptr, growing(doc, calls));
        FirstPaint paint(dlg.view()->viewport(), calls);
        dlg.show();
        QTRY_VERIFY(dlg.laidOut());
        QCOMPARE(paint.callsThen, 0);
        QVERIFY(calls > 0);
    }

    void closingStopsTheLayout()
    {
        ReportDocument doc = longDocument(2);
        int calls = 0;
        ReportPreview dlg(doc, nullptr, growing(doc, calls, 1000000));
        dlg.show();
        QTRY_VERIFY(calls > 0);
        dlg.reject();
        const int stopped = calls;
        QTest::qWait(100);
        QCOMPARE(calls, stopped);
        QVERIFY(!dlg.laidOut());
    }

    // Saving as PDF waits for the whole document.
    void pdfWaitsForTheWholeDocument()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("lista.pdf");
        FileDialogHook::expect(file);
        ReportDocument doc = longDocument(2);
        int calls = 0;
        ReportPreview dlg(doc, nullptr, growing(doc, calls));
        dlg.show();
        trigger(&dlg, "aPdfMentes");
        QVERIFY(dlg.laidOut());
        QCOMPARE(pdfPages(file), Pages);
        QCOMPARE(dlg.findChild<QLabel *>("oldalakSzama")->text(), QString(" / 500 "));
    }

    // A layout that fails on the way shows its message and closes the preview;
    // nothing is saved.
    void failingLayoutClosesThePreview()
    {
        QTemporaryDir dir;
        FileDialogHook::expect(dir.filePath("lista.pdf"));
        MessageBoxHook::arm();
        ReportDocument doc = longDocument(2);
        int calls = 0;
        auto grow = growing(doc, calls);
        ReportPreview dlg(doc, nullptr, [&] {
            if (calls == 50)
                throw VornError("Hibás adat a jelentésben.");
            return grow();
        });
        dlg.show();
        trigger(&dlg, "aPdfMentes");
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("Hibás adat a jelentésben."));
        QVERIFY(!QFile::exists(dir.filePath("lista.pdf")));
        QVERIFY(FileDialogHook::asked().isEmpty());
        MessageBoxHook::clear();
    }
};

QTEST_MAIN(tst_ReportPreview)
#include "tst_report_preview.moc"
