// A member's catch log: the member's entries only, the computed total with an
// empty weight counting 0, the entry dialog (date copied in and out, species
// in key order, Esc ignored, a bad weight refused), delete, grid print and the
// exports.
#include "catches/FogNaplo.h"
#include "foundation/Beall.h"
#include "foundation/Kodlap.h"
#include "foundation/Seged.h"
#include "output/Grid2Html.h"
#include "output/Hatarolt.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cmath>

namespace {

const QDate Ma = QDate::currentDate();

// Every entry as "datum|halfaj|kg1|...|kg5|sajatviz", nulls empty, in key order.
QStringList stored(int ugyfel = 1)
{
    return storedRows("SELECT datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz FROM fognaplo "
                      "WHERE ugyfel = ? ORDER BY fognaplo",
                      {ugyfel}, "");
}

// The grid's text of a row, column by column.
QStringList gridRow(const Tfrm_FogNaplo &w, int row)
{
    QStringList cells;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        cells << w.model()->index(row, c).data().toString();
    return cells;
}

QPushButton *button(QDialog *d, const char *name) { return d->findChild<QPushButton *>(name); }
QLineEdit *weight(QDialog *d, int i) { return d->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(i)); }
BoundDateEdit *picker(QDialog *d) { return d->findChild<BoundDateEdit *>("DateTimePicker1"); }
QComboBox *species(QDialog *d) { return d->findChild<QComboBox *>("DBLookupComboBox1"); }

} // namespace

class TestFogNaplo : public QObject {
    Q_OBJECT

    std::unique_ptr<Tfrm_FogNaplo> shown(int ugyfel = 1, const QString &nev = "Kiss Péter")
    {
        auto w = std::make_unique<Tfrm_FogNaplo>(ugyfel, nev);
        w->Tbl()->open();
        w->show();
        return w;
    }

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        MessageBoxHook::arm();
        DocumentHook::arm();
        Db::exec("INSERT INTO halfaj (halfaj, halfaj_nev) VALUES (1, 'Ponty'), (2, 'Amur'), (3, 'Csuka')");
        Db::exec("INSERT INTO fognaplo (ugyfel, datum, halfaj, kg1, kg2, kg3, kg4, kg5, sajatviz) VALUES "
                 "(1, '2026-04-02', 2, 2.5, NULL, 1, 1, 1, 'Holt-Tisza'),"
                 "(2, '2026-04-03', 1, 9, 9, 9, 9, 9, 'másé'),"
                 "(1, '2026-05-10', 1, 3, 0, 0, 0, 0, NULL)");
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        DocumentHook::clear();
        m_folder.reset();
    }

    // The member's entries in order of entry, with the computed total; an
    // empty weight shows empty and counts 0.
    void listsTheMembersEntriesWithTheirTotal()
    {
        auto w = shown();
        QCOMPARE(w->windowTitle(), QString("Fogási napló"));
        QCOMPARE(w->findChild<QLabel *>("lblNev")->text(), QString("Kiss Péter"));
        QStringList titles;
        for (int c = 0; c < w->model()->columnCount(); ++c)
            titles << w->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"dátum", "halfaj", "saját víz azon.", "saját vizek", "más vizek", "Balaton",
                                      "Hsz vizek", "egyéb vizek", "össz kg."}));
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(gridRow(*w, 0),
                 QStringList({"2026. 04. 02.", "Amur", "Holt-Tisza", "2,5", "", "1", "1", "1", "5,5"}));
        QCOMPARE(gridRow(*w, 1), QStringList({"2026. 05. 10.", "Ponty", "", "3", "0", "0", "0", "0", "3"}));
        QCOMPARE(w->statusPanel(0)->text(), QString("2: 1"));
    }

    // On every resize the columns share the grid's width less 44 pixels, each
    // its share rounded to the nearest pixel.
    void columnsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("683") << 683;
        QTest::newRow("700") << 700;
        QTest::newRow("917") << 917;
    }
    void columnsShareTheWidth()
    {
        QFETCH(int, width);
        auto w = shown();
        w->resize(width, 510);
        QApplication::processEvents();
        const double free = w->grid()->width() - 44;
        bool roundedUp = false;
        for (int c = 0; c < 9; ++c) {
            const double share = c < 2 ? 0.15 : 0.1;
            QCOMPARE(w->grid()->columnWidth(c), int(std::lround(free * share)));
            roundedUp = roundedUp || std::lround(free * share) > int(free * share);
        }
        QVERIFY2(roundedUp || width != 683, "the first case must round a column up");
    }

    void deletedSpeciesListsEmpty()
    {
        Db::exec("DELETE FROM halfaj WHERE halfaj = 2");
        auto w = shown();
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(gridRow(*w, 0)[1], QString());
        QCOMPARE(gridRow(*w, 0)[8], QString("5,5"));
    }

    // Saved without a change: today, no species, five zeros, a total of 0.
    void newEntrySavedUnchanged()
    {
        auto w = shown(3, "Új Tag");
        QVERIFY(driveModal([&] { w->aUj()->trigger(); },
                           [](QDialog *d) {
                               QCOMPARE(picker(d)->date(), Ma);
                               QCOMPARE(species(d)->currentIndex(), -1);
                               QCOMPARE(weight(d, 1)->text(), QString("0"));
                               button(d, "btnOK")->click();
                           }));
        QCOMPARE(stored(3), QStringList({Ma.toString(Qt::ISODate) + "||0|0|0|0|0|"}));
        QCOMPARE(gridRow(*w, 0), QStringList({Ma.toString("yyyy. MM. dd."), "", "", "0", "0", "0", "0", "0", "0"}));
    }

    // The drop-down lists the species in key order; the name chosen sets the key,
    // the weights typed are stored and the total follows them.
    void editSpeciesAndWeights()
    {
        auto w = shown();
        w->Tbl()->last();
        QStringList items;
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               for (int i = 0; i < species(d)->count(); ++i)
                                   items << species(d)->itemText(i);
                               QCOMPARE(species(d)->currentText(), QString("Ponty"));
                               species(d)->setFocus();
                               QTest::keyClick(species(d), Qt::Key_End); // the last one, Csuka
                               weight(d, 2)->setFocus();
                               weight(d, 2)->selectAll();
                               typeText(weight(d, 2), "1,25");
                               picker(d)->setDate(QDate(2026, 5, 11));
                               button(d, "btnOK")->click();
                           }));
        QCOMPARE(items, QStringList({"Ponty", "Amur", "Csuka"}));
        QCOMPARE(stored().last(), QString("2026-05-11|3|3|1.25|0|0|0|"));
        QCOMPARE(gridRow(*w, 1)[8], QString("4,25"));
    }

    // The picker's date goes back into the row only for OK; Esc closes nothing.
    void cancelLeavesTheDate()
    {
        const QStringList before = stored();
        auto w = shown();
        bool openAfterEsc = false;
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               QCOMPARE(picker(d)->date(), QDate(2026, 4, 2));
                               picker(d)->setDate(QDate(2020, 1, 1));
                               QTest::keyClick(picker(d), Qt::Key_Escape);
                               openAfterEsc = d->isVisible();
                               button(d, "btnMegsem")->click();
                           }));
        QVERIFY(openAfterEsc);
        QCOMPARE(stored(), before);
        QCOMPARE(w->Tbl()->state(), DataSet::State::Browse);
        QCOMPARE(w->Tbl()->value("datum").toDate(), QDate(2026, 4, 2));
    }

    // An entry written elsewhere without a date opens on today's.
    void entryWithoutDateOpensOnToday()
    {
        Db::exec("UPDATE fognaplo SET datum = NULL WHERE kg1 = 2.5");
        auto w = shown();
        QDate shownDate;
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               shownDate = picker(d)->date();
                               button(d, "btnMegsem")->click();
                           }));
        QCOMPARE(shownDate, Ma);
    }

    // A weight that is no number is refused with a message; the dialog stays
    // over what was typed and nothing is stored.
    void badWeightIsRefused()
    {
        const QStringList before = stored();
        auto w = shown();
        bool stillOpen = false;
        QString kept;
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               weight(d, 3)->setFocus();
                               weight(d, 3)->selectAll();
                               typeText(weight(d, 3), "egy");
                               button(d, "btnOK")->click();
                               stillOpen = d->isVisible();
                               kept = weight(d, 3)->text();
                               button(d, "btnMegsem")->click();
                           }));
        QVERIFY(stillOpen);
        QCOMPARE(kept, QString("egy"));
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QVERIFY(MessageBoxHook::shown()[0].text.contains("egy"));
        QCOMPARE(stored(), before);
    }

    void deleteAsksItsOwnQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksItsOwnQuestion()
    {
        QFETCH(bool, yes);
        auto w = shown();
        MessageBoxHook::expect(yes ? QMessageBox::Yes : QMessageBox::No);
        w->aTorol()->trigger();
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("Valóban töröljem a bejegyzést?"));
        QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Megerősítés"));
        QCOMPARE(stored().size(), yes ? 1 : 2);
        QCOMPARE(stored(2).size(), 1); // never another member's
    }

    // An empty log has nothing to edit or delete: no dialog, no question, no row.
    void emptyLogEditsNothing()
    {
        auto w = shown(7, "Üres");
        int dialogs = driveModals([&] { w->aSzerkeszt()->trigger(); }, [](QDialog *) {});
        w->aTorol()->trigger();
        QCOMPARE(dialogs, 0);
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QVERIFY(stored(7).isEmpty());
    }

    void gridPrint_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("mode");
        QTest::newRow("Nyomtat") << "aNyomtat" << int(ReportOutputMode::Print);
        QTest::newRow("Nyom.kép") << "aNyomtatKep" << int(ReportOutputMode::Preview);
    }
    // Landscape, the caption as title, the member's name under it, the entries
    // and the total of "össz kg.".
    void gridPrint()
    {
        QFETCH(QString, command);
        QFETCH(int, mode);
        auto w = shown();
        CapturedReports reports;
        w->findChild<QAction *>(command)->trigger();
        const ReportDocument &doc = reports.only();
        QCOMPARE(int(reports.modes[0]), mode);
        QVERIFY(doc.landscape);
        const QStringList texts = doc.pages[0].textList();
        QVERIFY(texts.contains("Fogási napló"));
        QVERIFY(texts.contains("Kiss Péter"));
        QVERIFY(texts.contains("Holt-Tisza"));
        QVERIFY(!texts.contains("másé"));
        const auto summary = doc.pages[0].textsOf(ReportBand::Kind::Summary);
        QStringList sums;
        for (const ReportText *t : summary)
            sums << t->text;
        QCOMPARE(sums, QStringList({"Összesen", "8,5"}));
        // Nine columns, the total under "össz kg.".
        const ReportText *caption = doc.pages[0].find("össz kg.");
        QVERIFY(caption);
        QCOMPARE(summary[1]->rect.left(), caption->rect.left());
    }

    // The delimited export proposes its name and holds this member's entries
    // only; its header gives the fields' captions, or their names when asked.
    void exportHoldsOnlyThisMember_data()
    {
        QTest::addColumn<bool>("fieldNames");
        QTest::addColumn<QString>("header");
        QTest::newRow("captions") << false
                                  << "fognaplo;ugyfel;dátum;halfaj;saját vizek;más vizek;Balaton;Hsz vizek;"
                                     "egyéb vizek;saját víz azon.;halfaj;össz kg.;";
        QTest::newRow("field names")
            << true << "fognaplo;ugyfel;datum;halfaj;kg1;kg2;kg3;kg4;kg5;sajatviz;halfaj_nev;kg;";
    }
    void exportHoldsOnlyThisMember()
    {
        QFETCH(bool, fieldNames);
        QFETCH(QString, header);
        QTemporaryDir dir;
        const QString file = dir.path() + "/napló.csv";
        auto w = shown();
        QString proposed;
        driveModal([&] { w->findChild<QAction *>("aExcel")->trigger(); },
                   [&](QDialog *d) {
                       auto *edit = d->findChild<QLineEdit *>("Edit1");
                       proposed = edit->text();
                       edit->setText(file);
                       d->findChild<QCheckBox *>("CheckBox2")->setChecked(fieldNames);
                       static_cast<Tfrm_Hatarolt *>(d)->exportStart();
                   });
        QCOMPARE(proposed, QString("Fogasi_naplo.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = Kodlap::fromCp1250(f.readAll()).split("\r\n");
        QCOMPARE(lines.size(), 4); // header, two entries, the end of the last line
        QCOMPARE(lines[0], header);
        QVERIFY(lines[1].contains("Holt-Tisza"));
        for (const QString &l : lines)
            QVERIFY(!l.contains(";9;"));
    }

    // The page of the grid: the caption as title, the member under it, no totals.
    void htmlExport()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/naplo.htm";
        auto w = shown();
        QString proposed;
        QVERIFY(driveModal([&] { w->findChild<QAction *>("aHtml")->trigger(); },
                           [&](QDialog *d) {
                               auto *edit = d->findChild<QLineEdit *>("Edit1");
                               proposed = edit->text();
                               edit->setText(file);
                               d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
                               button(d, "Button1")->click();
                           }));
        QVERIFY2(proposed.endsWith("/" + FajlNevTisztit("Fogási napló.htm")), qPrintable(proposed));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromLatin1(f.readAll());
        QVERIFY(page.contains(QLatin1String("<title>Fog\xe1si napl\xf3</title>")));
        QVERIFY(page.contains(QLatin1String("Kiss P\xe9ter</font></strong></p>")));
        QVERIFY(page.contains(QLatin1String("\xd6sszesen 2 sor.")));
        QCOMPARE(page.count("  <tr>"), 3); // header and two entries, no totals row
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestFogNaplo)
#include "tst_fognaplo.moc"
