// The daily catches: the period (today on opening, chosen in the period
// dialog, applied at once), a new catch through the member picker, the edit
// window's masked date and times, the remark kept out of the grid, delete,
// printing and the HTML page with a row per day and the weights totalled.
#include "catches/NapiFogas.h"
#include "foundation/Beall.h"
#include "foundation/Kodlap.h"
#include "output/Hatarolt.h"
#include "payments/Idoszak.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

const QDate Ma = QDate::currentDate();
const QDate Nap(2024, 6, 15);

// Every catch as "ugyfel|datum|tol|ig|ponty|megjegyzes", in key order.
QStringList stored()
{
    return storedRows("SELECT ugyfel, datum, tol, ig, ponty, megjegyzes FROM napifogas ORDER BY napifogas",
                      {}, "");
}

QStringList column(const Tfrm_NapiFogas &w, int c)
{
    QStringList cells;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        cells << w.model()->index(r, c).data().toString();
    return cells;
}

QLineEdit *edit(QDialog *d, const char *name) { return d->findChild<QLineEdit *>(name); }
QPushButton *button(QDialog *d, const char *name) { return d->findChild<QPushButton *>(name); }

// Replaces the text of a masked edit as a user does: from its start, key by key.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    e->home(false);
    typeText(e, text);
}

} // namespace

class TestNapiFogas : public QObject {
    Q_OBJECT

    std::unique_ptr<Tfrm_NapiFogas> shown(const QDate &ma = Nap)
    {
        auto w = std::make_unique<Tfrm_NapiFogas>(ma);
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
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv) VALUES (1, 'Kiss Péter', 'I'), (2, 'Nagy Anna', 'I')");
        Db::exec("INSERT INTO napifogas (ugyfel, datum, tol, ig, ponty, amur, sullo, csuka, egyeb, megjegyzes) VALUES "
                 "(1, '2024-06-14', '06:00:00', '09:00:00', 1, 0, 0, 0, 0, NULL),"
                 "(2, '2024-06-15', '05:30:00', '11:15:00', 1234.5, 2, 0, 0, 0, 'zsákmány'),"
                 "(1, '2024-06-16', '06:00:00', '07:00:00', 3, 0, 0, 0, 0, NULL),"
                 "(1, NULL, '06:00:00', '07:00:00', 4, 0, 0, 0, 0, NULL),"
                 "(1, '2024-06-15', '18:05:00', '20:00:00', 0.25, 0, 1.5, 0, 0, NULL),"
                 "(1, '2024-01-31', NULL, NULL, 1, 0, 0, 0, 0, NULL),"
                 "(1, '2024-02-01', NULL, NULL, 2, 0, 0, 0, 0, NULL),"
                 "(2, '2024-02-29', NULL, NULL, 3, 0, 0, 0, 0, NULL),"
                 "(1, '2024-03-01', NULL, NULL, 4, 0, 0, 0, 0, NULL)");
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        DocumentHook::clear();
        m_folder.reset();
    }

    // Opened on a day: that day's catches only, in order of entry, in the
    // window's formats; the remark is not a column.
    void opensOnTheDayItself()
    {
        auto w = shown();
        QCOMPARE(w->windowTitle(), QString("Napi fogások"));
        QCOMPARE(w->findChild<QLabel *>("lblIdoszak")->text(), QString("2024.06.15 - 2024.06.15"));
        QStringList titles;
        for (int c = 0; c < w->model()->columnCount(); ++c)
            titles << w->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"tag neve", "dátum", "tól", "ig", "ponty", "amúr", "süllő", "csuka", "egyéb"}));
        QCOMPARE(column(*w, 0), QStringList({"Nagy Anna", "Kiss Péter"}));
        QCOMPARE(column(*w, 1), QStringList({"2024.06.15", "2024.06.15"}));
        QCOMPARE(column(*w, 2), QStringList({"05:30", "18:05"}));
        QCOMPARE(column(*w, 3), QStringList({"11:15", "20:00"}));
        QCOMPARE(column(*w, 4), QStringList({"1 234,50", "0,25"}));
        QCOMPARE(column(*w, 6), QStringList({"0,00", "1,50"}));
        QCOMPARE(w->statusPanel(0)->text(), QString("2 / 1"));
    }

    void periodApplied_data()
    {
        QTest::addColumn<QDate>("also");
        QTest::addColumn<QDate>("felso");
        QTest::addColumn<QStringList>("ponty");
        QTest::newRow("three days, no undated catch") << QDate(2024, 6, 14) << QDate(2024, 6, 16)
                                                      << QStringList({"1,00", "1 234,50", "3,00", "0,25"});
        QTest::newRow("from after to") << QDate(2024, 6, 16) << QDate(2024, 6, 14) << QStringList();
        QTest::newRow("a day without catches") << QDate(2024, 6, 17) << QDate(2024, 6, 17) << QStringList();
    }
    void periodApplied()
    {
        QFETCH(QDate, also);
        QFETCH(QDate, felso);
        QFETCH(QStringList, ponty);
        auto w = shown();
        w->IdoszakAlkalmaz(also, felso);
        QCOMPARE(column(*w, 4), ponty);
    }

    // "Múlt hónap" on 15 March 2024: 1 to 29 February, both ends in.
    void lastMonthChosenInThePeriodDialog()
    {
        auto w = shown(QDate(2024, 3, 15));
        QDate preset;
        QVERIFY(driveModal([&] { w->findChild<QAction *>("aSzur")->trigger(); },
                           [&](QDialog *d) {
                               auto *dlg = qobject_cast<Tfrm_Idoszak *>(d);
                               preset = dlg->also()->date();
                               dlg->setMa(QDate(2024, 3, 15));
                               button(d, "Button5")->click();
                               button(d, "Button1")->click();
                           }));
        QCOMPARE(preset, QDate(2024, 3, 15));
        QCOMPARE(w->findChild<QLabel *>("lblIdoszak")->text(), QString("2024.02.01 - 2024.02.29"));
        QCOMPARE(column(*w, 1), QStringList({"2024.02.01", "2024.02.29"}));
    }

    void cancelledPeriodChangesNothing()
    {
        auto w = shown();
        QVERIFY(driveModal([&] { w->findChild<QAction *>("aSzur")->trigger(); },
                           [&](QDialog *d) {
                               qobject_cast<Tfrm_Idoszak *>(d)->also()->setDate(QDate(2024, 1, 1));
                               button(d, "Button2")->click();
                           }));
        QCOMPARE(w->findChild<QLabel *>("lblIdoszak")->text(), QString("2024.06.15 - 2024.06.15"));
        QCOMPARE(w->model()->rowCount(), 2);
    }

    // Cancelling the member picker creates nothing and opens no edit window.
    void newCatchCancelledInThePicker()
    {
        const QStringList before = stored();
        auto w = shown(Ma);
        QStringList titles;
        driveModals([&] { w->aUj()->trigger(); }, [&](QDialog *d) {
            titles << d->windowTitle();
            d->reject();
        });
        QCOMPARE(titles, QStringList({"Tag választás"}));
        QCOMPARE(stored(), before);
    }

    // A new catch of the picked member is dated today with the time of day in
    // both times and zero weights; it stays listed only while today is in the period.
    void newCatchIsDatedToday_data()
    {
        QTest::addColumn<bool>("periodToday");
        QTest::newRow("period today") << true;
        QTest::newRow("period elsewhere: drops out at once") << false;
    }
    void newCatchIsDatedToday()
    {
        QFETCH(bool, periodToday);
        auto w = shown(periodToday ? Ma : Nap);
        const int before = w->model()->rowCount();
        QStringList seen;
        QString name, date, from;
        const QTime start = QTime::currentTime();
        const int dialogs = driveModals([&] { w->aUj()->trigger(); }, [&](QDialog *d) {
            seen << d->windowTitle();
            if (seen.size() == 1) { // the picker, on Nagy Anna (the first by name is Kiss Péter)
                auto *picker = static_cast<ListWindow *>(d);
                picker->dataSet()->locate("Ugyfel", 2);
                picker->aElfogad()->trigger();
                return;
            }
            name = d->findChild<QLabel *>("DBText1")->text();
            date = edit(d, "DBEdit1")->text();
            from = edit(d, "DBEdit2")->text();
            button(d, "btnOK")->click();
        });
        QCOMPARE(dialogs, 2);
        QCOMPARE(seen[1], QString("Napi fogás szerkesztés"));
        QCOMPARE(name, QString("Nagy Anna"));
        QCOMPARE(date, Ma.toString("yyyy.MM.dd"));
        const QTime shownTime = QTime::fromString(from, "HH:mm");
        QVERIFY2(shownTime.isValid() && std::abs(shownTime.secsTo(start)) < 120, qPrintable(from));
        const QStringList rows = stored();
        const QStringList last = rows.last().split('|');
        QCOMPARE(last[0], QString("2"));
        QCOMPARE(last[1], Ma.toString(Qt::ISODate));
        QCOMPARE(last[2], last[3]);
        QCOMPARE(last[4], QString("0"));
        QCOMPARE(w->model()->rowCount(), periodToday ? before + 1 : before);
    }

    // The remark is stored, while the grid has no column for it.
    void remarkStoredNotShown()
    {
        auto w = shown();
        w->Tbl()->last();
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               edit(d, "DBEdit9")->setFocus();
                               typeText(edit(d, "DBEdit9"), "esti kapás");
                               button(d, "btnOK")->click();
                           }));
        QCOMPARE(stored()[4].split('|')[5], QString("esti kapás"));
        for (const GridColumn &c : w->model()->columns())
            QVERIFY(c.field != "megjegyzes");
        for (int c = 0; c < w->model()->columnCount(); ++c)
            QVERIFY(w->model()->index(1, c).data().toString() != "esti kapás");
    }

    // A date or time that does not fill its pattern or is no valid value, and
    // an emptied date (a catch without one would show in no period), are
    // refused with a message; the window stays over it and nothing is stored.
    void maskedInputRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("date not filled") << "DBEdit1" << "2024061";
        QTest::newRow("date emptied") << "DBEdit1" << "";
        QTest::newRow("month 13") << "DBEdit1" << "20241301";
        QTest::newRow("31 June") << "DBEdit1" << "20240631";
        QTest::newRow("from not filled") << "DBEdit2" << "7";
        QTest::newRow("hour 25") << "DBEdit3" << "2500";
        QTest::newRow("minute 60") << "DBEdit2" << "0760";
        QTest::newRow("weight no number") << "DBEdit4" << "sok";
    }
    void maskedInputRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const QStringList before = stored();
        auto w = shown();
        bool stillOpen = false;
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               retype(edit(d, qPrintable(field)), typed);
                               button(d, "btnOK")->click();
                               stillOpen = d->isVisible();
                               button(d, "btnMegsem")->click();
                           }));
        QVERIFY(stillOpen);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        if (typed.isEmpty())
            QCOMPARE(MessageBoxHook::shown()[0].text, QString("A mező nem maradhat üres."));
        QCOMPARE(stored(), before);
    }

    // A full date and times are stored; the catch moved to another day leaves the list.
    void dateAndTimesStored()
    {
        auto w = shown();
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               QCOMPARE(edit(d, "DBEdit1")->text(), QString("2024.06.15"));
                               QCOMPARE(edit(d, "DBEdit2")->text(), QString("05:30"));
                               retype(edit(d, "DBEdit1"), "20240616");
                               retype(edit(d, "DBEdit2"), "0445");
                               button(d, "btnOK")->click();
                           }));
        const QStringList row = stored()[1].split('|');
        QCOMPARE(row[1], QString("2024-06-16"));
        QCOMPARE(row[2], QString("04:45:00"));
        QCOMPARE(column(*w, 0), QStringList({"Kiss Péter"}));
    }

    // Esc and "Mégsem" leave the catch as it was.
    void cancelLeavesTheCatch()
    {
        const QStringList before = stored();
        auto w = shown();
        QVERIFY(driveModal([&] { w->aSzerkeszt()->trigger(); },
                           [&](QDialog *d) {
                               retype(edit(d, "DBEdit1"), "20240101");
                               QTest::keyClick(edit(d, "DBEdit9"), Qt::Key_Escape);
                           }));
        QCOMPARE(stored(), before);
        QCOMPARE(w->Tbl()->state(), DataSet::State::Browse);
    }

    void memberDeletedListsEmpty()
    {
        Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 2");
        auto w = shown();
        QCOMPARE(column(*w, 0), QStringList({"", "Kiss Péter"}));
    }

    void deleteAsksTheListQuestion()
    {
        auto w = shown();
        MessageBoxHook::expect(QMessageBox::Yes);
        w->aTorol()->trigger();
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("Valóban töröljem a sort?"));
        QCOMPARE(stored().size(), 8);
        QCOMPARE(column(*w, 0), QStringList({"Kiss Péter"}));
    }

    // The print button prints; its arrow's menu and the grid's submenu hold the
    // print commands and the exports.
    void printCommands()
    {
        auto w = shown();
        auto *gomb = qobject_cast<QToolButton *>(
            w->toolBar()->widgetForAction(w->findChild<QAction *>("aNyomtat")));
        QVERIFY(gomb && gomb->menu());
        QStringList items;
        for (QAction *a : gomb->menu()->actions())
            items << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(items, QStringList({"Nyomtat", "Nyomtatási kép", "-", "Excelbe...", "Html export"}));
        QStringList menu; // as shown: a separator next to another is drawn once
        for (QAction *a : w->contextMenu()->actions())
            if (a->isVisible() && !(a->isSeparator() && menu.value(menu.size() - 1) == "-"))
                menu << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(menu, QStringList({"Időszak", "-", "Új sor", "Szerkeszt", "Töröl", "-", "Nyomtatás", "-", "Bezár"}));
        QStringList bar;
        for (QAction *a : w->toolBar()->actions())
            if (a->isVisible())
                bar << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(bar, QStringList({"Időszak", "-", "Új sor", "Szerkeszt", "Töröl", "-", "Nyomtat", "-", "Bezár"}));

        CapturedReports reports;
        gomb->click();
        gomb->menu()->actions()[1]->trigger(); // "Nyomtatási kép"
        QCOMPARE(reports.docs.size(), size_t(2));
        QCOMPARE(reports.modes[0], ReportOutputMode::Print);
        QCOMPARE(reports.modes[1], ReportOutputMode::Preview);
        QVERIFY(reports.docs[0].pages[0].textList().contains("2024.06.15 - 2024.06.15"));
    }

    // The delimited export proposes no name of its own and holds the period's
    // rows only; its header gives the fields' captions, or their names when asked.
    void exportHoldsThePeriodsRows_data()
    {
        QTest::addColumn<bool>("fieldNames");
        QTest::addColumn<QString>("header");
        QTest::newRow("captions")
            << false << "napifogas;ugyfel;dátum;tól;ig;ponty;amúr;süllő;csuka;egyéb;megjegyzés;tag neve;";
        QTest::newRow("field names")
            << true << "napifogas;ugyfel;datum;tol;ig;ponty;amur;sullo;csuka;egyeb;megjegyzes;ugyfel_nev;";
    }
    void exportHoldsThePeriodsRows()
    {
        QFETCH(bool, fieldNames);
        QFETCH(QString, header);
        QTemporaryDir dir;
        const QString file = dir.path() + "/napi.csv";
        auto w = shown();
        QString proposed;
        driveModal([&] { w->findChild<QAction *>("aExcelbe")->trigger(); },
                   [&](QDialog *d) {
                       proposed = edit(d, "Edit1")->text();
                       edit(d, "Edit1")->setText(file);
                       d->findChild<QCheckBox *>("CheckBox2")->setChecked(fieldNames);
                       static_cast<Tfrm_Hatarolt *>(d)->exportStart();
                   });
        QVERIFY2(proposed.endsWith("File001.csv"), qPrintable(proposed));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = Kodlap::fromCp1250(f.readAll()).split("\r\n");
        QCOMPARE(lines.size(), 4); // header, the day's two catches, the end of the last line
        QCOMPARE(lines[0], header);
        for (int i = 1; i < 3; ++i)
            QVERIFY2(lines[i].contains("2024. 06. 15."), qPrintable(lines[i]));
    }

    // The page has a grey row per day, the period under the title, and the
    // weights totalled in their own format.
    void htmlPageByDayWithTotals()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/napi.htm";
        auto w = shown();
        w->IdoszakAlkalmaz(QDate(2024, 6, 14), QDate(2024, 6, 16));
        QVERIFY(driveModal([&] { w->findChild<QAction *>("aHtml")->trigger(); },
                           [&](QDialog *d) {
                               edit(d, "Edit1")->setText(file);
                               d->findChild<QCheckBox *>("CheckBox1")->setChecked(false);
                               button(d, "Button1")->click();
                           }));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
        QStringList groups;
        for (const QString &l : lines)
            if (l.contains("bgcolor=\"#EAEAEA\""))
                groups << l.section("<strong>", 1).section("</strong>", 0, 0);
        // In order of entry: a day entered again after another starts its row again.
        QCOMPARE(groups, QStringList({"2024.06.14", "2024.06.15", "2024.06.16", "2024.06.15"}));
        QVERIFY(lines.contains("<p><strong><font face=\"Verdana\" size=\"1\">2024.06.14 - 2024.06.16</font></strong></p>"));
        const int totals = int(lines.lastIndexOf("  <tr>"));
        QStringList sums;
        for (int i = totals + 1; i < totals + 10; ++i)
            sums << lines[i].section("<strong>", 1).section("</strong>", 0, 0).remove("<p align=\"right\">");
        QCOMPARE(sums, QStringList({"", "", "", "", "1 238,75", "2,00", "1,50", "0,00", "0,00"}));
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

QTEST_MAIN(TestNapiFogas)
#include "tst_napifogas.moc"
