// A member's payments: the expiry a payment type gives, a new payment filled
// from the chosen type, the type button of the dialog, input the dialog
// refuses, the list of one member, deleting, and printing from the window.
#include "foundation/Beall.h"
#include "foundation/Formats.h"
#include "output/Kimenet.h"
#include "payments/Befizet.h"
#include "payments/Idoszak.h"
#include "payments/TorzsFiztip.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Evaluated once when the program starts, so every test shares the same today.
const QDate Ma = QDate::currentDate();

QString iso(const QVariant &v)
{
    // Null dates become "null" so stored rows with empty dates can be compared as plain strings.
    return v.isNull() ? QStringLiteral("null") : v.toDate().toString(Qt::ISODate);
}

// The stored payments of a member: "fiztip|datum|lejarat|osszeg" in key order.
QStringList fizetesek(int ugyfel)
{
    // Reads the member's payments through a filtered DataSet; a null amount is written as "null"
    // too, so a cleared amount is visible in the comparisons.
    DataSet t;
    t.setTable("ugyfel_fiz");
    t.setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
    t.open();
    QStringList out;
    for (int r = 0; r < t.recordCount(); ++r)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(t.valueAt(r, "fiztip").toString(), iso(t.valueAt(r, "datum")),
                        iso(t.valueAt(r, "lejarat")),
                        t.valueAt(r, "osszeg").isNull() ? QStringLiteral("null")
                                                        : t.valueAt(r, "osszeg").toString());
    return out;
}

void fizet(int ugyfel, int fiztip, const QDate &datum, const QDate &lejarat, int osszeg)
{
    // Inserts directly into the table, bypassing the window, to set up rows the tests then edit or
    // list.
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (?, ?, ?, ?, ?)",
             {ugyfel, fiztip, datum, lejarat, osszeg});
}

template <class W = QLineEdit> W *mezo(QWidget *d, const char *name)
{
    // A missing widget aborts the whole run with qFatal instead of returning null, so a renamed
    // field fails at once rather than crashing later.
    auto *w = d->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Closes the type chooser on the type fiztip with OK.
void tipusValaszt(QDialog *d, int fiztip)
{
    // The dialog must be the type list opened in accept mode; locate moves its current row onto
    // fiztip and aElfogad accepts it. A failing QVERIFY here returns only from this helper, while
    // the test is still marked failed.
    auto *w = qobject_cast<Tfrm_TorzsFiztip *>(d);
    QVERIFY(w);
    QVERIFY(w->acceptMode());
    QVERIFY(w->Tbl()->locate("fiztip", fiztip));
    w->aElfogad()->trigger();
}

// Focus and select-all make the typed text replace the field's content; an empty text is entered
// as a Delete keypress, so the field ends cleared the way a user would clear it.
void gepel(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        typeText(e, text);
}

// The visible entries, adjacent separators shown as one, as menus show them.
QStringList feliratok(const QList<QAction *> &actions)
{
    // Hidden entries are dropped before separators are merged, so separators on both sides of a
    // hidden entry become one. For A, separator, separator, hidden B, separator, C the result is
    // "A", "-", "C". A leading separator is kept, because value(-1) returns an empty string.
    QStringList out;
    for (QAction *a : actions)
        if (a->isVisible() && !(a->isSeparator() && out.value(out.size() - 1) == "-"))
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Shown and active: the window's shortcuts need the activation.
void mutat(QWidget *w)
{
    w->show();
    w->activateWindow();
    // A failure here returns only from this helper, but the test is still marked failed.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class TestBefizet : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        // Settings go back to their defaults, so a change made by one test does not carry into the
        // next.
        Beall() = TBeall();
        // Type 1 is annual with 365 days and 12 000, type 2 one day with 1 500, type 3 has days,
        // amount and the annual flag all empty, and type 4 is 365 days, not annual, with 5 000.
        Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves) VALUES "
                 "(1, 'Tagdíj', 365, 12000, 'I'), (2, 'Napijegy', 1, 1500, 'N'), "
                 "(3, 'Adomány', NULL, NULL, NULL), (4, 'Egy év', 365, 5000, 'N')");
        // Member 3 has no Horgigszam, which the list test expects to show as an empty header.
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Horgigszam) VALUES (1, 'Kiss Péter', 'HU-111'), "
                 "(2, 'Nagy Anna', 'HU-222'), (3, 'Üres Ödön', NULL)");
    }
    void cleanup()
    {
        // The hooks are cleared after each test, so an expected answer or recorded box cannot leak
        // into the next one.
        KimenetHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void expiry_data();
    void expiry();
    void newPaymentFilledFromTheType_data();
    void newPaymentFilledFromTheType();
    void cancelledChooserOrDialogStoresNothing_data();
    void cancelledChooserOrDialogStoresNothing();
    void typeButtonSetsTypeExpiryAndAmount_data();
    void typeButtonSetsTypeExpiryAndAmount();
    void changedDateKeepsTheExpiry();
    void enterWalksToOkPastTheTypeButton();
    void unreadableInputKeepsTheRowInEdit_data();
    void unreadableInputKeepsTheRowInEdit();
    void listsOnlyThisMembersPayments();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void emptyListEditAndDeleteDoNothing();
    void windowCommandsAndColumns();
    void printsThisMembersPaymentsOfThePeriod_data();
    void printsThisMembersPaymentsOfThePeriod();
};

// Annual types end on 31 December of the year of ma, whatever ido and the payment date are; for
// example the 1 January row has ido 30 and still ends on 31 December. Other types add ido days to
// the payment date. 1 March 2023 plus 365 days is 29 February 2024 because of the leap day, while
// 1 March 2024 plus 365 days is 1 March 2025.
void TestBefizet::expiry_data()
{
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<int>("ido");
    QTest::addColumn<bool>("eves");
    QTest::addColumn<QDate>("ma");
    QTest::addColumn<QVariant>("lejarat");
    const QVariant ures;
    QTest::newRow("annual, mid-year")
        << QVariant(QDate(2024, 5, 17)) << 365 << true << QDate(2024, 5, 17) << QVariant(QDate(2024, 12, 31));
    QTest::newRow("annual, 1 January")
        << QVariant(QDate(2025, 1, 1)) << 30 << true << QDate(2025, 1, 1) << QVariant(QDate(2025, 12, 31));
    QTest::newRow("annual, 31 December") << QVariant(QDate(2024, 12, 31)) << 365 << true
                                         << QDate(2024, 12, 31) << QVariant(QDate(2024, 12, 31));
    QTest::newRow("annual: the year of today, not of the payment")
        << QVariant(QDate(2023, 6, 1)) << 365 << true << QDate(2024, 2, 2) << QVariant(QDate(2024, 12, 31));
    QTest::newRow("annual, no date") << ures << 365 << true << QDate(2024, 2, 2)
                                     << QVariant(QDate(2024, 12, 31));
    QTest::newRow("365 days from 1 March 2024")
        << QVariant(QDate(2024, 3, 1)) << 365 << false << QDate(2024, 3, 1) << QVariant(QDate(2025, 3, 1));
    QTest::newRow("365 days from 1 March 2023")
        << QVariant(QDate(2023, 3, 1)) << 365 << false << QDate(2023, 3, 1) << QVariant(QDate(2024, 2, 29));
    QTest::newRow("from the payment date, not today")
        << QVariant(QDate(2024, 1, 10)) << 30 << false << QDate(2024, 6, 1) << QVariant(QDate(2024, 2, 9));
    // With ido 0 the expiry is the payment date itself; with no date and no annual flag it stays
    // null.
    QTest::newRow("empty days: the payment date")
        << QVariant(QDate(2024, 7, 8)) << 0 << false << QDate(2024, 7, 8) << QVariant(QDate(2024, 7, 8));
    QTest::newRow("no date, not annual: empty") << ures << 365 << false << QDate(2024, 7, 8) << ures;
}

void TestBefizet::expiry()
{
    QFETCH(QVariant, datum);
    QFETCH(int, ido);
    QFETCH(bool, eves);
    QFETCH(QDate, ma);
    QFETCH(QVariant, lejarat);
    // Compared as ISO strings, so null matches null and a failure prints readable dates.
    QCOMPARE(iso(FizLejarat(datum, ido, eves, ma)), iso(lejarat));
}

void TestBefizet::newPaymentFilledFromTheType_data()
{
    QTest::addColumn<int>("fiztip");
    QTest::addColumn<QString>("tipusNev");
    QTest::addColumn<QDate>("lejarat");
    QTest::addColumn<QString>("osszeg");
    // Amounts are written with a space as thousands separator, as the dialog shows them; the
    // spaces are removed before comparing.
    QTest::newRow("annual") << 1 << "Tagdíj" << QDate(Ma.year(), 12, 31) << "12 000";
    QTest::newRow("one day") << 2 << "Napijegy" << Ma.addDays(1) << "1 500";
    QTest::newRow("empty days and amount") << 3 << "Adomány" << Ma << "0";
}

// Ins, the type chosen, the dialog shows what the type gave, OK stores it.
void TestBefizet::newPaymentFilledFromTheType()
{
    QFETCH(int, fiztip);
    QFETCH(QString, tipusNev);
    QFETCH(QDate, lejarat);
    QFETCH(QString, osszeg);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    QStringList seen;
    // driveModals returns the number of dialogs it handled. That must be 2: the type chooser
    // opened by Insert, then the edit dialog.
    const int dialogs =
        driveModals([&] { QTest::keyClick(w.grid(), Qt::Key_Insert); },
                    [&](QDialog *d) {
                        if (qobject_cast<Tfrm_TorzsFiztip *>(d)) {
                            seen << "chooser";
                            tipusValaszt(d, fiztip);
                            return;
                        }
                        seen << d->objectName();
                        QCOMPARE(d->windowTitle(), QStringLiteral("Befizetés"));
                        QCOMPARE(mezo(d, "DBEdit4")->text(), QStringLiteral("Kiss Péter"));
                        QCOMPARE(mezo(d, "DBEdit5")->text(), tipusNev);
                        QCOMPARE(mezo(d, "DBEdit1")->text(), Ma.toString("yyyy. MM. dd."));
                        QCOMPARE(mezo(d, "DBEdit2")->text(), lejarat.toString("yyyy. MM. dd."));
                        // QString::remove changes osszeg itself, so the stored-row check below
                        // already gets the bare digits.
                        QCOMPARE(mezo(d, "DBEdit3")->text().remove(' '), osszeg.remove(' '));
                        // While the dialog is open the new row is still being inserted, and
                        // nothing has been stored yet.
                        QCOMPARE(w.Tbl()->state(), DataSet::State::Insert);
                        mezo<QPushButton>(d, "btnOK")->click();
                    });
    QCOMPARE(dialogs, 2);
    QCOMPARE(seen, QStringList({"chooser", "frm_Befizet_Szerkeszt"}));
    QCOMPARE(fizetesek(1), QStringList{QStringLiteral("%1|%2|%3|%4")
                                           .arg(fiztip)
                                           .arg(Ma.toString(Qt::ISODate), lejarat.toString(Qt::ISODate),
                                                osszeg.remove(' '))});
    QCOMPARE(w.Tbl()->state(), DataSet::State::Browse);
    // The panel's first number follows the row count, here the single new payment.
    QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("1: 1"));
    QCOMPARE(w.grid()->model()->index(0, 0).data().toString(), tipusNev);
}

void TestBefizet::cancelledChooserOrDialogStoresNothing_data()
{
    QTest::addColumn<bool>("chooserCancelled");
    QTest::newRow("chooser cancelled") << true;
    QTest::newRow("dialog cancelled") << false;
}

void TestBefizet::cancelledChooserOrDialogStoresNothing()
{
    QFETCH(bool, chooserCancelled);
    fizet(1, 2, QDate(2024, 1, 5), QDate(2024, 1, 6), 1500);
    const QStringList before = fizetesek(1);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    QStringList seen;
    driveModals([&] { w.aUj()->trigger(); },
                [&](QDialog *d) {
                    const bool chooser = qobject_cast<Tfrm_TorzsFiztip *>(d);
                    seen << (chooser ? "chooser" : "dialog");
                    // Escape on the chooser's grid cancels it, and then no edit dialog follows.
                    if (chooser && !chooserCancelled)
                        tipusValaszt(d, 1);
                    else if (chooser)
                        QTest::keyClick(qobject_cast<ListWindow *>(d)->grid(), Qt::Key_Escape);
                    else
                        mezo<QPushButton>(d, "btnMegsem")->click();
                });
    // A cancelled chooser means the edit dialog never opens at all.
    QCOMPARE(seen, chooserCancelled ? QStringList{"chooser"} : QStringList({"chooser", "dialog"}));
    QCOMPARE(fizetesek(1), before);
    QCOMPARE(w.Tbl()->state(), DataSet::State::Browse);
    // Only the payment stored before the test remains, so neither cancel path leaves a
    // half-inserted row behind.
    QCOMPARE(w.Tbl()->recordCount(), 1);
}

void TestBefizet::typeButtonSetsTypeExpiryAndAmount_data()
{
    QTest::addColumn<QString>("datum"); // typed before the button; empty clears it
    QTest::addColumn<int>("fiztip");
    QTest::addColumn<QString>("lejarat");
    // The date typed before the button counts: 1 March 2024 with type 4 (365 days) gives 1 March
    // 2025.
    QTest::newRow("other date, 365 days") << "2024. 03. 01." << 4 << "2025-03-01";
    // A cleared date with a non-annual type gives no expiry; with the annual type it gives 31
    // December of this year.
    QTest::newRow("date cleared, 365 days") << "" << 4 << "null";
    QTest::newRow("date cleared, annual") << "" << 1 << QDate(Ma.year(), 12, 31).toString(Qt::ISODate);
    QTest::newRow("leap year, 365 days") << "2023. 03. 01." << 4 << "2024-02-29";
}

// The button takes the row's type as the chooser's start, and the chosen type
// replaces the type, the expiry (from the row's date) and the typed amount.
void TestBefizet::typeButtonSetsTypeExpiryAndAmount()
{
    QFETCH(QString, datum);
    QFETCH(int, fiztip);
    QFETCH(QString, lejarat);
    fizet(1, 2, QDate(2024, 1, 5), QDate(2024, 1, 6), 1500);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    int startedOn = -1;
    QVERIFY(driveModal(
        [&] { QTest::keyClick(w.grid(), Qt::Key_F2); },
        [&](QDialog *d) {
            // The typed 777 is replaced by the chosen type's amount, which is what gets stored.
            gepel(mezo(d, "DBEdit3"), "777");
            gepel(mezo(d, "DBEdit1"), datum);
            auto *gomb = mezo<QPushButton>(d, "BitBtn1");
            QVERIFY(driveModal([&] { gomb->click(); },
                               [&](QDialog *c) {
                                   auto *lista = qobject_cast<Tfrm_TorzsFiztip *>(c);
                                   startedOn = lista->Tbl()->value("fiztip").toInt();
                                   tipusValaszt(c, fiztip);
                               }));
            // After the chooser closes, focus goes back to the date field.
            QCOMPARE(d->focusWidget(), mezo(d, "DBEdit1"));
            QCOMPARE(mezo(d, "DBEdit5")->text(),
                     Db::scalar("SELECT fiztip_nev FROM fiztip WHERE fiztip = ?", {fiztip}).toString());
            mezo<QPushButton>(d, "btnOK")->click();
        }));
    // The chooser opened on type 2, the type the edited row already had.
    QCOMPARE(startedOn, 2);
    const QString osszeg = Db::scalar("SELECT osszeg FROM fiztip WHERE fiztip = ?", {fiztip}).toString();
    // The stored date is the typed text read the way the dialog reads it; a cleared date is stored
    // as null.
    const QString stored = datum.isEmpty() ? "null" : Formats::parseDate(datum).toString(Qt::ISODate);
    QCOMPARE(fizetesek(1),
             QStringList{QStringLiteral("%1|%2|%3|%4").arg(fiztip).arg(stored, lejarat, osszeg)});
}

// Only choosing a type computes the expiry: a date typed afterwards, or
// a chooser cancelled, leaves it as it was.
void TestBefizet::changedDateKeepsTheExpiry()
{
    // The stored expiry 2024-01-06 must survive both the rejected chooser and the date typed
    // afterwards.
    fizet(1, 2, QDate(2024, 1, 5), QDate(2024, 1, 6), 1500);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                       [&](QDialog *d) {
                           QVERIFY(driveModal([&] { mezo<QPushButton>(d, "BitBtn1")->click(); },
                                              [&](QDialog *c) { c->reject(); }));
                           gepel(mezo(d, "DBEdit1"), "2024. 02. 10.");
                           mezo<QPushButton>(d, "btnOK")->click();
                       }));
    QCOMPARE(fizetesek(1), QStringList{"2|2024-02-10|2024-01-06|1500"});
}

// Enter from the date walks expiry, amount and the type button to OK and then
// stores the row; the type button passes Enter on instead of reopening the
// chooser, which Space still opens.
void TestBefizet::enterWalksToOkPastTheTypeButton()
{
    fizet(1, 2, QDate(2024, 1, 5), QDate(2024, 1, 6), 1500);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    int choosers = -1;
    QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                       [&](QDialog *d) {
                           // The edit dialog opens with focus on the date field.
                           QCOMPARE(QApplication::focusWidget(), mezo(d, "DBEdit1"));
                           gepel(mezo(d, "DBEdit3"), "1800");
                           mezo(d, "DBEdit1")->setFocus();
                           const QStringList walk{"DBEdit2", "DBEdit3", "BitBtn1", "btnOK"};
                           // Each Return moves focus one field on and opens no chooser, including
                           // the Return pressed on the type button.
                           for (const QString &next : walk) {
                               choosers = driveModals(
                                   [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
                                   [](QDialog *c) { c->reject(); });
                               QCOMPARE(choosers, 0);
                               QCOMPARE(QApplication::focusWidget()->objectName(), next);
                           }
                           // Space on the type button opens the chooser exactly once.
                           QCOMPARE(driveModals([&] { QTest::keyClick(mezo<QPushButton>(d, "BitBtn1"), Qt::Key_Space); },
                                                [](QDialog *c) { c->reject(); }),
                                    1);
                           // The dialog is made active again after the rejected chooser, so the
                           // final Return reaches it.
                           d->activateWindow();
                           QTRY_VERIFY(d->isActiveWindow());
                           mezo<QPushButton>(d, "btnOK")->setFocus();
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                       }));
    QCOMPARE(choosers, 0);
    // Only the amount typed earlier changed; the date, expiry and type are stored as they were.
    QCOMPARE(fizetesek(1), QStringList{"2|2024-01-05|2024-01-06|1800"});
}

void TestBefizet::unreadableInputKeepsTheRowInEdit_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("stored");
    // Each row gives the field, the text that cannot be read, its correction and the row stored
    // after it. There is no 30 February, so the corrected 29th is stored.
    QTest::newRow("date, no such day") << "DBEdit1"
                                       << "2024. 02. 30."
                                       << "2024. 02. 29."
                                       << "2|2024-02-29|2024-01-06|1500";
    // Correcting to an empty date stores null.
    QTest::newRow("date, letters") << "DBEdit1"
                                   << "tegnap"
                                   << ""
                                   << "2|null|2024-01-06|1500";
    QTest::newRow("expiry, letters") << "DBEdit2"
                                     << "jövő év"
                                     << "2025. 01. 05."
                                     << "2|2024-01-05|2025-01-05|1500";
    // An amount with decimals is refused as well; the correction 13 is stored.
    QTest::newRow("amount with decimals") << "DBEdit3"
                                          << "12,5"
                                          << "13"
                                          << "2|2024-01-05|2024-01-06|13";
    QTest::newRow("amount, letters") << "DBEdit3"
                                     << "sok"
                                     << ""
                                     << "2|2024-01-05|2024-01-06|null";
}

// OK with a value that cannot be read shows a message and keeps the dialog
// over the row being edited; corrected, it is stored.
void TestBefizet::unreadableInputKeepsTheRowInEdit()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, good);
    QFETCH(QString, stored);
    fizet(1, 2, QDate(2024, 1, 5), QDate(2024, 1, 6), 1500);
    const QStringList before = fizetesek(1);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    MessageBoxHook::arm();
    QVERIFY(driveModal([&] { w.aSzerkeszt()->trigger(); },
                       [&](QDialog *d) {
                           auto *e = mezo(d, edit.toLatin1().constData());
                           gepel(e, text);
                           mezo<QPushButton>(d, "btnOK")->click();
                           // The refused OK leaves the dialog open, shows one critical message
                           // naming the typed text, keeps the row in Edit and stores nothing.
                           QVERIFY(d->isVisible());
                           QCOMPARE(MessageBoxHook::shown().size(), 1);
                           QCOMPARE(MessageBoxHook::shown().front().icon, QMessageBox::Critical);
                           QVERIFY(MessageBoxHook::shown().front().text.contains(text));
                           QCOMPARE(w.Tbl()->state(), DataSet::State::Edit);
                           QCOMPARE(fizetesek(1), before);
                           QCOMPARE(e->text(), text); // nothing typed is lost
                           gepel(e, good);
                           mezo<QPushButton>(d, "btnOK")->click();
                       }));
    // Still only one message, so the corrected OK shows none.
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(fizetesek(1), QStringList{stored});
}

// Another member's payment never lists; a payment whose type was deleted lists
// with an empty type; the header names the member.
void TestBefizet::listsOnlyThisMembersPayments()
{
    fizet(1, 1, QDate(2024, 1, 10), QDate(2024, 12, 31), 12000);
    fizet(2, 2, QDate(2024, 1, 11), QDate(2024, 1, 12), 1500);
    // Type 99 does not exist in fiztip, so this payment lists with an empty type.
    fizet(1, 99, QDate(2024, 2, 1), QDate(2024, 3, 1), 700);
    // Member 3 has no payments and no Horgigszam, so it expects an empty grid and an empty header
    // label.
    for (const auto &[ugyfel, nev, ig, rows] :
         {std::tuple{
              1, "Kiss Péter", "HU-111",
              QStringList{"Tagdíj|2024. 01. 10.|2024. 12. 31.|12 000", "|2024. 02. 01.|2024. 03. 01.|700"}},
          {2, "Nagy Anna", "HU-222", QStringList{"Napijegy|2024. 01. 11.|2024. 01. 12.|1 500"}},
          {3, "Üres Ödön", "", QStringList{}}}) {
        Tfrm_Befizet w(ugyfel, nev, ig);
        w.Tbl()->open();
        mutat(&w);
        QAbstractItemModel *m = w.grid()->model();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            shown << cells.join('|');
        }
        QCOMPARE(shown, rows);
        QCOMPARE(w.findChild<QLabel *>("DBText1")->text(), QString::fromUtf8(nev));
        QCOMPARE(w.findChild<QLabel *>("DBText2")->text(), QString::fromUtf8(ig));
        // The panel stays empty with no rows; otherwise its first number is the row count.
        QCOMPARE(w.statusPanel(0)->text(),
                 rows.isEmpty() ? QString() : QStringLiteral("%1: 1").arg(rows.size()));
    }
}

void TestBefizet::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestBefizet::deleteAsksFirst()
{
    QFETCH(bool, yes);
    fizet(1, 1, QDate(2024, 1, 10), QDate(2024, 12, 31), 12000);
    fizet(1, 2, QDate(2024, 1, 11), QDate(2024, 1, 12), 1500);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    // The last row is the type 2 payment, so answering Yes must leave only the type 1 row.
    w.Tbl()->last();
    MessageBoxHook::expect(yes ? QMessageBox::Yes : QMessageBox::No);
    // Ctrl+Delete is aTorol's shortcut, as the command test below checks.
    QTest::keyClick(w.grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown().front().text, QStringLiteral("Valóban töröljem a sort?"));
    QCOMPARE(MessageBoxHook::shown().front().caption, QStringLiteral("Megerősítés"));
    QCOMPARE(fizetesek(1),
             yes ? QStringList{"1|2024-01-10|2024-12-31|12000"}
                 : QStringList({"1|2024-01-10|2024-12-31|12000", "2|2024-01-11|2024-01-12|1500"}));
}

void TestBefizet::emptyListEditAndDeleteDoNothing()
{
    fizet(2, 2, QDate(2024, 1, 11), QDate(2024, 1, 12), 1500);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    MessageBoxHook::arm();
    // Member 1 has no payments of its own: F2 and a double click open no dialog, and Ctrl+Delete
    // asks nothing.
    QCOMPARE(driveModals([&] { QTest::keyClick(w.grid(), Qt::Key_F2); }, [](QDialog *) {}), 0);
    QCOMPARE(driveModals([&] { doubleClickCell(w.grid(), 0); }, [](QDialog *) {}), 0);
    QTest::keyClick(w.grid(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(MessageBoxHook::shown().isEmpty());
    QCOMPARE(w.Tbl()->state(), DataSet::State::Browse);
    // The other member's payment is still the only row in the table.
    QCOMPARE(Db::scalar("SELECT count(*) FROM ugyfel_fiz").toInt(), 1);
}

void TestBefizet::windowCommandsAndColumns()
{
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Befizetések"));
    // The toolbar lacks "Lista fizetési jogcímenként", which only the context menu shows.
    QCOMPARE(feliratok(w.toolBar()->actions()),
             QStringList({"Új befizetés", "Szerkesztés", "Töröl", "-", "Befizetések", "-", "Bezár"}));
    QCOMPARE(feliratok(w.contextMenu()->actions()),
             QStringList({"Új befizetés", "Szerkesztés", "Töröl", "-", "Befizetések",
                          "Lista fizetési jogcímenként", "-", "Bezár"}));
    QCOMPARE(w.toolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const struct {
        QAction *a;
        const char *hint;
        QKeySequence key;
    } parancsok[] = {
        {w.aUj(), "Új befizetés", QKeySequence(Qt::Key_Insert)},
        {w.aSzerkeszt(), "Szerkesztés", QKeySequence(Qt::Key_F2)},
        {w.aTorol(), "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {w.aNyomtat(), "Lista név szerint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {w.aNyomJogcim(), "Lista fizetési jogcímenként", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {w.aBezar(), "Bezár", QKeySequence(Qt::Key_Escape)}};
    for (const auto &p : parancsok) {
        QCOMPARE(p.a->toolTip(), QString::fromUtf8(p.hint));
        QCOMPARE(p.a->shortcut(), p.key);
    }
    QStringList titles;
    for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
        titles << w.grid()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"jogcím", "dátum", "lejárat", "összeg"}));
    // The grid width minus 44 is split 40/20/20/20. For a 500-pixel grid, 456 is left:
    // qRound(182.4)=182 for the type, qRound(91.2)=91 for each other column.
    for (int width : {559, 700, 613}) {
        w.resize(width, 453);
        // QTRY_COMPARE waits until the resize has actually been applied.
        QTRY_COMPARE(w.width(), width);
        const int free = w.grid()->width() - 44;
        QCOMPARE(w.grid()->columnWidth(0), qRound(free * 0.4));
        for (int c = 1; c < 4; ++c)
            QCOMPARE(w.grid()->columnWidth(c), qRound(free * 0.2));
    }
}

void TestBefizet::printsThisMembersPaymentsOfThePeriod_data()
{
    QTest::addColumn<bool>("jogcimenkent");
    QTest::newRow("Ctrl+P: by name") << false;
    QTest::newRow("Ctrl+Shift+P: by type") << true;
}

// The period dialog proposes one month back to today; the report gets this
// member's payments of the accepted period only.
void TestBefizet::printsThisMembersPaymentsOfThePeriod()
{
    QFETCH(bool, jogcimenkent);
    // Member 1 has payments 3, 2 and 40 days back, and member 2 has one 3 days back. The report
    // must show only 12 000 and 1 500, leaving out the 333 and the 4 444.
    fizet(1, 1, Ma.addDays(-3), Ma, 12000);
    fizet(1, 2, Ma.addDays(-2), Ma, 1500);
    fizet(1, 2, Ma.addDays(-40), Ma, 333);
    fizet(2, 1, Ma.addDays(-3), Ma, 4444);
    Tfrm_Befizet w(1, "Kiss Péter", "HU-111");
    w.Tbl()->open();
    mutat(&w);
    // Expects the output choice to be asked exactly once, as the asked() check after the dialog
    // confirms.
    KimenetHook::expect(0);
    CapturedReports out;
    QDate also, felso;
    QVERIFY(driveModal(
        [&] {
            QTest::keyClick(w.grid(), Qt::Key_P,
                            jogcimenkent ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        },
        [&](QDialog *d) {
            auto *idoszak = qobject_cast<Tfrm_Idoszak *>(d);
            QVERIFY(idoszak);
            also = idoszak->also()->date();
            felso = idoszak->felso()->date();
            // Button1 accepts the proposed period unchanged.
            mezo<QPushButton>(d, "Button1")->click();
        }));
    QCOMPARE(also, EgyHonappalKorabban(Ma));
    QCOMPARE(felso, Ma);
    QCOMPARE(KimenetHook::asked(), 1);
    const ReportDocument &doc = out.only();
    QStringList amounts;
    // Bold texts in the detail bands are taken as the amounts; their order differs between the two
    // report kinds.
    for (const ReportPage &p : doc.pages)
        for (const ReportText *t : p.textsOf(ReportBand::Kind::Detail))
            if (t->bold)
                amounts << t->text;
    QCOMPARE(amounts, jogcimenkent ? QStringList({"1 500", "12 000"}) : QStringList({"12 000", "1 500"}));
    // The first page's heading names which kind of list was printed.
    QVERIFY(doc.pages.front().find(jogcimenkent ? "Jogcímenként" : "névsorban"));
}

QTEST_MAIN(TestBefizet)
#include "tst_befizet.moc"
