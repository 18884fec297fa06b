// The statistics window: its tabs and figures over a year, the year chooser,
// the print of a figure and of the whole year through the report layer, the
// CSV of the tables and the chart saved as PNG and PDF.
#include "output/Kimenet.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "stats/Abrak.h"
#include "stats/Statisztika.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

class TestStatisztika : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDataFolder> m_folder;

    // Two members of 2024 and 2025, a fee each year, catches of both years.
    void adatok()
    {
        Db::exec("UPDATE tulajdonos SET tulajdonos = 'Tiszai Horgász Egyesület'");
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Dat_szul, Cim_varos, Dat_belep, Aktiv) VALUES "
                 "(1, 'Aba Béla', '1950-01-01', 'Szeged', '2020-01-01', 'I'),"
                 "(2, 'Bán Ödön', '2012-06-01', 'Makó', '2025-03-01', 'I')");
        Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES (1, 'Tagdíj', 365, 12000, 'I', 'I')");
        Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES "
                 "(1, 1, '2024-03-05', '2024-12-31', 11000), (1, 1, '2025-03-05', '2025-12-31', 12000)");
        Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'Ponty')");
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1) VALUES (1, '2024-06-01', 1, 2.5), (2, '2025-06-01', 1, 1234.5)");
    }

    static QStringList gridRows(GridView *g)
    {
        QStringList out;
        const QAbstractItemModel *m = g->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }

    static int abra(const char *azon)
    {
        for (size_t i = 0; i < Abrak().size(); ++i)
            if (Abrak()[i].azon == QLatin1String(azon))
                return int(i);
        return -1;
    }

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        MessageBoxHook::arm();
        KimenetHook::clear();
        adatok();
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        FileDialogHook::clear();
        KimenetHook::clear();
        m_folder.reset();
    }

    // Three tabs, each listing its figures; the chosen one is drawn and listed
    // in Hungarian figures, and a new year reads every figure again.
    void tabsShowTheChosenFigureOfTheYear()
    {
        Tfrm_Statisztika w(2025);
        QCOMPARE(w.windowTitle(), QStringLiteral("Statisztika"));
        QCOMPARE(w.lapok()->count(), 3);
        QStringList lapok;
        for (int i = 0; i < 3; ++i)
            lapok << w.lapok()->tabText(i);
        QCOMPARE(lapok, (QStringList{"Taglétszám", "Tagdíj", "Fogások"}));
        QCOMPARE(w.abraLista(0)->count(), 4);
        QCOMPARE(w.abraLista(1)->count(), 3);
        QCOMPARE(w.abraLista(2)->count(), 4);

        w.abraLista(2)->setCurrentRow(0);  // kg by species, this year against the last
        QCOMPARE(w.abraLapon(2), abra("halfaj"));
        QCOMPARE(gridRows(w.tablazat(2)), QStringList{"Ponty|1 234,5|2,5"});
        QCOMPARE(w.tablazat(2)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("2025"));
        QCOMPARE(w.grafikon(2)->chart()->title(), Abrak()[size_t(abra("halfaj"))].cim);
        QCOMPARE(w.grafikon(2)->chart()->series().size(), 1);

        w.abraLista(1)->setCurrentRow(1);  // paid and unpaid
        QCOMPARE(gridRows(w.tablazat(1)), (QStringList{"fizetett|1", "nem fizetett|1"}));

        w.evValaszto()->setValue(2024);
        QCOMPARE(gridRows(w.tablazat(2)), QStringList{"Ponty|2,5|0,0"});
        QCOMPARE(w.tablazat(2)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("2023"));
        QCOMPARE(gridRows(w.tablazat(1)), (QStringList{"fizetett|1", "nem fizetett|0"}));
    }

    // Every bar, line point and slice of every chart is named in full on
    // screen at the program's font size, as the table names its row: no
    // name is cut short to fit under its bar.
    void chartsNameEveryRowInFull()
    {
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Dat_szul, Dat_belep, Aktiv) VALUES "
                 "(3, 'Cél Ákos', '2015-01-01', '2020-01-01', 'I'), (4, 'Dió Ádám', '2009-01-01', '2020-01-01', 'I')");
        Tfrm_Statisztika w(2025);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int lap = 0; lap < w.lapok()->count(); ++lap) {
            w.lapok()->setCurrentIndex(lap);
            for (int sor = 0; sor < w.abraLista(lap)->count(); ++sor) {
                w.abraLista(lap)->setCurrentRow(sor);
                const Abra &a = Abrak()[size_t(w.abraLapon(lap))];
                if (a.honapok)
                    continue;  // the months stand short ("III.") under their bars
                QApplication::processEvents();
                QStringList texts;
                for (QGraphicsItem *item : w.grafikon(lap)->scene()->items())
                    if (auto *t = dynamic_cast<QGraphicsTextItem *>(item); t && t->isVisible())
                        texts << t->toPlainText();
                const DataSet &ds = *w.adat(w.abraLapon(lap));
                for (int r = 0; r < ds.recordCount(); ++r) {
                    const QString nev = ds.valueAt(r, 0).toString();
                    const bool nevezve = std::any_of(texts.begin(), texts.end(), [&](const QString &t) {
                        return a.tipus == AbraTipus::Kor ? t.startsWith(nev + QStringLiteral(" (")) : t == nev;
                    });
                    // A slice of nothing is left unnamed.
                    if (a.tipus != AbraTipus::Kor || ds.valueAt(r, 1).toDouble() > 0)
                        QVERIFY2(nevezve, qPrintable(a.cim + ": " + nev + " | " + texts.join(" | ")));
                }
            }
        }
    }

    // Tab walks the window one control at a time: the year, the buttons, the
    // tabs, the list of figures, the table (the chart takes no focus).
    void keyboardWalk()
    {
        Tfrm_Statisztika w(2025);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.evValaszto()->setFocus();
        const auto walk = [](Qt::Key key) {
            QStringList names;
            for (int i = 0; i < 9; ++i) {
                QWidget *f = QApplication::focusWidget();
                names << (!f ? QStringLiteral("-")
                             : f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className())
                                                         : f->objectName());
                QTest::keyClick(f, key);
            }
            return names;
        };
        const QStringList expected{"seEv",     "btnNyomtat", "btnKep",   "btnJelentes", "btnBezar",
                                   "qt_tabwidget_tabbar", "lbAbrak0",   "grTabla0", "seEv"};
        QCOMPARE(walk(Qt::Key_Tab), expected);
    }

    // "Nyomtatás" sends the figure of the tab as a report page: the club and
    // the year in the header, the chart as a picture, its table below.
    void printOfAFigure()
    {
        Tfrm_Statisztika w(2025);
        w.lapok()->setCurrentIndex(2);
        CapturedReports reports;
        KimenetHook::expect(0);
        QTest::mouseClick(w.findChild<QPushButton *>("btnNyomtat"), Qt::LeftButton);
        const ReportDocument &doc = reports.only();
        QCOMPARE(doc.pageCount(), 1);
        const ReportPage &p = doc.pages[0];
        QVERIFY(p.find(QStringLiteral("Tiszai Horgász Egyesület")));
        QVERIFY(p.find(QStringLiteral("2025. év")));
        const ReportText *cim = p.find(Abrak()[size_t(abra("halfaj"))].cim);
        QVERIFY(cim);
        // The logo of the header and the chart, below the title and above the table.
        QCOMPARE(p.pictures.size(), size_t(2));
        const ReportPicture &kep = p.pictures[1];
        QVERIFY(kep.rect.top() > cim->rect.top());
        QVERIFY(!kep.image.isNull());
        QVERIFY(kep.image.width() > 2000);  // 190 mm at print resolution
        const ReportText *ponty = p.find(QStringLiteral("Ponty"));
        QVERIFY(ponty && ponty->rect.top() > kep.rect.bottom());
        QVERIFY(p.find(QStringLiteral("1 234,5")));
        QVERIFY(p.find(QStringLiteral("2024")));  // the caption of the year before
    }

    // The report of the general meeting: every figure with its chart and
    // table, on a few A4 pages; a figure without rows says so.
    void reportOfTheGeneralMeeting()
    {
        Tfrm_Statisztika w(2025);
        CapturedReports reports;
        KimenetHook::expect(0);
        QTest::mouseClick(w.findChild<QPushButton *>("btnJelentes"), Qt::LeftButton);
        const ReportDocument &doc = reports.only();
        QCOMPARE(doc.title, QStringLiteral("Közgyűlési jelentés"));
        QVERIFY2(doc.pageCount() >= 3 && doc.pageCount() <= 8, qPrintable(QString::number(doc.pageCount())));
        int charts = 0;
        for (const ReportPage &p : doc.pages)
            charts += int(p.pictures.size()) - 1;  // the header's logo on every page
        QCOMPARE(charts, int(Abrak().size()));
        for (const Abra &a : Abrak())
            QVERIFY2(findIn(doc, a.cim), qPrintable(a.cim));
        QVERIFY(findIn(doc, QStringLiteral("70 év feletti")));
        QVERIFY(findIn(doc, QStringLiteral("12 000 Ft")));
        // The club's name stands in the header of every page.
        for (const ReportPage &p : doc.pages)
            QVERIFY(p.find(QStringLiteral("Tiszai Horgász Egyesület")));
    }

    // A table going on to the next page of the yearly report has its column
    // captions there again: no page starts with rows without them.
    void reportTablesKeepTheirCaptionsOnEveryPage()
    {
        Tfrm_Statisztika w(2025);
        CapturedReports reports;
        KimenetHook::expect(0);
        QTest::mouseClick(w.findChild<QPushButton *>("btnJelentes"), Qt::LeftButton);
        const ReportDocument &doc = reports.only();
        int folytatott = 0;  // pages that go on with a table begun before
        for (int p = 0; p < doc.pageCount(); ++p) {
            const auto sorok = doc.pages[size_t(p)].textsOf(ReportBand::Kind::Detail);
            const auto fejek = doc.pages[size_t(p)].textsOf(ReportBand::Kind::GroupHeader);
            if (sorok.empty())
                continue;
            const ReportText *elso = *std::min_element(sorok.begin(), sorok.end(), [](auto *a, auto *b) {
                return a->rect.top() < b->rect.top();
            });
            // The captions just above the page's first row, of that row's table.
            const ReportText *felette = nullptr;
            for (const ReportText *t : fejek)
                if (t->rect.top() < elso->rect.top() && (!felette || t->rect.top() > felette->rect.top()))
                    felette = t;
            QVERIFY2(felette && felette->italic, qPrintable(QString::number(p + 1)));  // a caption, not a title
            // No figure's title above the first row: the page goes on with a table.
            folytatott += std::none_of(fejek.begin(), fejek.end(), [&](const ReportText *t) {
                return t->bold && t->rect.top() < elso->rect.top();
            });
        }
        QVERIFY(folytatott > 0);
    }

    // CSV: one figure through the export dialog; the whole year in one file,
    // each table under its title.
    void tablesAsCsv()
    {
        Tfrm_Statisztika w(2025);
        w.lapok()->setCurrentIndex(1);
        KimenetHook::expect(2);
        QString proposed;
        QVERIFY(driveModal([&] { QTest::mouseClick(w.findChild<QPushButton *>("btnNyomtat"), Qt::LeftButton); },
                           [&](QDialog *d) {
                               proposed = d->findChild<QLineEdit *>("Edit1")->text();
                               d->reject();
                           }));
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Tagdíjbevétel havonta.csv"));

        const QString fajl = m_folder->root() + "/jelentes.csv";
        FileDialogHook::expect(fajl);
        KimenetHook::expect(2);
        QTest::mouseClick(w.findChild<QPushButton *>("btnJelentes"), Qt::LeftButton);
        const QString text = QString::fromLatin1(fileBytes(fajl));  // code page 1250; the lines checked are ASCII or Latin-1
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const int i = lines.indexOf(QStringLiteral("Fogások halfajonként (kg)"));
        QVERIFY(i > 0);
        QCOMPARE(lines.mid(i + 1, 3), (QStringList{"halfaj;2025;2024;", "Ponty;1234,5;2,5;", ""}));
        QCOMPARE(lines.count(QString()), int(Abrak().size()) + 1);  // one empty line after each table, and the file's end
    }

    // "Kép mentése": the chart at print resolution as PNG, or as a PDF page.
    void chartSavedAsPngAndPdf()
    {
        Tfrm_Statisztika w(2025);
        const QString png = m_folder->root() + "/abra.png";
        FileDialogHook::expect(png);
        QTest::mouseClick(w.findChild<QPushButton *>("btnKep"), Qt::LeftButton);
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage kep = reader.read();
        QCOMPARE(kep.width(), qRound(190 / 25.4 * 300));  // 190 mm at 300 dpi
        QCOMPARE(qRound(kep.dotsPerMeterX() * 0.0254), 300);
        // Not a blank picture: bars and texts are drawn in dark colours.
        const QImage kicsi = kep.scaled(190, 110);
        int sotet = 0;
        for (int y = 0; y < kicsi.height(); ++y)
            for (int x = 0; x < kicsi.width(); ++x)
                sotet += qGray(kicsi.pixel(x, y)) < 160;
        QVERIFY2(sotet > 200, qPrintable(QString::number(sotet)));

        const QString pdf = m_folder->root() + "/abra.pdf";
        FileDialogHook::expect(pdf);
        QTest::mouseClick(w.findChild<QPushButton *>("btnKep"), Qt::LeftButton);
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("Pages:           1")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("539 x 312 pts")), qPrintable(out));  // 190 x 110 mm
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        // The texts stay texts: the type of the members without one, and the axis.
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("(nincs megadva)")));
    }
};

QTEST_MAIN(TestStatisztika)
#include "tst_statisztika.moc"
