// The output sequence of the list reports: the chooser's answer decides between
// preview, print, CSV export and nothing; the record filter and the owner row
// reach the report; the data are closed however the call ends.
#include "foundation/Error.h"
#include "output/Kimenet.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

// Each test gets a fresh data folder holding the table tagok and one owner row. It also gets a
// DataSet over the members sorted by name, and a ReportOutputHook that records output instead of
// previewing or printing. Tests that need the real preview clear that hook.
class tst_ListaKimenet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    // The query handed to ListaKimenet. Every path is checked to leave it closed.
    std::unique_ptr<DataSet> m_query;
    // Holds one entry per document the hook received, in order. Empty means nothing was output.
    QList<ReportOutputMode> m_modes;
    ReportDocument m_doc;

    static ReportDefinition report()
    {
        // ListaKeret builds the list frame from the title, the subtitle, an empty argument, the
        // query name and the version text. The 6-high detail band then prints only nev, which
        // names() reads back. The title is also what csvExport expects as the proposed file name.
        ReportDefinition def;
        ListaKeret(def, "Egyesületi tagok listája", "névsorban", {}, "qrUgyfel", "VORN V1.x");
        def.addBand(ReportBand::Kind::Detail, 6).add(ReportItem::fieldItem({0, 1, 60, 4}, "nev"));
        return def;
    }
    // Runs look on the preview at its first event, before its layout goes on.
    static void atFirstSight(const std::function<void(ReportPreview *)> &look)
    {
        // The timer fires inside the event loop that the modal preview runs. Until a ReportPreview
        // is the active modal widget, it returns and keeps polling. The interval of 0 makes the
        // first check come as soon as the preview's loop processes events.
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, look] {
            auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            // The timer is stopped before look runs because look may itself spin the event loop
            // (QTRY_VERIFY_WITH_TIMEOUT). That would fire the timer again and run look a second
            // time.
            poll->stop();
            poll->deleteLater();
            look(preview);
        });
        poll->start(0);
    }
    QStringList names() const
    {
        // Collects the detail texts of all pages in page order, that is, the nev values the report
        // printed.
        QStringList l;
        for (const ReportPage &p : m_doc.pages)
            for (const ReportText *t : p.textsOf(ReportBand::Kind::Detail))
                l << t->text;
        return l;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        // The expected orders rely on COLLATE HU. Byte-wise, 'Ács Ödön' would sort after 'Dávid
        // Íbolya', since Á is encoded above every ASCII letter.
        Db::exec("CREATE TABLE tagok (nev TEXT COLLATE HU, tipus INTEGER)");
        Db::exec("INSERT INTO tagok VALUES ('Ács Ödön', 5), ('Bíró Éva', 2), ('Cseh Ürmös', 5), ('Dávid "
                 "Íbolya', 1)");
        // A new data folder holds one owner row.
        QCOMPARE(Db::scalar("SELECT count(*) FROM tulajdonos").toInt(), 1);
        Db::exec(
            "UPDATE tulajdonos SET tulajdonos = 'Zöld Ár Horgászegyesület', irsz = '2600', varos = 'Vác', "
            "cim = 'Fő utca 1.', telefon = '06 27 123 456'");
        m_query = std::make_unique<DataSet>();
        m_query->setQuery("SELECT nev, tipus FROM tagok ORDER BY nev");
        m_modes.clear();
        m_doc = {};
        // Each call appends its mode and overwrites m_doc, so m_doc holds only the last document.
        ReportOutputHook::set([this](const ReportDocument &doc, ReportOutputMode mode) {
            m_modes << mode;
            m_doc = doc;
        });
    }
    void cleanup()
    {
        // The hooks are cleared first, so a later test never reuses this test's answers or
        // recorder.
        ReportOutputHook::clear();
        KimenetHook::clear();
        m_query.reset();
        m_folder.reset();
    }

    void choice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<ReportOutputMode>>("modes");
        QTest::addColumn<QStringList>("rows");
        const QStringList all{"Ács Ödön", "Bíró Éva", "Cseh Ürmös", "Dávid Íbolya"};
        QTest::newRow("preview") << 0 << QString() << QList<ReportOutputMode>{ReportOutputMode::Preview}
                                 << all;
        QTest::newRow("print") << 1 << QString() << QList<ReportOutputMode>{ReportOutputMode::Print} << all;
        // tipus=5 keeps Ács Ödön and Cseh Ürmös, the two members of type 5, still in name order.
        QTest::newRow("print, type 5") << 1 << "tipus=5" << QList<ReportOutputMode>{ReportOutputMode::Print}
                                       << QStringList{"Ács Ödön", "Cseh Ürmös"};
        // Choice 2 is left out because it opens a real export dialog. csvExport drives that path.
        QTest::newRow("cancelled") << -1 << QString() << QList<ReportOutputMode>{} << QStringList{};
    }
    void choice()
    {
        QFETCH(int, choice);
        QFETCH(QString, filter);
        QFETCH(QList<ReportOutputMode>, modes);
        QFETCH(QStringList, rows);
        KimenetHook::expect(choice);
        ReportDefinition def = report();
        ListaKimenet(def, *m_query, filter);
        // An asked count of 1 shows the chooser is consulted exactly once per call, also when it
        // cancels.
        QCOMPARE(KimenetHook::asked(), 1);
        QCOMPARE(m_modes, modes);
        QCOMPARE(names(), rows);
        QVERIFY(!QApplication::activeModalWidget());
        // Whatever the choice, cancel included, the query is closed and the definition's data and
        // sources are emptied. So def keeps no hold on m_query after the call.
        QVERIFY(!m_query->isOpen());
        QVERIFY(!def.data);
        QVERIFY(def.sources.isEmpty());
    }

    // The owner block reads the owner row, with irsz + ", " + varos.
    void ownerBlock_data()
    {
        QTest::addColumn<QVariant>("irsz");
        QTest::addColumn<QVariant>("varos");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << QVariant("2600") << QVariant("Vác") << "2600, Vác";
        QTest::newRow("no postal code") << QVariant() << QVariant("Vác") << ", Vác";
        QTest::newRow("neither") << QVariant() << QVariant() << ", ";
    }
    // Null values print as empty text while the separator stays. A missing postal code gives ",
    // Vác", and both missing give ", ".
    void ownerBlock()
    {
        QFETCH(QVariant, irsz);
        QFETCH(QVariant, varos);
        QFETCH(QString, line);
        Db::exec("UPDATE tulajdonos SET irsz = ?, varos = ?", {irsz, varos});
        KimenetHook::expect(0);
        ReportDefinition def = report();
        ListaKimenet(def, *m_query);
        // Answer 0 goes through the recording hook, so m_doc is the preview document and its first
        // page is inspected.
        const ReportPage &p = m_doc.pages[0];
        const ReportText *name = p.find("Zöld Ár Horgászegyesület");
        QVERIFY(name);
        QVERIFY(name->bold);
        QCOMPARE(name->band, ReportBand::Kind::PageHeader);
        for (const QString &t : {line, QStringLiteral("Fő utca 1."), QStringLiteral("06 27 123 456")}) {
            const ReportText *x = p.find(t);
            QVERIFY2(x, qPrintable(t));
            QCOMPARE(x->alignment, Qt::Alignment(Qt::AlignRight));
            // All three lines share right alignment and the right edge 200, under the bold owner
            // name.
            QCOMPARE(x->rect.right(), 200.0);
        }
    }

    // A long owner name gets a smaller size and stays in the owner box, clear
    // of the title; the title stays in its box.
    void longOwnerNameFitsItsBox()
    {
        const QString owner = QStringLiteral("Tisza-parti Horgászegyesület Szeged-Tápé és Vidéke");
        Db::exec("UPDATE tulajdonos SET tulajdonos = ?", {owner});
        KimenetHook::expect(0);
        ReportDefinition def = report();
        ListaKimenet(def, *m_query);
        const ReportText *name = m_doc.pages[0].find(owner);
        QVERIFY(name);
        // The owner box starts at 10 + 131.0, so the title, which starts at 10 + 61.1, may be at
        // most 69.9 wide. The long name must drop below 10 points until its measured width fits
        // its rect.
        QVERIFY(name->size < 10);
        QVERIFY(textWidthMm(name->text, name->font()) <= name->rect.width());
        QVERIFY(name->rect.left() >= 10 + 131.0);
        const ReportText *title = m_doc.pages[0].find(def.title);
        QVERIFY(title);
        QVERIFY(10 + 61.1 + textWidthMm(title->text, title->font()) <= 10 + 131.0);
    }

    // CSV: the export dialog gets the query, open and filtered, and the report
    // title + ".csv" as proposed name; nothing is printed.
    void csvExport()
    {
        KimenetHook::expect(2);
        ReportDefinition def = report();
        QString proposed;
        int rows = -1;
        QString dialogName;
        // Answer 2 opens the real export dialog frm_Hatarolt. The second lambda reads it while it
        // is up; by then the query must already be open with the filter, giving 2 records for
        // tipus=5.
        QVERIFY(driveModal([&] { ListaKimenet(def, *m_query, "tipus=5"); },
                           [&](QDialog *dlg) {
                               dialogName = dlg->objectName();
                               if (auto *e = dlg->findChild<QLineEdit *>("Edit1"))
                                   proposed = e->text();
                               rows = m_query->isOpen() ? m_query->recordCount() : -1;
                               dlg->reject();
                           }));
        QCOMPARE(dialogName, QStringLiteral("frm_Hatarolt"));
        // The proposed name may come with a folder before it or bare.
        QVERIFY2(proposed.endsWith("/Egyesületi tagok listája.csv") ||
                     proposed == "Egyesületi tagok listája.csv",
                 qPrintable(proposed));
        QCOMPARE(rows, 2);
        // Rejecting the export dialog writes and prints nothing, and the query is still closed
        // afterwards.
        QVERIFY(m_modes.isEmpty());
        QVERIFY(!m_query->isOpen());
    }

    // The preview opens once its first page is laid out, with most rows of the
    // query still unread; the rest are read while it is shown, each let go
    // of once laid out.
    void previewOpensBeforeTheRowsAreRead()
    {
        // The recording hook is cleared so that ListaKimenet opens the real ReportPreview.
        ReportOutputHook::clear();
        const int rows = 30000;
        // With rows - 4 = 29996 as the bound, the generator inserts 'Tag 100001' to 'Tag 129996'.
        // These sort after the four named members, so the total is 30000 and row 29999 holds 'Tag
        // 129996'.
        Db::exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO tagok SELECT 'Tag ' || CAST(100000 + i AS TEXT), 1 FROM n",
                 {rows - 4});
        KimenetHook::expect(0);
        ReportDefinition def = report();
        int readAtFirst = -1, readAtEnd = -1;
        bool growing = false;
        QVariantList firstAndLast; // the rows' values once laid out
        atFirstSight([&](ReportPreview *preview) {
            readAtFirst = m_query->recordCount();
            growing = !preview->laidOut();
            // Waits up to 30 seconds for the layout to finish while the preview is shown.
            QTRY_VERIFY_WITH_TIMEOUT(preview->laidOut(), 30000);
            readAtEnd = m_query->recordCount();
            firstAndLast = {m_query->valueAt(0, "nev"), m_query->valueAt(rows - 1, "nev")};
            preview->reject();
        });
        ListaKimenet(def, *m_query);
        QVERIFY(growing);
        // When the preview first appears, at least one row but fewer than half the rows may have
        // been read.
        QVERIFY2(readAtFirst > 0 && readAtFirst < rows / 2, qPrintable(QString::number(readAtFirst)));
        QCOMPARE(readAtEnd, rows);
        // The layout kept only the rows it still printed: the last one.
        QCOMPARE(firstAndLast, (QVariantList{QVariant(), "Tag 129996"}));
        QVERIFY(!m_query->isOpen());
    }

    // The preview opens once its first page is final, that is when the second
    // has begun: no row of a later page is read or laid out before the window.
    void previewOpensOnceTheFirstPageIsFinal()
    {
        // The 996 generated rows plus the four named ones make 1000, more than 10 pages. The first
        // run, recorded by the hook, only learns how many detail rows page 1 holds.
        Db::exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 996) "
                 "INSERT INTO tagok SELECT 'Tag ' || CAST(100000 + i AS TEXT), 1 FROM n");
        KimenetHook::expect(0);
        ReportDefinition def = report();
        ListaKimenet(def, *m_query);
        const int firstPageRows = int(m_doc.pages.at(0).textsOf(ReportBand::Kind::Detail).size());
        QVERIFY(m_doc.pageCount() > 10);

        ReportOutputHook::clear();
        int readAtFirst = -1, pagesShown = -1;
        atFirstSight([&](ReportPreview *preview) {
            readAtFirst = m_query->recordCount();
            pagesShown = preview->view()->pageCount();
            preview->reject();
        });
        KimenetHook::expect(0);
        ListaKimenet(def, *m_query);
        QCOMPARE(pagesShown, 1);
        // One row more than page 1 holds has been read: the row that did not fit and began page 2.
        // If page 1 holds 40 rows, 41 are read when the preview appears.
        QCOMPARE(readAtFirst, firstPageRows + 1);
    }

    void dataClosedWhenPrintingFails()
    {
        // The hook throws as a failed print would, and ListaKimenet must let the VornError
        // through.
        ReportOutputHook::set([](const ReportDocument &, ReportOutputMode) {
            throw VornError("Nincs nyomtató telepítve, a nyomtatás nem lehetséges.");
        });
        KimenetHook::expect(1);
        ReportDefinition def = report();
        QVERIFY_THROWS_EXCEPTION(VornError, ListaKimenet(def, *m_query));
        // The query and the definition are released on the exception path too.
        QVERIFY(!m_query->isOpen());
        QVERIFY(!def.data);
        QVERIFY(def.sources.isEmpty());
    }

    void failedOpenAsksNothing()
    {
        // An unknown column makes opening the query fail with VornError before the chooser is
        // asked. The queued 0 is therefore never consumed, and nothing is output.
        m_query->setQuery("SELECT nincsilyen FROM tagok");
        KimenetHook::expect(0);
        ReportDefinition def = report();
        QVERIFY_THROWS_EXCEPTION(VornError, ListaKimenet(def, *m_query));
        QCOMPARE(KimenetHook::asked(), 0);
        QVERIFY(m_modes.isEmpty());
        QVERIFY(!m_query->isOpen());
    }

    void emptyQueryStillPrintsFrame()
    {
        // With no rows the report still produces one page with title and page number, only without
        // detail lines.
        Db::exec("DELETE FROM tagok");
        KimenetHook::expect(1);
        ReportDefinition def = report();
        ListaKimenet(def, *m_query);
        QCOMPARE(m_doc.pageCount(), 1);
        QVERIFY(names().isEmpty());
        QVERIFY(m_doc.pages[0].find("Egyesületi tagok listája"));
        QVERIFY(m_doc.pages[0].find("oldal: 1"));
    }
};

QTEST_MAIN(tst_ListaKimenet)
#include "tst_listakimenet.moc"
