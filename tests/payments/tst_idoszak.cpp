// The period dialog: its four quick choices on any day (month ends, leap years,
// weeks across a year end), the one-month-back preset, and the dialog driven by
// keys and clicks: Enter order, OK and cancel, caption, focus colour, position.
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "payments/Idoszak.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using Valasztas = Idokoz (*)(const QDate &);
// Registers the function-pointer type with Qt's meta-type system, which
// QTest::addColumn<Valasztas> and QFETCH need so a data row can carry one of the four quick-choice
// functions.
Q_DECLARE_METATYPE(Valasztas)

namespace {

// The focused control by name; a date picker's inner edit counts as the picker.
QString fokusz()
{
    // QApplication::focusWidget() is null when no widget of the application has focus, and the
    // name is then an empty string.
    QWidget *w = QApplication::focusWidget();
    // A QDateEdit is a QAbstractSpinBox whose keyboard focus sits on an inner line edit, so the
    // parent is named instead; with focus in the from picker the tests expect "eAlso", not the
    // inner edit's name.
    if (w && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

} // namespace

// Each test slot starts from a fresh TestDataFolder and default settings made in init(), and
// drives the dialog either directly or through IdoszakMegad via megad().
class tst_Idoszak : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

    // Runs IdoszakMegad over also and felso; act drives the dialog once it is up.
    bool megad(QDate &also, QDate &felso, const std::function<void(Tfrm_Idoszak *)> &act,
               const QString &felirat = {})
    {
        // done proves that act ran: if no dialog came up, or the one that came up was not a
        // Tfrm_Idoszak, the test fails below instead of passing with nothing checked.
        bool done = false, ok = false;
        // The first lambda makes the blocking call and stores its result in ok; the second
        // receives the dialog while it is shown, so act runs inside the modal loop.
        driveModal([&] { ok = IdoszakMegad(also, felso, felirat); },
                   [&](QDialog *d) {
                       auto *dlg = qobject_cast<Tfrm_Idoszak *>(d);
                       // On a failed cast QVERIFY returns from this lambda before act and before
                       // done is set, so the qFail below also reports it.
                       QVERIFY(dlg);
                       act(dlg);
                       done = true;
                   });
        if (!done)
            QTest::qFail("the dialog was never driven", __FILE__, __LINE__);
        return ok;
    }

    // Looks the button up by object name among all descendants; an unknown name gives null.
    static QPushButton *gomb(Tfrm_Idoszak *dlg, const char *name)
    {
        return dlg->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    // Resetting Beall() to a default TBeall each time keeps a setting changed by one test, such as
    // Betumeret in positionAndFont, out of the next.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
    }
    void cleanup() { m_folder.reset(); }

    // Each row pairs a quick-choice function and a today date with the expected from and to dates;
    // weeks run Monday to Sunday, so Friday 2021-01-01 gives 2020-12-28 to 2021-01-03, across the
    // year end.
    void quickChoices_data()
    {
        QTest::addColumn<Valasztas>("valasztas");
        QTest::addColumn<QDate>("ma");
        QTest::addColumn<QDate>("also");
        QTest::addColumn<QDate>("felso");
        // Copying the functions into Valasztas locals gives the stream operator the registered
        // pointer type; a bare function name would not be that type.
        const Valasztas het = EzAHet, honap = EzAHonap, mult = MultHonap, iden = Iden;
        QTest::newRow("week of a Monday, across the year end")
            << het << QDate(2024, 12, 30) << QDate(2024, 12, 30) << QDate(2025, 1, 5);
        QTest::newRow("week of a Friday 1 January")
            << het << QDate(2021, 1, 1) << QDate(2020, 12, 28) << QDate(2021, 1, 3);
        QTest::newRow("week of a Sunday ends that day")
            << het << QDate(2026, 3, 15) << QDate(2026, 3, 9) << QDate(2026, 3, 15);
        QTest::newRow("week of Thursday 31 December 2026")
            << het << QDate(2026, 12, 31) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("week of Friday 1 January 2027")
            << het << QDate(2027, 1, 1) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("week over 29 February")
            << het << QDate(2024, 2, 29) << QDate(2024, 2, 26) << QDate(2024, 3, 3);
        QTest::newRow("month, leap February")
            << honap << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("month, common February")
            << honap << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 below is
        // divisible by 400 and has 29.
        QTest::newRow("month, February of 1900")
            << honap << QDate(1900, 2, 1) << QDate(1900, 2, 1) << QDate(1900, 2, 28);
        QTest::newRow("month, February of 2000")
            << honap << QDate(2000, 2, 1) << QDate(2000, 2, 1) << QDate(2000, 2, 29);
        QTest::newRow("month of 30 days, on its last day")
            << honap << QDate(2026, 4, 30) << QDate(2026, 4, 1) << QDate(2026, 4, 30);
        QTest::newRow("month, December")
            << honap << QDate(2026, 12, 31) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("last month from 15 March, leap year")
            << mult << QDate(2024, 3, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month from 31 March, common year")
            << mult << QDate(2023, 3, 31) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("last month from January")
            << mult << QDate(2024, 1, 15) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("last month from 31 May")
            << mult << QDate(2026, 5, 31) << QDate(2026, 4, 1) << QDate(2026, 4, 30);
        QTest::newRow("last month from 1 August")
            << mult << QDate(2026, 8, 1) << QDate(2026, 7, 1) << QDate(2026, 7, 31);
        QTest::newRow("year, on 1 January")
            << iden << QDate(2027, 1, 1) << QDate(2027, 1, 1) << QDate(2027, 12, 31);
        QTest::newRow("year, on 31 December of a leap year")
            << iden << QDate(2024, 12, 31) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }
    void quickChoices()
    {
        QFETCH(Valasztas, valasztas);
        QFETCH(QDate, ma);
        QFETCH(QDate, also);
        QFETCH(QDate, felso);
        const Idokoz k = valasztas(ma);
        QCOMPARE(k.also, also);
        QCOMPARE(k.felso, felso);
    }

    void everyWeekRunsMondayToSundayAroundToday()
    {
        // Every day of three years, leap year and two year ends included.
        for (QDate ma(2023, 12, 1); ma <= QDate(2026, 1, 31); ma = ma.addDays(1)) {
            const Idokoz k = EzAHet(ma);
            // Qt numbers Monday as 1, and six days on from the Monday is the Sunday, so each week
            // is seven days that include the day; for 2025-01-01 that is 2024-12-30 to 2025-01-05.
            QCOMPARE(k.also.dayOfWeek(), 1);
            QCOMPARE(k.also.daysTo(k.felso), 6);
            QVERIFY2(k.also <= ma && ma <= k.felso, qPrintable(ma.toString(Qt::ISODate)));
            // The Monday must fall in the same HetSzam week as the day, also when that Monday lies
            // in the previous year.
            QCOMPARE(HetSzam(k.also), HetSzam(ma));
        }
    }

    // Each row goes back one month, keeping the day where it exists and otherwise taking the
    // earlier month's last day: 31 March 2024 gives 29 February, 30 March 2026 gives 28 February.
    void oneMonthBack_data()
    {
        QTest::addColumn<QDate>("nap");
        QTest::addColumn<QDate>("korabban");
        QTest::newRow("31 March, leap year") << QDate(2024, 3, 31) << QDate(2024, 2, 29);
        QTest::newRow("31 March, common year") << QDate(2023, 3, 31) << QDate(2023, 2, 28);
        QTest::newRow("30 March, common year") << QDate(2026, 3, 30) << QDate(2026, 2, 28);
        QTest::newRow("29 March, leap year") << QDate(2028, 3, 29) << QDate(2028, 2, 29);
        QTest::newRow("31 May") << QDate(2026, 5, 31) << QDate(2026, 4, 30);
        QTest::newRow("1 January") << QDate(2027, 1, 1) << QDate(2026, 12, 1);
        QTest::newRow("31 January") << QDate(2027, 1, 31) << QDate(2026, 12, 31);
        QTest::newRow("15 July") << QDate(2026, 7, 15) << QDate(2026, 6, 15);
        QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2024, 1, 29);
    }
    void oneMonthBack()
    {
        QFETCH(QDate, nap);
        QFETCH(QDate, korabban);
        QCOMPARE(EgyHonappalKorabban(nap), korabban);
    }

    void layoutOfTheDialog()
    {
        // Built directly, without IdoszakMegad, so geometry, texts and the date format can be read
        // without a modal loop.
        Tfrm_Idoszak dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Időszak megadása"));
        QCOMPARE(dlg.size(), QSize(258, 321));
        QCOMPARE(dlg.also()->width(), 205);
        QCOMPARE(dlg.felso()->width(), 205);
        QVERIFY(dlg.also()->calendarPopup());
        QVERIFY(dlg.felso()->y() > dlg.also()->y());
        QStringList gombok;
        // Starting at -1 lets the first button sit at y 0; each next button must lie strictly
        // lower.
        int y = -1;
        for (const char *name : {"Button3", "Button4", "Button5", "Button6", "Button7"}) {
            QPushButton *b = gomb(&dlg, name);
            QVERIFY2(b, name);
            QCOMPARE(b->width(), 205);
            QVERIFY(b->y() > y); // one under the other
            y = b->y();
            gombok << b->text();
        }
        QCOMPARE(gombok, QStringList({"Ez a hét", "Ez a hónap", "Múlt hónap", "Idén", "Tavaly"}));
        QCOMPARE(gomb(&dlg, "Button1")->text(), QStringLiteral("OK"));
        QCOMPARE(gomb(&dlg, "Button2")->text(), QStringLiteral("Mégsem"));
        // The pickers show a date as year, zero-padded month and day, each followed by a dot and
        // separated by spaces.
        dlg.also()->setDate(QDate(2026, 3, 5));
        QCOMPARE(dlg.also()->text(), QStringLiteral("2026. 03. 05."));
    }

    void quickChoiceSetsBothPickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("also");
        QTest::addColumn<QDate>("felso");
        QTest::newRow("Ez a hét") << "Button3" << QDate(2024, 2, 26) << QDate(2024, 3, 3);
        QTest::newRow("Ez a hónap") << "Button4" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("Múlt hónap") << "Button5" << QDate(2024, 1, 1) << QDate(2024, 1, 31);
        QTest::newRow("Idén") << "Button6" << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        QTest::newRow("Tavaly") << "Button7" << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    }
    void quickChoiceSetsBothPickers()
    {
        QFETCH(QString, button);
        QFETCH(QDate, also);
        QFETCH(QDate, felso);
        // The starting dates lie outside every expected range, so matching dates after OK prove
        // that the quick choice set both pickers and OK passed them back.
        QDate a(2020, 5, 5), f(2020, 6, 6);
        bool openAfterClick = false;
        const bool ok = megad(a, f, [&](Tfrm_Idoszak *dlg) {
            // Pins today to 29 February 2024, so the week is 26 February to 3 March and the month
            // ends on the 29th.
            dlg->setMa(QDate(2024, 2, 29));
            QTest::mouseClick(gomb(dlg, qPrintable(button)), Qt::LeftButton);
            // Recorded for a check after the call: a quick choice must fill the pickers without
            // closing the dialog.
            openAfterClick = dlg->isVisible();
            QCOMPARE(dlg->also()->date(), also);
            QCOMPARE(dlg->felso()->date(), felso);
            QTest::mouseClick(gomb(dlg, "Button1"), Qt::LeftButton);
        });
        QVERIFY(openAfterClick);
        QVERIFY(ok);
        QCOMPARE(a, also);
        QCOMPARE(f, felso);
    }

    void quickChoiceCountsFromTheCurrentDate()
    {
        Tfrm_Idoszak dlg;
        // The date is read again after the click, so a run that crosses midnight is skipped
        // instead of comparing against the wrong month.
        const QDate ma = QDate::currentDate();
        QTest::mouseClick(gomb(&dlg, "Button4"), Qt::LeftButton);
        if (QDate::currentDate() != ma)
            QSKIP("midnight passed during the test");
        QCOMPARE(dlg.also()->date(), EzAHonap(ma).also);
        QCOMPARE(dlg.felso()->date(), EzAHonap(ma).felso);
    }

    void cancelLeavesTheDates_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Mégsem") << "Mégsem";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close";
    }
    void cancelLeavesTheDates()
    {
        QFETCH(QString, how);
        // The Idén click changes the from picker first, so unchanged a and f prove that every
        // cancel path discards what the pickers hold.
        const QDate a0(2026, 2, 28), f0(2026, 3, 31);
        QDate a = a0, f = f0;
        const bool ok = megad(a, f, [&](Tfrm_Idoszak *dlg) {
            dlg->setMa(QDate(2024, 7, 10));
            QTest::mouseClick(gomb(dlg, "Button6"), Qt::LeftButton);
            QCOMPARE(dlg->also()->date(), QDate(2024, 1, 1));
            if (how == "Mégsem")
                QTest::mouseClick(gomb(dlg, "Button2"), Qt::LeftButton);
            else if (how == "Esc")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                dlg->close();
        });
        QVERIFY(!ok);
        QCOMPARE(a, a0);
        QCOMPARE(f, f0);
    }

    // A from date after the to date is still returned: 2027-03-15 against 2026-01-31 comes back as
    // typed, with ok true.
    void okReturnsTheTypedDatesUnchecked()
    {
        QDate a(2026, 1, 1), f(2026, 1, 31);
        QString caption;
        const bool ok = megad(a, f, [&](Tfrm_Idoszak *dlg) {
            caption = dlg->windowTitle();
            QCOMPARE(dlg->also()->date(), QDate(2026, 1, 1)); // preset from the caller
            QCOMPARE(dlg->felso()->date(), QDate(2026, 1, 31));
            QCOMPARE(fokusz(), QStringLiteral("eAlso"));
            dlg->also()->setDate(QDate(2027, 3, 15)); // after the to day
            // Return on a picker moves focus to the next control instead of pressing the default
            // button, so only the third Return accepts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(fokusz(), QStringLiteral("eFelso"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(fokusz(), QStringLiteral("Button1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter presses OK
        });
        QVERIFY(ok);
        QCOMPARE(caption, QStringLiteral("Időszak megadása"));
        QCOMPARE(a, QDate(2027, 3, 15));
        QCOMPARE(f, QDate(2026, 1, 31));
    }

    void enterOrder()
    {
        QDate a(2026, 1, 1), f(2026, 1, 31);
        QStringList order;
        const bool ok = megad(a, f, [&](Tfrm_Idoszak *dlg) {
            order << fokusz();
            for (int i = 0; i < 8; ++i) {
                // Enter on a button would press it: move on with Tab from there.
                const bool button = qobject_cast<QPushButton *>(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), button ? Qt::Key_Tab : Qt::Key_Return);
                order << fokusz();
            }
            // Tab from the buttons presses none of them, so no quick choice has changed the from
            // date.
            QCOMPARE(dlg->also()->date(), QDate(2026, 1, 1)); // nothing pressed on the way
            dlg->reject();
        });
        QVERIFY(!ok);
        // Return steps eAlso to eFelso to Button1, and Tab then walks the buttons in their
        // numbered order.
        QCOMPARE(order, QStringList({"eAlso", "eFelso", "Button1", "Button2", "Button3", "Button4", "Button5",
                                     "Button6", "Button7"}));
    }

    void enterOnAQuickChoiceKeepsTheDialogOpen()
    {
        QDate a(2026, 1, 1), f(2026, 1, 31);
        const bool ok = megad(a, f, [&](Tfrm_Idoszak *dlg) {
            // 31 December 2026 is a Thursday, so its week runs 28 December 2026 to 3 January 2027.
            dlg->setMa(QDate(2026, 12, 31));
            gomb(dlg, "Button3")->setFocus();
            // Return on a focused quick-choice button runs its choice like a click; the dialog
            // stays open and only OK then returns the dates.
            QTest::keyClick(gomb(dlg, "Button3"), Qt::Key_Return);
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->also()->date(), QDate(2026, 12, 28));
            QCOMPARE(dlg->felso()->date(), QDate(2027, 1, 3));
            QTest::mouseClick(gomb(dlg, "Button1"), Qt::LeftButton);
        });
        QVERIFY(ok);
        QCOMPARE(a, QDate(2026, 12, 28));
        QCOMPARE(f, QDate(2027, 1, 3));
    }

    void captionOverride()
    {
        QDate a(2026, 1, 1), f(2026, 1, 31);
        QString caption;
        // The fourth argument replaces the caption; left empty, as in the other tests, the dialog
        // keeps "Időszak megadása".
        megad(
            a, f,
            [&](Tfrm_Idoszak *dlg) {
                caption = dlg->windowTitle();
                dlg->reject();
            },
            QStringLiteral("Fogások időszaka"));
        QCOMPARE(caption, QStringLiteral("Fogások időszaka"));
    }

    void pickersTurnBlueWhileFocused()
    {
        QDate a(2026, 1, 1), f(2026, 1, 31);
        QColor inAlso, inFelso, alsoAfter, normal;
        megad(a, f, [&](Tfrm_Idoszak *dlg) {
            // Focus starts in the from picker, so the to picker still has its unfocused Base
            // colour here and serves as the reference.
            normal = dlg->felso()->palette().color(QPalette::Base);
            inAlso = dlg->also()->palette().color(QPalette::Base);
            // Return moves focus to the to picker, which must take the same colour while the from
            // picker goes back to the reference.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            inFelso = dlg->felso()->palette().color(QPalette::Base);
            alsoAfter = dlg->also()->palette().color(QPalette::Base);
            dlg->reject();
        });
        QCOMPARE(inAlso, QColor(166, 202, 240));
        QCOMPARE(inFelso, QColor(166, 202, 240));
        QCOMPARE(alsoAfter, normal);
    }

    void positionAndFont()
    {
        {
            IniFile ini(folders().settingsFile);
            ini.setInt("frm_Idoszak", "Left", 123);
            ini.setInt("frm_Idoszak", "Top", 77);
            ini.save();
        }
        Beall().Betumeret = 12;
        QDate a(2026, 1, 1), f(2026, 1, 31);
        QPoint shownAt;
        int pointSize = 0;
        megad(a, f, [&](Tfrm_Idoszak *dlg) {
            shownAt = dlg->geometry().topLeft();
            pointSize = dlg->font().pointSize();
            // Moved just before a reject, so the stored position below shows it is written back
            // even when the dialog is cancelled.
            dlg->setGeometry(QRect(QPoint(150, 90), dlg->size()));
            dlg->reject();
        });
        QCOMPARE(shownAt, QPoint(123, 77));
        QCOMPARE(pointSize, 12);
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.intValue("frm_Idoszak", "Left", 0), 150);
        QCOMPARE(ini.intValue("frm_Idoszak", "Top", 0), 90);
    }
};

// Creates the application object that widgets need and runs every private slot as a test.
QTEST_MAIN(tst_Idoszak)
#include "tst_idoszak.moc"
