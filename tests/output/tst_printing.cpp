// Printing through a real print system: a private CUPS server with one queue
// whose jobs land as files. The member list, an envelope and a label sheet go
// to the printer without a dialog; the printed jobs are read back with pdfinfo
// and pdftotext for their pages, paper and text.
#include "catches/rptFogLeadas.h"
#include "foundation/Error.h"
#include "output/DymoUgyf.h"
#include "output/Kimenet.h"
#include "output/rptBoritek.h"
#include "output/rptCimke.h"
#include "output/rptUgyfel.h"
#include "payments/rptFelszolitas.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/PrintQueue.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

struct Job {
    int pages = 0;
    QSizeF sizeMm; // of the first page, as printed
    QString text;
};

// Returns the program's standard output decoded as UTF-8. It gives an empty string when the
// program doesn't finish within 30 seconds or exits non-zero, so a failed pdfinfo or pdftotext
// surfaces later as zero pages and empty text rather than as an exception.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads back one printed PDF: the page count and first page size from pdfinfo, and the whole text
// from pdftotext.
Job readJob(const QString &file)
{
    Job job;
    const QString info = run("pdfinfo", {file});
    // When the line is missing, captured(1) is empty and toInt gives 0, so an unreadable file
    // fails the page-count checks.
    job.pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    // Points to millimetres: 1 pt is 1/72 inch and an inch is 25.4 mm, so A4's 595.28 x 841.89 pts
    // comes out as 210.0 x 297.0 mm, within the tests' 1 mm tolerance.
    job.sizeMm = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) * 25.4 / 72;
    // -layout keeps the printed lines in roughly their places, which the order checks rely on, and
    // "-" sends the text to standard output for run to capture.
    job.text = run("pdftotext", {"-layout", file, "-"});
    return job;
}

// Adds an active member ('I') of Tipus 1 with a postal address; init inserts tipus row 1 before
// calling it.
void tag(int id, const QString &nev, const QString &irsz, const QString &varos, const QString &cim)
{
    Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv, Tipus, Cim_irsz, Cim_varos, Cim_cim) "
             "VALUES (?, ?, 'I', 1, ?, ?, ?)",
             {id, nev, irsz, varos, cim});
}

} // namespace

// One print queue serves the whole run, while the data folder is replaced for each test.
class TestPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPrintQueue> m_queue;
    std::unique_ptr<TestDataFolder> m_folder;

    // The one job the queue printed since the last call, waited for.
    Job printedJob()
    {
        // An empty file name means zero or several jobs, and the default Job then fails every page
        // check that follows.
        const QString file = printedFile();
        if (file.isEmpty())
            return {};
        const Job job = readJob(file);
        // Removes the job file once it has been read; the reminder test, which reads its file
        // twice, removes it itself.
        QFile::remove(file);
        return job;
    }

    // The file of that job; empty when there was none or more than one.
    QString printedFile()
    {
        const QStringList jobs = m_queue->takeJobs();
        // A second job counts as a failure as well, so a report printed twice cannot pass on its
        // first copy.
        if (jobs.size() != 1) {
            qWarning("expected one printed job, found %d", int(jobs.size()));
            return {};
        }
        return jobs.first();
    }

private slots:
    void initTestCase()
    {
        // The queue is built from the script this variable names, so the whole run stops here when
        // it names no file.
        QVERIFY2(QFile::exists(qEnvironmentVariable("VORN_PRINT_QUEUE_SCRIPT")),
                 "VORN_PRINT_QUEUE_SCRIPT names no script");
        m_queue = std::make_unique<TestPrintQueue>();
    }
    void cleanupTestCase() { m_queue.reset(); }
    void init()
    {
        // When the queue could not start, every test is skipped, including the default-printer
        // check.
        if (!m_queue->skipReason().isEmpty())
            QSKIP(qPrintable("no print queue: " + m_queue->skipReason()));
        m_folder = std::make_unique<TestDataFolder>();
        // The tipus row goes in first because tag gives every member Tipus 1.
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
        tag(1, "Kovács Áron", "6722", "Szeged", "Tisza Lajos körút 2.");
        tag(2, "Őri Zsófia", "1011", "Budapest", "Fő utca 1.");
        tag(3, "Szűcs Ödön", "7621", "Pécs", "Király utca 5.");
    }
    void cleanup() { m_folder.reset(); }

    // The tests that name no printer rely on this queue being the default; the DYMO test names it
    // explicitly.
    void theQueueIsTheDefaultPrinter() { QCOMPARE(QPrinterInfo::defaultPrinterName(), QString("VornPDF")); }

    void memberListOnA4Portrait()
    {
        KimenetHook::expect(1); // "Nyomtatás"
        UgyfelListaNyomtat(QString());
        // Cleared right after the call, so the expectation cannot reach a later report.
        KimenetHook::clear();
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY2(qAbs(job.sizeMm.width() - 210) < 1 && qAbs(job.sizeMm.height() - 297) < 1,
                 qPrintable(QString("%1 x %2 mm").arg(job.sizeMm.width()).arg(job.sizeMm.height())));
        for (const char *nev : {"Kovács Áron", "Őri Zsófia", "Szűcs Ödön"})
            QVERIFY2(job.text.contains(QString::fromUtf8(nev)), nev);
    }

    void envelopeOnItsOwnPaper()
    {
        // Only member 2's envelope; the check for "Kovács" shows member 1 was not printed with it.
        BoritekNyomtat(2, true);
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY2(qAbs(job.sizeMm.width() - 160) < 1 && qAbs(job.sizeMm.height() - 113) < 1,
                 qPrintable(QString("%1 x %2 mm").arg(job.sizeMm.width()).arg(job.sizeMm.height())));
        QVERIFY(job.text.contains(QString("Őri Zsófia")));
        QVERIFY(job.text.contains(QString("1011")));
        QVERIFY(!job.text.contains(QString("Kovács")));
    }

    // The sheet as the preview lays it out, sent to the printer.
    void labelSheet()
    {
        ReportDocument sheet;
        {
            // The capture lives only inside this block, and the document is copied out before
            // printDocument runs.
            CapturedReports laidOut;
            CimkeNyomtat({}, 3, 10.0, 8.0, 38.1);
            sheet = laidOut.only();
        }
        printDocument(sheet);
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY(qAbs(job.sizeMm.width() - 210) < 1 && qAbs(job.sizeMm.height() - 297) < 1);
        for (const char *text : {"Kovács Áron", "Szeged", "Őri Zsófia", "Pécs", "7621"})
            QVERIFY2(job.text.contains(QString::fromUtf8(text)), text);
    }

    // The DYMO label printed by the program itself on a named printer.
    void dymoLabelOnTheNamedPrinter()
    {
        // The printer is named explicitly here rather than taken as the default.
        printDocument(layoutReport(DymoCimke({"Kovács Áron", "6722", "Szeged", "Tisza Lajos körút 2."})),
                      "VornPDF");
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY2(qAbs(job.sizeMm.width() - 89) < 1 && qAbs(job.sizeMm.height() - 36) < 1,
                 qPrintable(QString("%1 x %2 mm").arg(job.sizeMm.width()).arg(job.sizeMm.height())));
        QVERIFY(job.text.contains(QString("Tisza Lajos körút 2.")));
    }

    // The receipt of a log handed in: both copies on one A4 sheet.
    void catchLogReceipt()
    {
        // Handover row 5 belongs to member 2 and carries the serial number that both copies must
        // show.
        Db::exec("INSERT INTO fognaplo_leadas (fognaplo_leadas, ugyfel, ev, sorszam, leadva, osszesitett) "
                 "VALUES (5, 2, 2026, 'FN-2026/17', '2027-02-11', 'I')");
        ElismervenyNyomtat(5, true);
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY(qAbs(job.sizeMm.width() - 210) < 1 && qAbs(job.sizeMm.height() - 297) < 1);
        // Each text appears exactly twice, once per copy, which shows both copies landed on the
        // single page.
        QCOMPARE(job.text.count(QString("Átvételi elismervény")), 2);
        QCOMPARE(job.text.count(QString("Őri Zsófia")), 2);
        QCOMPARE(job.text.count(QString("FN-2026/17")), 2);
        QCOMPARE(job.text.count(QString("határidőben leadva")), 2);
        QVERIFY(job.text.indexOf(QString("példány a horgásznak")) < job.text.indexOf(QString("példány az egyesületnek")));
    }

    // The register of a year: the logs in the order handed in, then the counts.
    void catchLogRegister()
    {
        // Three handovers for 2026: member 3 on 20 January, member 1 on 2 March marked 'N', and
        // member 2 with no date at all.
        Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev, leadva, osszesitett) VALUES "
                 "(3, 2026, '2027-01-20', 'I'), (1, 2026, '2027-03-02', 'N'), (2, 2026, NULL, NULL)");
        KimenetHook::expect(1);
        NyilvantartasNyomtat(2026, QDate(2027, 3, 10));
        KimenetHook::clear();
        const Job job = printedJob();
        QCOMPARE(job.pages, 1);
        QVERIFY(job.text.contains(QString("Fogási napló átvételi nyilvántartás 2026")));
        // Szűcs Ödön, handed in earlier, must come before Kovács Áron, which checks the order by
        // handover date.
        QVERIFY(job.text.indexOf(QString("Szűcs Ödön")) < job.text.indexOf(QString("Kovács Áron")));
        // The row without a handover date is not listed by name; the totals below must read one
        // late and one missing.
        QVERIFY(!job.text.contains(QString("Őri Zsófia")));
        QVERIFY(job.text.contains(QRegularExpression("késve leadva\\s+1")));
        QVERIFY(job.text.contains(QRegularExpression("hiányzik\\s+1")));
    }

    // Three reminder letters: three A4 pages, each with its member's name and
    // address inside the envelope window (20 mm from the left, 45 mm from the
    // top, 90 x 45 mm), and three reminders stored.
    void reminderLettersInTheEnvelopeWindow()
    {
        KimenetHook::expect(1);  // "Nyomtatás"
        FelszolitasLevel({1, 2, 3}, 2026);
        KimenetHook::clear();
        const QString file = printedFile();
        const Job job = readJob(file);
        QCOMPARE(job.pages, 3);
        QVERIFY(qAbs(job.sizeMm.width() - 210) < 1 && qAbs(job.sizeMm.height() - 297) < 1);
        // Points per millimetre, about 2.835. The window becomes int(56.7)=56, int(127.6)=127,
        // int(255.1)=255 and 127 points, so truncation shrinks it by under a point.
        const double pt = 72 / 25.4;
        const QStringList window{"-x", QString::number(int(20 * pt)), "-y", QString::number(int(45 * pt)),
                                 "-W", QString::number(int(90 * pt)), "-H", QString::number(int(45 * pt))};
        const QStringList cimek[] = {{"Kovács Áron", "Szeged", "Tisza Lajos körút 2.", "6722"},
                                     {"Őri Zsófia", "Budapest", "Fő utca 1.", "1011"},
                                     {"Szűcs Ödön", "Pécs", "Király utca 5.", "7621"}};
        // Page n must carry cimek[n-1], so the letters have to come out in the order of the ids
        // passed.
        for (int page = 1; page <= 3; ++page) {
            const QString inWindow = run("pdftotext", QStringList{"-f", QString::number(page), "-l", QString::number(page)}
                                                           + window + QStringList{file, "-"});
            for (const QString &text : cimek[page - 1])
                QVERIFY2(inWindow.contains(text), qPrintable(QStringLiteral("%1: %2 in %3").arg(page).arg(text, inWindow)));
            // The subject line must stay outside the window, even though the whole-page text below
            // must contain it.
            QVERIFY(!inWindow.contains(QStringLiteral("Tárgy")));
        }
        QVERIFY(job.text.contains(QStringLiteral("Tárgy: tagdíjfizetési felszólítás")));
        // Removed here because this test reads the file through printedFile, not printedJob.
        QFile::remove(file);
        // Printing also stores one reminder per member, each with the mod "levél".
        QCOMPARE(storedRows("SELECT ugyfel, ev, mod FROM felszolitas ORDER BY ugyfel"),
                 (QStringList{"1|2026|levél", "2|2026|levél", "3|2026|levél"}));
    }

    void unknownPrinterIsRefused()
    {
        try {
            // A printer name the system does not know must raise VornError with the message
            // checked below.
            printDocument(layoutReport(DymoCimke({"X", "1", "Y", "Z"})), "Nincs ilyen");
            QFAIL("printed on a printer that does not exist");
        } catch (const VornError &e) {
            QCOMPARE(e.message(), QString("A(z) \"Nincs ilyen\" nyomtató nem érhető el."));
        }
        // Gives a job sent despite the error half a second to reach the queue, so hasJobs can
        // catch it.
        QTest::qWait(500);
        QVERIFY(!m_queue->hasJobs());
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
