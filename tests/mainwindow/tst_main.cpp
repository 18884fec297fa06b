// The member list of the main window: new, edit, delete through the real
// dialogs, search in every order, jump tabs, the type filter, row colours,
// font size, the photo and the command list.
#include "admin/SQL.h"
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "mainwindow/Main.h"
#include "catches/Leadas.h"
#include "foundation/Seged.h"
#include "output/Kimenet.h"
#include "payments/Befizet.h"
#include "payments/Idoszak.h"
#include "payments/TorzsFiztip.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QDateEdit>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QTest>

namespace {

// Runs the query on the default connection and reads its one value as an int; the tests use it
// only for count(*) queries, whose single row holds the number.
int count(const QString &sql)
{
    return Db::scalar(sql).toInt();
}

// Types a member's name into the edit dialog as a user would.
void typeName(QWidget *dialog, const QString &name)
{
    // DBEdit2 is the name field of the member edit dialog; selecting its whole text first makes
    // the typed name replace what the field holds instead of being added to it, which matters in
    // the edit tests where a name is already there.
    auto *edit = dialog->findChild<QLineEdit *>("DBEdit2");
    edit->selectAll();
    typeText(edit, name);
}

} // namespace

// Each test gets a new data folder seeded in init with two types and five members, and a freshly
// started main window; cleanup destroys both, so no test sees another test's rows, settings or
// open dialogs.
class TestMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newMemberStoresPresets();
    void newMemberCancelledStoresNothing();
    void refusedPostShowsTheDialogAgain_data();
    void refusedPostShowsTheDialogAgain();
    void typeRenamedInItsWindowShowsAtOnce();
    void editAndDelete();
    void search_data();
    void search();
    void sortByTitle();
    void jumpTabTriesTheNextLetters();
    void typeFilter();
    void consoleChangesShowWhenItCloses();
    void rowColours();
    void fontSizeStaysWithin8And10_data();
    void fontSizeStaysWithin8And10();
    void photoPlacement_data();
    void photoPlacement();
    void photoChosenIsCopied();
    void photoReplacedNeverLost_data();
    void photoReplacedNeverLost();
    void exportShortcutsFromTheSearchBox();
    void memberListsFollowTheTypeFilter();
    void detailedSearchMovesTheList_data();
    void detailedSearchMovesTheList();
    void notesAndDocumentsOfTheCurrentMember();
    void commands_data();
    void commands();
    void menus();
    void importedMembersShowAtOnce();
    void feeRecordedAndPrintedFromTheList();
    void feeLineOfTheDetailPanel();
    void paymentPrintsAskThePeriod_data();
    void paymentPrintsAskThePeriod();
    void catchCommands_data();
    void catchCommands();
    void catchWindowsOfTheCurrentMember();
    void catchSummariesAskForAPeriod_data();
    void catchSummariesAskForAPeriod();
    void panelShowsLastYearsLog_data();
    void panelShowsLastYearsLog();
    void categoryLineOfTheDetailPanel();
    void statisticsFromThePrintsMenu();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    // Both are rebuilt for every test: the folder in init before the window, and in cleanup the
    // window is destroyed first, while its folder still exists.
    std::unique_ptr<Tfrm_Main> m_main;
    // Panel 0 reads "record count / current record number": with a type filter that leaves two
    // members and the list on the first of them, it shows "2 / 1".
    QString statusText() const { return m_main->statusPanel(0)->text(); }
    // The name of the member the list stands on; the search, jump and detailed-search tests
    // compare it to see where the list moved.
    QString current() const { return m_main->ugyfel()->value("Ugyfel_nev").toString(); }
};

void TestMain::init()
{
    // Seeding below runs on the folder made here, before any window exists.
    m_folder = std::make_unique<TestDataFolder>();
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    // Type 1 carries colour 255 and type 2 carries -1; rowColours expects 255 to come out as the
    // red background (255, 0, 0), since colours are stored in BGR order, and -1 to mean no colour
    // at all.
    Db::exec("INSERT INTO tipus (Tipus, Tipus_nev, szin) VALUES (1, 'Felnőtt', 255), (2, 'Ifjúsági', -1)");
    // Columns in order: key, name, serial, type, licence number, active flag. The values serve the
    // search rows: serials 1, 12 and 120 tell a whole-number match from a prefix, licences 12,
    // 1234 and 1299 share prefixes, one name is all lower case, one starts with an accented
    // letter, and member 5 has no type, licence or active flag.
    const QList<QVariantList> members{
        {1, "Kovács Anna", 1, 1, "1234", "I"},
        {2, "kovács béla", 12, 2, "2345", "I"},
        {3, "Tóth Ede", 120, 1, "1299", "N"},
        {4, "Ábel Ákos", 3, 2, "12", "I"},
        {5, "Varga Vera", 41, QVariant(), QVariant(), QVariant()},
    };
    for (const QVariantList &m : members)
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus, Horgigszam, Aktiv) VALUES (?, ?, "
                 "?, ?, ?, ?)",
                 m);
    // Seeding ends with the default connection closed, before the settings are reset and the
    // window is built and started.
    Db::close();
    // Settings go back to their defaults every time, so values a test writes into Beall, such as
    // Betumeret or AlapVaros, never carry into the next test.
    Beall() = TBeall();
    // Armed before the window starts, so a message box shown during Inditas goes through the hook
    // as well.
    MessageBoxHook::arm();
    m_main = std::make_unique<Tfrm_Main>();
    // A failed start stops the test here, since every test drives this window.
    QVERIFY(m_main->Inditas());
    Beall().TeljesKep = false;
    m_main->show();
    // Key clicks, focus checks and shortcuts need the window on screen; waiting for exposure keeps
    // them from running against a hidden window.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestMain::cleanup()
{
    // The window goes before its data folder; clearing the hooks keeps answers left by one test
    // from serving the next test's dialogs.
    m_main.reset();
    MessageBoxHook::clear();
    FileDialogHook::clear();
    m_folder.reset();
}

// A new member gets the presets: key 6 follows the five seeded keys, the serial is one above the
// highest, 120 + 1 = 121, the city comes from AlapVaros, and the membership and joining dates are
// today.
void TestMain::newMemberStoresPresets()
{
    Beall().AlapVaros = "Szeged"; // the settings dialog changes it during the run
    driveModal([this] { m_main->parancs("aUj")->trigger(); },
               [](QDialog *w) {
                   typeName(w, "Új Tag");
                   // Nobody typed a birth date: the picker is empty, the other two show today.
                   QCOMPARE(w->findChild<QDateEdit *>("Dat_szul")->text().trimmed(), QString());
                   QCOMPARE(w->findChild<QDateEdit *>("Dat_tag")->date(), QDate::currentDate());
                   // Button1 accepts the dialog; its click posts the row that the query below
                   // reads back by name.
                   w->findChild<QPushButton *>("Button1")->click();
               });
    Db::Statement st("SELECT Ugyfel, Sorszam, Cim_varos, Dat_szul, Dat_tag, Dat_belep, Aktiv FROM ugyfel "
                     "WHERE Ugyfel_nev = 'Új Tag'");
    QVERIFY(st.step());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(st.column(0).toInt(), 6);
    QCOMPARE(st.column(1).toInt(), 121); // one above the highest, though lower numbers are free
    QCOMPARE(st.column(2).toString(), QString("Szeged"));
    // No birth date was typed, so the column stays NULL rather than taking today's date like the
    // other two.
    QVERIFY(st.column(3).isNull());
    QCOMPARE(st.column(4).toString(), today);
    QCOMPARE(st.column(5).toString(), today);
    QCOMPARE(st.column(6).toString(), QString("I"));
    QCOMPARE(current(), QString("Új Tag"));
    // After the post the list is back in browse state and stands on the new member.
    QCOMPARE(m_main->ugyfel()->state(), DataSet::State::Browse);
}

void TestMain::newMemberCancelledStoresNothing()
{
    // Button2 cancels: the typed name must not reach the table, so the count stays at the five
    // seeded members and the data set leaves insert mode.
    driveModal([this] { m_main->parancs("aUj")->trigger(); },
               [](QDialog *w) {
                   typeName(w, "Senki");
                   w->findChild<QPushButton *>("Button2")->click();
               });
    QCOMPARE(count("SELECT count(*) FROM ugyfel"), 5);
    QCOMPARE(m_main->ugyfel()->state(), DataSet::State::Browse);
}

void TestMain::refusedPostShowsTheDialogAgain_data()
{
    QTest::addColumn<bool>("cancelled"); // the user gives up in the dialog shown again
    QTest::newRow("then cancelled") << true;
    QTest::newRow("then posted again") << false;
}

// The dialog handler runs once per showing. On the first, the test itself inserts key 6, the key a
// new member gets next, then clicks OK, so the post fails on a duplicate key; the window then
// shows the error and the dialog again with the typed name kept.
void TestMain::refusedPostShowsTheDialogAgain()
{
    QFETCH(bool, cancelled);
    // Another workstation takes the same key while the dialog is open; the
    // dialog comes back with what the user typed and the message shown.
    QString again;
    const int shown = driveModals([this] { m_main->parancs("aUj")->trigger(); },
                                  [&](QDialog *w) {
                                      // True only on the first showing: nothing has been read back
                                      // yet and no error box is recorded.
                                      if (again.isNull() && MessageBoxHook::shown().isEmpty()) {
                                          typeName(w, "Második");
                                          // Written from the test's own default connection while
                                          // the dialog is open, standing for the other workstation
                                          // taking the key.
                                          Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev) VALUES (6, 'Első')");
                                          w->findChild<QPushButton *>("Button1")->click();
                                          return;
                                      }
                                      // Reading the field back proves the second showing keeps
                                      // what was typed rather than opening an empty form.
                                      again = w->findChild<QLineEdit *>("DBEdit2")->text();
                                      if (!cancelled) // the other workstation's member is gone again
                                          Db::exec("DELETE FROM ugyfel WHERE Ugyfel = 6");
                                      // Button2 gives up for good; Button1 posts again, which now
                                      // succeeds because key 6 is free once more.
                                      w->findChild<QPushButton *>(cancelled ? "Button2" : "Button1")->click();
                                  });
    // Exactly two showings in both rows: the refused post and the second try, however it ends.
    QCOMPARE(shown, 2);
    QCOMPARE(again, QString("Második"));
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
    QVERIFY(MessageBoxHook::shown()[0].text.contains("Ismétlődő kulcs"));
    // Only the retried post stores the name; giving up leaves no row of it.
    QCOMPARE(count("SELECT count(*) FROM ugyfel WHERE Ugyfel_nev = 'Második'"), cancelled ? 0 : 1);
    QCOMPARE(m_main->ugyfel()->state(), DataSet::State::Browse);
}

// Renaming type 1 in the "Tagság típusok" window, through its nested edit dialog, must show in the
// detail panel's label and in the current row's joined tipus_nev as soon as that window closes,
// without moving the main list.
void TestMain::typeRenamedInItsWindowShowsAtOnce()
{
    QVERIFY(m_main->UgyfelPozicional(1));
    auto *tipus = m_main->findChild<QLabel *>("lbl_tipus_nev"); // the detail panel's type
    QCOMPARE(tipus->text(), QString("Felnőtt"));
    // "Tagság típusok": Felnőtt edited to "Felnőtt tag" in its edit dialog.
    const bool closed = driveModal([this] { m_main->parancs("aTipus")->trigger(); },
                                   [](QDialog *list) {
                                       auto *w = static_cast<ListWindow *>(list);
                                       // Type 1 is made current so that the edit dialog opens on
                                       // it.
                                       QVERIFY(w->dataSet()->locate("Tipus", 1));
                                       driveModal([w] { w->aSzerkeszt()->trigger(); },
                                                  [](QDialog *edit) {
                                                      auto *name = edit->findChild<QLineEdit *>("DBEdit1");
                                                      name->selectAll();
                                                      typeText(name, "Felnőtt tag");
                                                      edit->findChild<QPushButton *>("btnOK")->click();
                                                  });
                                       // Closing the list window ends the outer driveModal; the
                                       // rename must be visible after that close alone, with no
                                       // other step.
                                       w->aBezar()->trigger();
                                   });
    QVERIFY(closed);
    QCOMPARE(count("SELECT count(*) FROM tipus WHERE Tipus_nev = 'Felnőtt tag'"), 1);
    QCOMPARE(tipus->text(), QString("Felnőtt tag"));
    QCOMPARE(m_main->ugyfel()->valueAt(m_main->ugyfel()->currentRow(), "tipus_nev").toString(),
             QString("Felnőtt tag"));
}

// Member 3 is edited through its dialog and then deleted; the delete asks for confirmation and
// does nothing on No.
void TestMain::editAndDelete()
{
    QVERIFY(m_main->UgyfelPozicional(3));
    driveModal([this] { m_main->parancs("aSzerkeszt")->trigger(); },
               [](QDialog *w) {
                   typeName(w, "Tóth Edit");
                   w->findChild<QPushButton *>("Button1")->click();
               });
    QCOMPARE(Db::scalar("SELECT Ugyfel_nev FROM ugyfel WHERE Ugyfel = 3").toString(), QString("Tóth Edit"));

    // The hook answers the next confirmation box with No, so the first delete must leave all five
    // rows.
    MessageBoxHook::expect(QMessageBox::No);
    m_main->parancs("aTorol")->trigger();
    QCOMPARE(count("SELECT count(*) FROM ugyfel"), 5);
    MessageBoxHook::expect(QMessageBox::Yes);
    m_main->parancs("aTorol")->trigger();
    QCOMPARE(count("SELECT count(*) FROM ugyfel WHERE Ugyfel = 3"), 0);
    QCOMPARE(MessageBoxHook::shown().last().caption, QString("Megerősítés"));
    QCOMPARE(MessageBoxHook::shown().last().text, QString("Valóban töröljem a sort?"));
    // After the delete the status panel counts four rows, with whatever record number the list
    // moved on to.
    QCOMPARE(statusText(), QString("4 / %1").arg(m_main->ugyfel()->recNo()));
}

void TestMain::search_data()
{
    // The numbers are the ones Rendez takes: 0 sorts by serial, 2 by licence number; -1 leaves the
    // name order the window starts in.
    QTest::addColumn<int>("column"); // -1: the name order of the start
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // empty: the current row stays
    QTest::newRow("name, any letter case") << -1 << "KOV"
                                           << "Kovács Anna";
    QTest::newRow("name, two letters") << -1 << "ko"
                                       << "Kovács Anna";
    QTest::newRow("name, accented") << -1 << "áb"
                                    << "Ábel Ákos";
    QTest::newRow("name, no match") << -1 << "zs"
                                    << "";
    // In licence order "12" is member 4's whole licence and also a prefix of 1234 and 1299; the
    // search lands on member 4.
    QTest::newRow("licence prefix") << 2 << "12"
                                    << "Ábel Ákos";
    // The longer prefix "129" matches only licence 1299.
    QTest::newRow("licence longer prefix") << 2 << "129"
                                           << "Tóth Ede";
    // Serial search compares whole numbers: "12" finds serial 12 and not 120, though both begin
    // with those digits.
    QTest::newRow("serial is a whole number") << 0 << "12"
                                              << "kovács béla";
    QTest::newRow("serial 1 is not 12 or 120") << 0 << "1"
                                               << "Kovács Anna";
    // Letters cannot form a serial, so nothing is found and member 5 stays current.
    QTest::newRow("serial with letters") << 0 << "1a"
                                         << "";
}

void TestMain::search()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    // The order is set before positioning, so each search starts from member 5 in the chosen
    // order.
    if (column >= 0)
        m_main->Rendez(column);
    // Member 5 is the starting point of every row; a row that finds nothing expects this member to
    // stay current.
    m_main->UgyfelPozicional(5);
    auto *box = m_main->findChild<QLineEdit *>("edtKereso");
    // setText emits textChanged, which is enough to run the search without simulated key presses.
    box->setText(typed);
    QCOMPARE(current(), found.isEmpty() ? QString("Varga Vera") : found);
}

// Clicking the first column's header sorts by serial and names that order in status panel 1;
// Rendez then gives the texts of the other two orders.
void TestMain::sortByTitle()
{
    QHeaderView *header = m_main->grid()->horizontalHeader();
    // The click lands 5 pixels inside section 0 and halfway down the header, so it hits the
    // section and not its border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QCOMPARE(m_main->statusPanel(1)->text(), QString("Sorrend: sorszám"));
    QCOMPARE(m_main->sorrendMezo(), QString("Sorszam"));
    // After the click focus goes back to the search box, ready for typing.
    QVERIFY(m_main->findChild<QLineEdit *>("edtKereso")->hasFocus());
    auto *model = qobject_cast<GridModel *>(m_main->grid()->model());
    QCOMPARE(model->sortColumn(), 0);
    // Serials 1, 3, 12, 41 and 120 sort numerically with 1 first and 120 last; a text order would
    // end with 41 instead.
    QCOMPARE(m_main->ugyfel()->valueAt(0, "Sorszam").toInt(), 1);
    QCOMPARE(m_main->ugyfel()->valueAt(4, "Sorszam").toInt(), 120);
    m_main->Rendez(2);
    QCOMPARE(m_main->statusPanel(1)->text(), QString("Sorrend: horg.ig.sz"));
    m_main->Rendez(1);
    QCOMPARE(m_main->statusPanel(1)->text(), QString("Sorrend: tag"));
}

// A jump tab switches the list to name order and goes to the first name starting with any letter
// of its range; with no such name the current row stays.
void TestMain::jumpTabTriesTheNextLetters()
{
    // Starting from serial order shows that the tab also switches the order back to names.
    m_main->Rendez(0);
    m_main->UgrasFul(6); // "S-U": no S, but a T
    QCOMPARE(current(), QString("Tóth Ede"));
    QCOMPARE(m_main->sorrendMezo(), QString("Ugyfel_nev"));
    QCOMPARE(m_main->statusPanel(1)->text(), QString("Sorrend: név"));
    m_main->UgrasFul(7); // "V-Z"
    QCOMPARE(current(), QString("Varga Vera"));
    m_main->UgrasFul(2); // "G-I": nobody, the current row stays
    QCOMPARE(current(), QString("Varga Vera"));
}

// The type chooser picks type 2 and the list shrinks to its members 2 and 4, with the filter
// action checked; triggering the checked action again removes the filter.
void TestMain::typeFilter()
{
    // The chooser opens in accept mode; the second type by name is accepted.
    driveModal([this] { m_main->parancs("aSzur")->trigger(); },
               [](QDialog *w) {
                   auto *ds = w->findChild<DataSet *>();
                   // The chooser's own data set is positioned directly; aElfogad then accepts the
                   // current type.
                   ds->locate("Tipus", 2);
                   w->findChild<QAction *>("aElfogad")->trigger();
               });
    QCOMPARE(m_main->tipusSzuro(), 2);
    QVERIFY(m_main->parancs("aSzur")->isChecked());
    QCOMPARE(m_main->ugyfel()->recordCount(), 2);
    // Two rows, with the list on the first.
    QCOMPARE(statusText(), QString("2 / 1"));
    m_main->parancs("aSzur")->trigger(); // checked: all members again
    // -1 stands for no type filter.
    QCOMPARE(m_main->tipusSzuro(), -1);
    QVERIFY(!m_main->parancs("aSzur")->isChecked());
    QCOMPARE(statusText(), QString("5 / 1"));
}

// What the SQL console wrote shows in the list when the console closes: the
// members and their type names read again under the same type filter, on the
// same member.
void TestMain::consoleChangesShowWhenItCloses()
{
    // Type 1 is filtered first, leaving members 1 and 3; member 3 is second in name order, hence
    // "2 / 2" below.
    driveModal([this] { m_main->parancs("aSzur")->trigger(); },
               [](QDialog *w) {
                   w->findChild<DataSet *>()->locate("Tipus", 1);
                   w->findChild<QAction *>("aElfogad")->trigger();
               });
    QVERIFY(m_main->UgyfelPozicional(3));
    QCOMPARE(statusText(), QString("2 / 2"));
    const bool closed =
        driveModal([this] { m_main->parancs("aSQL")->trigger(); },
                   [](QDialog *console) {
                       QVERIFY(qobject_cast<Tfrm_SQL *>(console));
                       // One script adds a type-1 member, moves member 5 into type 1, renames
                       // member 3 and renames type 1, so both the member rows and the joined type
                       // name change.
                       console->findChild<QsciScintilla *>("SynEdit1")
                           ->setText("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Sorszam, Tipus) "
                                     "VALUES (6, 'Aba Ágnes', 6, 1);\n"
                                     "UPDATE ugyfel SET tipus = 1 WHERE ugyfel = 5;\n"
                                     "UPDATE ugyfel SET ugyfel_nev = 'Tóth Edéné' WHERE ugyfel = 3;\n"
                                     "UPDATE tipus SET tipus_nev = 'Felnőtt tag' WHERE tipus = 1;");
                       console->findChild<QAction *>("aFuttat")->trigger();
                       console->findChild<QAction *>("aBezar")->trigger();
                   });
    QVERIFY(closed);
    // The console's completion message is the only box shown.
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("SQL futtatás kész."));
    QCOMPARE(m_main->tipusSzuro(), 1);
    QVERIFY(m_main->parancs("aSzur")->isChecked());
    // The list stays on member 3 by its key, although its name changed.
    QCOMPARE(m_main->ugyfel()->value("Ugyfel").toInt(), 3);
    QCOMPARE(current(), QString("Tóth Edéné"));
    // Type 1 now holds members 1, 3, 5 and 6; in name order member 3 is third of four, hence "4 /
    // 3".
    QCOMPARE(statusText(), QString("4 / 3"));
    QCOMPARE(m_main->findChild<QLabel *>("lbl_tipus_nev")->text(), QString("Felnőtt tag"));
    auto *model = m_main->grid()->model();
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 1).data().toString();
    QCOMPARE(names, QStringList({"Aba Ágnes", "Kovács Anna", "Tóth Edéné", "Varga Vera"}));
}

// Row colours come from the type's colour, the inactive state and the sort column, and a selected
// row drops its own background.
void TestMain::rowColours()
{
    auto *model = qobject_cast<GridModel *>(m_main->grid()->model());
    DataSet *ds = m_main->ugyfel();
    const auto cell = [model](int row, int column, int role) {
        return model->data(model->index(row, column), role).value<QColor>();
    };
    // Rows are found by key, since a member's row index depends on the current sort.
    const auto rowOf = [ds](int key) {
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->valueAt(r, "Ugyfel").toInt() == key)
                return r;
        return -1;
    };
    // Member 5 is made current so none of the rows checked first is selected.
    m_main->UgyfelPozicional(5);
    // Member 1 is type 1 with colour 255; member 3 is type 1 too but inactive and shows grey
    // instead of red; member 2's type has -1.
    const int red = rowOf(1), inactive = rowOf(3), plain = rowOf(2);
    // SorrendSzin is stored in BGR order like the type colours and is converted before comparing.
    const QColor sort = colorFromBgr(Beall().SorrendSzin);
    QCOMPARE(cell(red, 0, Qt::BackgroundRole), QColor(255, 0, 0));
    QCOMPARE(cell(red, 2, Qt::BackgroundRole), QColor(255, 0, 0));
    // Column 1, the names, is the sort column of the starting name order.
    QCOMPARE(cell(red, 1, Qt::BackgroundRole), sort);       // the sort column keeps its colour
    QVERIFY(!cell(plain, 0, Qt::BackgroundRole).isValid()); // colour -1: none
    QCOMPARE(cell(inactive, 0, Qt::BackgroundRole), QColor(0xF5, 0xF5, 0xF5));
    QCOMPARE(cell(inactive, 0, Qt::ForegroundRole), QColor(0x80, 0x80, 0x80));
    m_main->UgyfelPozicional(3); // the inactive member selected: silver text, selection colours
    QCOMPARE(cell(inactive, 0, Qt::ForegroundRole), QColor(0xC0, 0xC0, 0xC0));
    // The selected row has no background of its own, so the view's selection colour shows; only
    // its text is set, to silver.
    QVERIFY(!cell(inactive, 0, Qt::BackgroundRole).isValid());
    QVERIFY(!cell(red, 0, Qt::ForegroundRole).isValid());
}

void TestMain::fontSizeStaysWithin8And10_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("to");
    QTest::newRow("up from 9") << 9 << "aBetuNovel" << 10;
    QTest::newRow("up at 10") << 10 << "aBetuNovel" << 10;
    QTest::newRow("down from 9") << 9 << "aBetuCsokkent" << 8;
    QTest::newRow("down at 8") << 8 << "aBetuCsokkent" << 8;
    // Above the range a decrease still steps by one, 14 to 13, while an increase stops at 10.
    QTest::newRow("down from 14") << 14 << "aBetuCsokkent" << 13;
}

void TestMain::fontSizeStaysWithin8And10()
{
    QFETCH(int, from);
    QFETCH(QString, command);
    QFETCH(int, to);
    Beall().Betumeret = from;
    m_main->parancs(command)->trigger();
    QCOMPARE(Beall().Betumeret, to);
    // The window font is compared only where the size changed.
    if (to != from)
        QCOMPARE(m_main->font().pointSize(), to);
}

void TestMain::photoPlacement_data()
{
    // The area is 132 × 100 in every row. An image that fits keeps its size and is centred, as 80
    // × 60 at ((132 - 80) / 2, (100 - 60) / 2) = (26, 20); a larger one is scaled by the smaller
    // ratio, as 264 × 100 by 132 / 264 = 0.5 to 132 × 50 at y = 25, and 200 × 400 by 100 / 400 =
    // 0.25 to 50 × 100 at x = 41.
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("small: own size, centred") << QSize(80, 60) << QRect(26, 20, 80, 60);
    QTest::newRow("wide: scaled to the width") << QSize(264, 100) << QRect(0, 25, 132, 50);
    QTest::newRow("tall: scaled to the height") << QSize(200, 400) << QRect(41, 0, 50, 100);
    // Exactly as wide as the area: no scaling, only the vertical centring (100 - 50) / 2 = 25.
    QTest::newRow("as wide as the area") << QSize(132, 50) << QRect(0, 25, 132, 50);
    // Both ratios are 0.5, so the image fills the whole area.
    QTest::newRow("large, same shape") << QSize(264, 200) << QRect(0, 0, 132, 100);
}

void TestMain::photoPlacement()
{
    QFETCH(QSize, image);
    QFETCH(QRect, placed);
    // FotoHely is called as a static member, without the window's photo area.
    QCOMPARE(Tfrm_Main::FotoHely(image, QSize(132, 100)), placed);
}

void TestMain::photoChosenIsCopied()
{
    // Member 2 has no photo at first; the chosen file is copied into the pictures folder under the
    // key padded to five digits, 00002.jpg, and the photo shows until the list moves to a member
    // without one.
    QVERIFY(m_main->UgyfelPozicional(2));
    QVERIFY(!m_main->fotoLathato());
    const QString source = m_folder->root() + "/kep.jpg";
    // An 80 × 60 image, within the 160 × 160 limit named in the dialog caption.
    QImage img(80, 60, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QVERIFY(img.save(source, "JPG"));
    FileDialogHook::expect(source);
    m_main->FotoValaszt();
    QCOMPARE(FileDialogHook::asked().size(), 1);
    QCOMPARE(FileDialogHook::asked()[0].caption, QString("Kép választása (max 160*160px)"));
    QVERIFY(QFile::exists(folders().pictures() + "/00002.jpg"));
    QVERIFY(m_main->fotoLathato());
    QVERIFY(m_main->UgyfelPozicional(1));
    QVERIFY(!m_main->fotoLathato()); // the next member has none
}

void TestMain::photoReplacedNeverLost_data()
{
    // The three sources: a readable file, a path that does not exist, and a folder, which cannot
    // be copied as a file either.
    QTest::addColumn<QString>("source"); // under the data root
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a photo") << "uj.jpg" << true;
    QTest::newRow("missing file") << "nincs.jpg" << false;
    QTest::newRow("a folder") << "mappa" << false;
}

void TestMain::photoReplacedNeverLost()
{
    QFETCH(QString, source);
    QFETCH(bool, replaced);
    // Member 2's photo path; the last check of the test shows it lies in the pictures folder.
    const QString target = Tfrm_Main::fotoUtvonal(2);
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // An old photo already in place; every failing case must leave exactly these bytes.
    write(target, "regi kep");
    write(m_folder->root() + "/uj.jpg", "uj kep");
    // Made for the folder row and harmless to the others.
    QVERIFY(QDir(m_folder->root()).mkdir("mappa"));
    bool thrown = false;
    try {
        // Expected to throw VornError with the "A kép nem másolható: " prefix when the source
        // cannot be copied, and then to keep the old photo.
        Tfrm_Main::fotoCsere(m_folder->root() + "/" + source, target);
    } catch (const VornError &e) {
        thrown = true;
        QVERIFY(e.message().startsWith("A kép nem másolható: "));
    }
    QCOMPARE(thrown, !replaced);
    QCOMPARE(fileBytes(target), QByteArray(replaced ? "uj kep" : "regi kep"));
    // No half-written or temporary copy stays next to the photo in any of the cases.
    QCOMPARE(QDir(folders().pictures()).entryList(QDir::Files), QStringList({"00002.jpg"})); // nothing left beside it
}

void TestMain::exportShortcutsFromTheSearchBox()
{
    // Ctrl+E is also the line edit's end-of-line key; the command wins.
    auto *box = m_main->findChild<QLineEdit *>("edtKereso");
    // Focus in the search box matters: Ctrl+E there must open the export instead of moving the
    // cursor.
    box->setFocus();
    QString proposed;
    int fields = 0;
    driveModal([box] { QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier); },
               [&](QDialog *d) {
                   // Edit1 holds the proposed file name, CheckListBox1 one item per field.
                   proposed = d->findChild<QLineEdit *>("Edit1")->text();
                   fields = d->findChild<QListWidget *>("CheckListBox1")->count();
                   // Button2 cancels the export, so nothing is written.
                   d->findChild<QPushButton *>("Button2")->click();
               });
    QCOMPARE(proposed, QString("Teljes lista.csv"));
    // One checkable item for every column of the member data set.
    QCOMPARE(fields, int(m_main->ugyfel()->columns().size()));
    QApplication::setActiveWindow(m_main.get()); // back from the dialog
    // Waits until the main window is active again, so the Ctrl+H click below reaches it.
    QTRY_VERIFY(m_main->isActiveWindow());
    driveModal([box] { QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier); },
               [&](QDialog *d) {
                   proposed = d->findChild<QLineEdit *>("Edit1")->text();
                   d->findChild<QPushButton *>("Button2")->click();
               });
    // The HTML export proposes a full path under the data root with a lower-case, hyphenated name,
    // unlike the CSV proposal's bare name.
    QCOMPARE(proposed, folders().dataRoot + "/teljes-lista.htm");
}

void TestMain::memberListsFollowTheTypeFilter()
{
    // The names printed: the 10-point texts of the rows that are not numbers.
    const auto printed = [this](const char *command) {
        CapturedReports out;
        // Each print goes through the output chooser, answered here with 0, and its document is
        // collected by CapturedReports for the texts read below.
        KimenetHook::expect(0);
        m_main->parancs(command)->trigger();
        QStringList names;
        for (const ReportPage &p : out.only().pages)
            for (const ReportText &t : p.texts())
                if (t.band == ReportBand::Kind::Detail && t.size == 10 && !t.text.startsWith("HU") &&
                    !t.text.isEmpty() && !t.text.at(0).isDigit())
                    names << t.text;
        return names;
    };
    for (const char *command : {"aTeljes", "aLista2"}) {
        // The type 2 filter leaves members 2 and 4; both prints must follow the list's filter, not
        // the whole table.
        m_main->ugyfel()->setFilter("tipus=2");
        QCOMPARE(printed(command), (QStringList{"Ábel Ákos", "kovács béla"}));
        m_main->ugyfel()->setFilter(QString());
        // Unfiltered, members 1, 2 and 4 are printed: member 3 is inactive and member 5 has no
        // active flag.
        QCOMPARE(printed(command).size(), 3); // the active members
    }
    // The answer is removed so it cannot serve a later test's chooser.
    KimenetHook::clear();
}

void TestMain::detailedSearchMovesTheList_data()
{
    QTest::addColumn<int>("filter"); // the type filter of the list, -1 for none
    QTest::addColumn<QString>("current");
    // The first row moves from member 3 to member 2, found by typing its name in upper case; the
    // second filters the list to type 1, where member 2 is absent, so the list keeps member 3.
    QTest::newRow("to the member picked") << -1 << "kovács béla";
    QTest::newRow("not in the filtered list: stays") << 1 << "Tóth Ede";
}

void TestMain::detailedSearchMovesTheList()
{
    QFETCH(int, filter);
    QFETCH(QString, current);
    if (filter != -1)
        m_main->ugyfel()->setFilter(QStringLiteral("tipus=%1").arg(filter));
    QVERIFY(m_main->UgyfelPozicional(3));
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_T, Qt::ControlModifier); },
                       [](QDialog *d) {
                           auto *text = d->findChild<QLineEdit *>("Edit1");
                           // Upper-case input finds a lower-case name, so the detailed search
                           // ignores letter case.
                           typeText(text, "BÉLA");
                           QTest::keyClick(text, Qt::Key_Return);      // Keres
                           QTest::keyClick(d->focusWidget(), Qt::Key_Return); // Megvan
                       }));
    // this->current is the helper; the plain name is the fetched column.
    QCOMPARE(this->current(), current);
}

void TestMain::notesAndDocumentsOfTheCurrentMember()
{
    // The three note and document commands open their windows on the current member, whose name
    // each shows in lblNev; every window is rejected straight away.
    QVERIFY(m_main->UgyfelPozicional(4));
    QStringList windows;
    const auto look = [&](QDialog *d) {
        windows << d->objectName() + ":" + d->findChild<QLabel *>("lblNev")->text();
        d->reject();
    };
    QVERIFY(driveModal([this] { m_main->parancs("aMegjegyzes")->trigger(); }, look));
    QVERIFY(driveModal([this] { m_main->parancs("aCsatolt")->trigger(); }, look));
    QVERIFY(driveModal([this] { m_main->parancs("aUjMegjegyzes")->trigger(); }, look));
    QCOMPARE(windows, QStringList({"frm_Megjegyzes:Ábel Ákos", "frm_Megj:Ábel Ákos",
                                   "frm_Megjegyzes_Szerkeszt:Ábel Ákos"}));
    // Rejecting the new-note dialog stores no note.
    QCOMPARE(count("SELECT count(*) FROM ugyf_megj"), 0); // the new note was cancelled
}

void TestMain::commands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    // Each row gives the action name, its menu text, the hint used as both tool tip and status
    // tip, and its shortcut; aTipus has none.
    QTest::newRow("aUj") << "aUj"
                         << "Új sor"
                         << "Új sor" << QKeySequence(Qt::Key_Insert);
    QTest::newRow("aTorol") << "aTorol"
                            << "Töröl"
                            << "Töröl" << QKeySequence(Qt::CTRL | Qt::Key_Delete);
    QTest::newRow("aMegjegyzes") << "aMegjegyzes"
                                 << "Megj."
                                 << "Megjegyzések" << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("aKeres2") << "aKeres2"
                             << "Keresés"
                             << "Részletes keresés" << QKeySequence(Qt::CTRL | Qt::Key_T);
    QTest::newRow("aSzur") << "aSzur"
                           << "Szűrés"
                           << "Típus szűrés" << QKeySequence(Qt::Key_F6);
    QTest::newRow("aNyomAdatFiz") << "aNyomAdatFiz"
                                  << "Nyomtat (Adatlap + tagdíj)"
                                  << "Nyomtat (Adatlap + tagdíj)"
                                  << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    QTest::newRow("aLista2") << "aLista2"
                             << "Teljes lista (Ig.szám szerint)"
                             << "Teljes lista (Ig.szám szerint)" << QKeySequence(Qt::CTRL | Qt::Key_F7);
    QTest::newRow("aNevjegy") << "aNevjegy"
                              << "Névjegy"
                              << "Névjegy" << QKeySequence(Qt::ALT | Qt::Key_F1);
    QTest::newRow("aBetuCsokkent") << "aBetuCsokkent"
                                   << "Betűméret csökkentése"
                                   << "Betűméret csökkentése" << QKeySequence(Qt::SHIFT | Qt::Key_F10);
    QTest::newRow("aImport") << "aImport"
                             << "Importálás"
                             << "Tagok importálása" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    QTest::newRow("aTipus") << "aTipus"
                            << "Tagság típusok"
                            << "Típusok" << QKeySequence();
    QTest::newRow("aTagdijhatralek") << "aTagdijhatralek"
                                     << "Tagdíjhátralék"
                                     << "Tagdíjhátralékosok" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H);
    QTest::newRow("aValtozasok") << "aValtozasok"
                                 << "Változások"
                                 << "A tag adatainak változásai" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QTest::newRow("aStatisztika") << "aStatisztika"
                                  << "Statisztika"
                                  << "Statisztika" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
}

void TestMain::commands()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    QAction *a = m_main->parancs(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->toolTip(), hint);
    QCOMPARE(a->statusTip(), hint);
    QCOMPARE(a->shortcut(), shortcut);
    // Every listed command also has an icon.
    QVERIFY(!a->icon().isNull());
}

void TestMain::menus()
{
    QStringList titles;
    // Titles of the top-level menus, left to right; the index lookups below rely on this order: 0
    // "Klubtagok", 3 "Tagdíjak", 4 "Nyomtatások", 5 "Rendszer".
    for (QAction *m : m_main->menuBar()->actions())
        titles << m->text();
    QCOMPARE(titles, QStringList({"Klubtagok", "Törzsadatok", "Fogás", "Tagdíjak", "Nyomtatások", "Rendszer",
                                  "Súgó"}));
    QStringList items;
    for (QAction *a : m_main->menuBar()->actions()[5]->menu()->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName());
    // Separators appear as "-", so their places are checked along with the actions.
    QCOMPARE(items, QStringList({"aFelhaszn", "aSQL", "-", "aArchival", "-", "aBeallit"}));
    items.clear();
    for (QAction *a : m_main->menuBar()->actions()[3]->menu()->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName());
    QCOMPARE(items.mid(0, 3), QStringList({"aTagsagidij", "aTagdijhatralek", "-"}));
    // The grid's context menu holds the same action object, so its shortcut and enabled state are
    // shared.
    QVERIFY(m_main->findChild<QMenu *>("pmGrid")->actions().contains(m_main->parancs("aTagdijhatralek")));
    // Ctrl+Shift+H opens the arrears window.
    QString opened;
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier); },
                       [&](QDialog *d) {
                           opened = d->windowTitle();
                           d->reject();
                       }));
    QCOMPARE(opened, QStringLiteral("Tagdíjhátralékosok"));
    items.clear();
    for (QAction *a : m_main->menuBar()->actions()[0]->menu()->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName());
    // The three actions must stand next to each other in the first menu, with nothing between
    // them.
    QVERIFY2(items.join(' ').contains("aExcelbe aImport aHtml"), qPrintable(items.join(' ')));
    // The status bar shows the hint of what the mouse is over.
    QStatusTipEvent tip(QStringLiteral("Részletes keresés"));
    QApplication::sendEvent(m_main.get(), &tip);
    // Panel 2 shows the status tip text.
    QCOMPARE(m_main->statusPanel(2)->text(), QString("Részletes keresés"));
}

// Ctrl+Shift+I asks for the file, the import window stores its rows with F5,
// and the list shows the new member under the type filter at once.
void TestMain::importedMembersShowAtOnce()
{
    // The import window reads the chosen file, F5 stores its rows, and the main list shows the new
    // member at once with its type name joined.
    QTemporaryDir dir;
    QFile f(dir.filePath("uj.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Semicolon-separated, with a header row and CRLF line ends, in single-byte text that is not
    // UTF-8; the name and type checked below are what the import must read from it.
    f.write("n\xE9v;t\xEDpus\r\n\xC1" "bel Anna;Feln\xF5tt\r\n");
    f.close();
    // Counted first, to show exactly one row added to the list without a manual refresh.
    const int before = m_main->ugyfel()->recordCount();
    FileDialogHook::expect(f.fileName());
    MessageBoxHook::arm();
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier); },
                       [](QDialog *d) {
                           QCOMPARE(d->windowTitle(), QString("Tagok importálása"));
                           QTest::keyClick(d, Qt::Key_F5);
                       }));
    // One new member, none updated, none skipped.
    QCOMPARE(MessageBoxHook::shown().value(0).text, QString("Importálás kész: 1 új tag, 0 frissítve, 0 kihagyva."));
    QCOMPARE(m_main->ugyfel()->recordCount(), before + 1);
    QVERIFY(m_main->ugyfel()->locate("Ugyfel_nev", "Ábel Anna"));
    // The type column of the file, matched by name, gives the new member type 1.
    QCOMPARE(m_main->ugyfel()->value("tipus_nev").toString(), QString("Felnőtt"));
}

// The secretary's typical request: F4 on a member, Ins, the fee chosen, OK;
// then Ctrl+P in the payments window prints that member's payments of the last month.
// The fee line under "tagság dat.": unpaid in red for an active member, paid
// with its expiry once the payments window recorded the fee, nothing for an
// inactive member.
void TestMain::feeLineOfTheDetailPanel()
{
    const int ev = QDate::currentDate().year();
    // A yearly fee marked as the membership fee (tagdij 'I'), so its payments decide the line.
    Db::exec("INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves, tagdij) VALUES (1, 'Tagdíj', 365, 12000, 'I', 'I')");
    auto *sor = m_main->findChild<QLabel *>("lbl_tagdij");
    QVERIFY(sor);
    QVERIFY(m_main->UgyfelPozicional(4));
    QCOMPARE(sor->text(), QStringLiteral("nincs rendezve (%1)").arg(ev));
    QCOMPARE(sor->styleSheet(), QStringLiteral("color: red;"));
    // F4 opens the payments window on member 4; the payment is inserted while that window is open,
    // and the line must show it once the window closes.
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_F4); },
                       [&](QDialog *d) {
                           // Paid in January of this year and valid until the end of January next
                           // year, the expiry the line then shows.
                           Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat) VALUES (4, 1, ?, ?)",
                                    {QDate(ev, 1, 10), QDate(ev + 1, 1, 31)});
                           d->reject();
                       }));
    QCOMPARE(sor->text(), QStringLiteral("rendezve %1.01.31-ig").arg(ev + 1));
    QVERIFY(m_main->UgyfelPozicional(3));  // Tóth Ede, inactive
    // Member 3 is inactive: no fee line at all.
    QCOMPARE(sor->text(), QString());
    QVERIFY(m_main->UgyfelPozicional(1));
    // Member 1 has no payment of this fee, so it counts as unpaid too.
    QCOMPARE(sor->text(), QStringLiteral("nincs rendezve (%1)").arg(ev));
}

void TestMain::feeRecordedAndPrintedFromTheList()
{
    // F4 on member 4, Ins in the payments window, fee 1 chosen and OK, then Ctrl+P prints member
    // 4's payments of the last month; the dialogs met are recorded in order.
    const QDate ma = QDate::currentDate();
    Db::exec(
        "INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves) VALUES (1, 'Tagdíj', 365, 12000, 'I'), "
        "(2, 'Napijegy', 1, 1500, 'N')");
    // A 999 payment of member 1 dated yesterday; the print must leave it out as another member's.
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (1, 2, ?, ?, 999)",
             {ma.addDays(-1), ma});
    QVERIFY(m_main->UgyfelPozicional(4));
    KimenetHook::expect(0);
    CapturedReports out;
    QStringList seen;
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_F4); },
                       [&](QDialog *d) {
                           seen << d->objectName();
                           auto *w = qobject_cast<Tfrm_Befizet *>(d);
                           QVERIFY(w);
                           QCOMPARE(w->findChild<QLabel *>("DBText1")->text(), QStringLiteral("Ábel Ákos"));
                           // Member 4 has no payments before the test.
                           QCOMPARE(w->Tbl()->recordCount(), 0);
                           // Insert opens the fee chooser and then the edit dialog, so one handler
                           // serves both, telling them apart by type.
                           driveModals([&] { QTest::keyClick(w->grid(), Qt::Key_Insert); },
                                       [&](QDialog *x) {
                                           seen << x->objectName();
                                           if (auto *c = qobject_cast<Tfrm_TorzsFiztip *>(x)) {
                                               QVERIFY(c->Tbl()->locate("fiztip", 1));
                                               // Return in the chooser's grid accepts fee 1.
                                               QTest::keyClick(c->grid(), Qt::Key_Return);
                                           } else {
                                               x->findChild<QPushButton *>("btnOK")->click();
                                           }
                                       });
                           QCOMPARE(w->Tbl()->recordCount(), 1);
                           // The off-screen platform gives the activation back to no window.
                           w->activateWindow();
                           QVERIFY(QTest::qWaitForWindowActive(w));
                           QVERIFY(
                               driveModal([&] { QTest::keyClick(w->grid(), Qt::Key_P, Qt::ControlModifier); },
                                          [&](QDialog *x) {
                                              seen << x->objectName();
                                              auto *p = qobject_cast<Tfrm_Idoszak *>(x);
                                              QVERIFY(p);
                                              // The print's period is proposed from a month ago to
                                              // today.
                                              QCOMPARE(p->also()->date(), EgyHonappalKorabban(ma));
                                              QCOMPARE(p->felso()->date(), ma);
                                              x->findChild<QPushButton *>("Button1")->click();
                                          }));
                           // Escape closes the payments window and ends the outer driveModal.
                           QTest::keyClick(w->grid(), Qt::Key_Escape);
                       }));
    QCOMPARE(seen, QStringList({"frm_Befizet", "frm_TorzsFiztip", "frm_Befizet_Szerkeszt", "frm_Idoszak"}));
    // The stored payment: today's date, an expiry of December 31 this year for the yearly fee even
    // though its ido is 365 days, and the fee's 12000.
    QCOMPARE(Db::scalar("SELECT ugyfel || '|' || fiztip || '|' || datum || '|' || lejarat || '|' || osszeg "
                        "FROM ugyfel_fiz WHERE ugyfel = 4")
                 .toString(),
             QStringLiteral("4|1|%1|%2-12-31|12000").arg(ma.toString(Qt::ISODate)).arg(ma.year()));
    QCOMPARE(KimenetHook::asked(), 1);
    const ReportDocument &doc = out.only();
    QStringList rows;
    for (const ReportPage &page : doc.pages)
        for (const ReportText *t : page.textsOf(ReportBand::Kind::GroupHeader))
            rows << t->text;
    QCOMPARE(rows.first(), QStringLiteral("Ábel Ákos"));
    QVERIFY(!doc.pages.front().find("Kovács Anna"));
    QVERIFY(!doc.pages.front().find("999"));
    // The amount prints with a space grouping the thousands.
    QVERIFY(doc.pages.front().find("12 000"));
}

void TestMain::paymentPrintsAskThePeriod_data()
{
    // Each row: the command, whether the period is the whole year, whether a fee-type chooser
    // follows, and a text the print must contain.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("wholeYear");
    QTest::addColumn<bool>("chooser");
    QTest::addColumn<QString>("shows"); // a text of the printed report
    QTest::newRow("aNyomBefizet1") << "aNyomBefizet1" << false << false << "Kovács Anna";
    QTest::newRow("aNyomEgyFiz") << "aNyomEgyFiz" << false << false << "Ábel Ákos";
    QTest::newRow("aNyomJogcim2") << "aNyomJogcim2" << false << false << "Jogcímenként";
    // Only this print asks for a fee type, after the period.
    QTest::newRow("aNyomEgyJogcim") << "aNyomEgyJogcim" << false << true << "Napijegy";
    QTest::newRow("aNyomAdatFiz") << "aNyomAdatFiz" << true << false << "Tagdíj fizetési adatok";
}

// Each payment print asks the period (the last month, or the whole year for
// the data sheet), then the type where it prints one; cancelled, it prints nothing.
void TestMain::paymentPrintsAskThePeriod()
{
    QFETCH(QString, command);
    QFETCH(bool, wholeYear);
    QFETCH(bool, chooser);
    QFETCH(QString, shows);
    const QDate ma = QDate::currentDate();
    Db::exec(
        "INSERT INTO fiztip (fiztip, fiztip_nev, ido, osszeg, eves) VALUES (1, 'Tagdíj', 365, 12000, 'I'), "
        "(2, 'Napijegy', 1, 1500, 'N')");
    // Both payments are dated today, so they fall within the last month and within this year.
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel, fiztip, datum, lejarat, osszeg) VALUES (1, 1, ?, ?, 12000), "
             "(4, 2, ?, ?, 1500)",
             {ma, ma, ma, ma});
    QVERIFY(m_main->UgyfelPozicional(4));
    QAction *a = m_main->parancs(command);
    QVERIFY(a->isEnabled());
    // The first pass cancels the period dialog, which must bring no chooser and no print; the
    // second accepts it.
    for (const bool accept : {false, true}) {
        KimenetHook::expect(0);
        CapturedReports out;
        QStringList seen;
        driveModals([a] { a->trigger(); },
                    [&](QDialog *d) {
                        seen << d->objectName();
                        if (auto *p = qobject_cast<Tfrm_Idoszak *>(d)) {
                            QCOMPARE(p->also()->date(),
                                     wholeYear ? QDate(ma.year(), 1, 1) : EgyHonappalKorabban(ma));
                            QCOMPARE(p->felso()->date(), wholeYear ? QDate(ma.year(), 12, 31) : ma);
                            d->findChild<QPushButton *>(accept ? "Button1" : "Button2")->click();
                        } else if (auto *c = qobject_cast<Tfrm_TorzsFiztip *>(d)) {
                            // The chooser opens in accept mode; fee 2 is taken.
                            QVERIFY(c->acceptMode());
                            QVERIFY(c->Tbl()->locate("fiztip", 2));
                            c->aElfogad()->trigger();
                        }
                    });
        QStringList expected{"frm_Idoszak"};
        if (accept && chooser)
            expected << "frm_TorzsFiztip";
        QCOMPARE(seen, expected);
        // A cancelled period gives no document, an accepted one exactly one.
        QCOMPARE(int(out.docs.size()), accept ? 1 : 0);
        if (accept)
            QVERIFY2(out.docs.front().pages.front().find(shows), qPrintable(shows));
        // Cleared on each pass so the next expect starts fresh.
        KimenetHook::clear();
    }
}

void TestMain::catchCommands_data()
{
    // Rows of the catch commands: caption, hint and shortcut; the three summary commands have no
    // shortcut.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("aFogNaplo") << "aFogNaplo" << "Fog.napló" << "Fogási napló" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("aNapiFogas") << "aNapiFogas" << "Napi fogások" << "Napi fogások"
                                << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    QTest::newRow("aFognaploOssz") << "aFognaploOssz" << "Fogások összesen halfajonként"
                                   << "Fogások összesen halfajonként" << QKeySequence();
    QTest::newRow("aFognaploTag") << "aFognaploTag" << "Fogások tagonként" << "Fogások tagonként" << QKeySequence();
    QTest::newRow("aFognaploViz") << "aFognaploViz" << "Fogások vizenként" << "Fogások vizenként" << QKeySequence();
    QTest::newRow("aFogLeadas") << "aFogLeadas" << "Fogási naplók leadása" << "Fogási naplók leadása"
                                << QKeySequence(Qt::CTRL | Qt::Key_L);
}

void TestMain::catchCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    QAction *a = m_main->parancs(name);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->toolTip(), hint);
    QCOMPARE(a->shortcut(), shortcut);
    // Every catch command is enabled right after start.
    QVERIFY(a->isEnabled());
}

// Ctrl+O opens the current member's catch log, "Napi fogások" the daily
// catches of today; the catch button of the large bar carries both in its menu.
void TestMain::catchWindowsOfTheCurrentMember()
{
    // Two of the three log rows belong to member 4, hence the count 2 in its log window.
    Db::exec("INSERT INTO fognaplo (ugyfel, datum, kg1) VALUES (4, '2026-01-02', 1), (1, '2026-01-03', 2), "
             "(4, '2026-01-04', 3)");
    QVERIFY(m_main->UgyfelPozicional(4));
    QStringList windows;
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_O, Qt::ControlModifier); },
                       [&](QDialog *d) {
                           auto *w = static_cast<ListWindow *>(d);
                           windows << d->objectName() + ":" + d->findChild<QLabel *>("lblNev")->text() + ":" +
                                          QString::number(w->dataSet()->recordCount());
                           d->reject();
                       }));
    QVERIFY(driveModal([this] { m_main->parancs("aNapiFogas")->trigger(); },
                       [&](QDialog *d) {
                           // The daily window's period label runs from today to today.
                           windows << d->objectName() + ":" + d->findChild<QLabel *>("lblIdoszak")->text();
                           d->reject();
                       }));
    const QString today = QDate::currentDate().toString("yyyy.MM.dd");
    QCOMPARE(windows, QStringList({"frm_FogNaplo:Ábel Ákos:2", "frm_NapiFogas:" + today + " - " + today}));
    // The large toolbar's button for the log action carries a menu with the log and the
    // daily-catches actions, in that order.
    auto *button = qobject_cast<QToolButton *>(
        m_main->findChild<QToolBar *>("tbNagy")->widgetForAction(m_main->parancs("aFogNaplo")));
    QVERIFY(button && button->menu());
    QCOMPARE(button->menu()->actions(), QList<QAction *>({m_main->parancs("aFogNaplo"), m_main->parancs("aNapiFogas")}));
}

void TestMain::catchSummariesAskForAPeriod_data()
{
    // Each summary command, plus one whose period dialog is cancelled.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("by species") << "aFognaploOssz" << true;
    QTest::newRow("by member") << "aFognaploTag" << true;
    QTest::newRow("by water") << "aFognaploViz" << true;
    QTest::newRow("period cancelled") << "aFognaploOssz" << false;
}

// The period proposed runs from the same day a month ago to today; the
// summary then goes to the output chooser, and nowhere after a cancel.
void TestMain::catchSummariesAskForAPeriod()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    KimenetHook::clear();
    // The hook counts how often the output chooser is reached; asked() is checked below.
    KimenetHook::expect(-1);
    QDate also, felso;
    QVERIFY(driveModal([&] { m_main->parancs(name)->trigger(); },
                       [&](QDialog *d) {
                           auto *dlg = qobject_cast<Tfrm_Idoszak *>(d);
                           QVERIFY(dlg);
                           also = dlg->also()->date();
                           felso = dlg->felso()->date();
                           d->findChild<QPushButton *>(ok ? "Button1" : "Button2")->click();
                       }));
    QCOMPARE(also, EgyHonappalKorabban(QDate::currentDate()));
    QCOMPARE(felso, QDate::currentDate());
    // The chooser is reached once after OK and never after a cancel.
    QCOMPARE(KimenetHook::asked(), ok ? 1 : 0);
    KimenetHook::clear();
}

void TestMain::panelShowsLastYearsLog_data()
{
    // Last year is the year the panel reports on.
    const int tavaly = QDate::currentDate().year() - 1;
    // The missing-log text depends on whether today is past last year's deadline from
    // LeadasiHatarido with "02.28": "hiányzik" after it, "nincs leadva" before.
    const bool lejart = QDate::currentDate() > LeadasiHatarido(tavaly, QStringLiteral("02.28"));
    QTest::addColumn<QString>("sorok"); // rows of fognaplo_leadas: ugyfel, ev, leadva, elektronikus
    QTest::addColumn<QString>("jelzo"); // member 2's fognaplead
    QTest::addColumn<QString>("latszik");
    // With no row at all in the register, the panel shows member 2's own flag as Igen or Nem.
    QTest::newRow("empty register: the flag") << "" << "I" << "Igen";
    QTest::newRow("empty register, flag N") << "" << "N" << "Nem";
    QTest::newRow("handed in") << QStringLiteral("(2, %1, '%1-12-15', NULL)").arg(tavaly) << "N"
                               << QStringLiteral("leadva %1.12.15").arg(tavaly);
    QTest::newRow("electronic") << QStringLiteral("(2, %1, NULL, 'I')").arg(tavaly) << "N" << "e-napló";
    // Once the register holds any row the flag no longer counts: member 2 has no row of its own
    // and is shown as not handed in, though its flag is I.
    QTest::newRow("another member's row only") << QStringLiteral("(1, %1, '%1-12-15', NULL)").arg(tavaly) << "I"
                                               << (lejart ? "hiányzik" : "nincs leadva");
    // A row of an earlier year does not count for last year.
    QTest::newRow("only an older year") << QStringLiteral("(2, %1, '%1-12-15', NULL)").arg(tavaly - 1) << "I"
                                        << (lejart ? "hiányzik" : "nincs leadva");
}

// "fog.naplót leadta?" tells last year's log from the register; a folder
// without any return recorded keeps showing the flag.
void TestMain::panelShowsLastYearsLog()
{
    QFETCH(QString, sorok);
    QFETCH(QString, jelzo);
    QFETCH(QString, latszik);
    // The flag is set for every row; register rows are added only where given.
    Db::exec("UPDATE ugyfel SET fognaplead = ? WHERE Ugyfel = 2", {jelzo});
    if (!sorok.isEmpty())
        Db::exec("INSERT INTO fognaplo_leadas (ugyfel, ev, leadva, elektronikus) VALUES " + sorok);
    // The list reads the changed rows again before the panel is checked.
    m_main->ugyfel()->refresh();
    QVERIFY(m_main->UgyfelPozicional(1));
    // Moving from member 1 to member 2 makes the panel fill for member 2 through a change of row.
    QVERIFY(m_main->UgyfelPozicional(2));
    QCOMPARE(m_main->findChild<QLabel *>("lbl_fognaplo_allapot")->text(), latszik);
}

// The state category of this year by the age reached in it, under the birth date.
void TestMain::categoryLineOfTheDetailPanel()
{
    const int ev = QDate::currentDate().year();
    // Born on the last day of the year 70 years ago, so 70 is reached only at year end; the
    // category already counts it, as the age reached within the year decides, not the age today.
    Db::exec("UPDATE ugyfel SET Dat_szul = ? WHERE Ugyfel = 1", {QDate(ev - 70, 12, 31)});
    // Likewise 14 reached within this year gives "gyermek".
    Db::exec("UPDATE ugyfel SET Dat_szul = ? WHERE Ugyfel = 2", {QDate(ev - 14, 12, 31)});
    // No birth date gives "ismeretlen".
    Db::exec("UPDATE ugyfel SET Dat_szul = NULL WHERE Ugyfel = 4");
    m_main->ugyfel()->refresh();
    auto *sor = m_main->findChild<QLabel *>("lbl_kategoria");
    QVERIFY(sor);
    const QList<std::pair<int, QString>> esetek{
        {1, QStringLiteral("70 év feletti")}, {2, QStringLiteral("gyermek")}, {4, QStringLiteral("ismeretlen")}};
    for (const auto &[tag, kategoria] : esetek) {
        QVERIFY(m_main->UgyfelPozicional(tag));
        QCOMPARE(sor->text(), kategoria);
    }
}

// "Statisztika" ends the "Nyomtatások" menu; Ctrl+Shift+S opens it on this year.
void TestMain::statisticsFromThePrintsMenu()
{
    QStringList items;
    // Index 4 is "Nyomtatások"; its last two items must be a separator and the statistics action.
    for (QAction *a : m_main->menuBar()->actions()[4]->menu()->actions())
        items << (a->isSeparator() ? QString("-") : a->objectName());
    QCOMPARE(items.mid(items.size() - 2), QStringList({"-", "aStatisztika"}));
    QString opened;
    int ev = 0;
    QVERIFY(driveModal([this] { QTest::keyClick(m_main.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
                       [&](QDialog *d) {
                           opened = d->windowTitle();
                           // The year spin box starts on the current year.
                           ev = d->findChild<QSpinBox *>("seEv")->value();
                           d->reject();
                       }));
    QCOMPARE(opened, QStringLiteral("Statisztika"));
    QCOMPARE(ev, QDate::currentDate().year());
}

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test;
// the moc include supplies the meta-object code of this file's Q_OBJECT class.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
