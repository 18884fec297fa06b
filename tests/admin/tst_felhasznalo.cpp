// Users: the edit dialog's checks and its empty password boxes, passwords
// stored only as hashes, the refused delete of the last user while the login
// is on and of the last administrator, the keys that open the dialog, and the
// yes/no pictures of the grid.
#include "admin/Felhasznalo.h"
#include "admin/FelhasznaloSzerkeszt.h"
#include "foundation/Beall.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

// The users as "code/name/password/admin/master" in key order.
QStringList felhasznalok()
{
    // Selects the plain jelszo column, not the hash, so a user whose password was stored only as a
    // hash shows "null" there. That is how the expected rows below prove no clear text was
    // written.
    return storedRows(
        "SELECT felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt FROM felhasznalo "
        "ORDER BY felhasznalo",
        {}, "null", u'/');
}

// Types text as the user would, replacing what the edit holds.
void retype(QLineEdit *e, const QString &text)
{
    // Focus first so the key clicks reach this edit, then select all so the typing replaces the
    // old text rather than adding to it.
    e->setFocus();
    e->selectAll();
    // Typing an empty string sends no keys, so a Backspace is what clears the selected text; the
    // edit then ends up empty, not untouched.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
}

// Collects the captions of the visible actions, with each separator as "-". On an empty list,
// value(-1) gives an empty string, so a leading separator is still kept.
QStringList visibleCaptions(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions) {
        if (!a->isVisible())
            continue;
        const QString t = a->isSeparator() ? "-" : a->text();
        if (t != "-" || texts.value(texts.size() - 1) != "-") // a menu shows adjacent separators as one
            texts << t;
    }
    return texts;
}

// The row seeded by init() as felhasznalok() sees it. The password column reads null because
// init() writes only jelszo_hash.
const QString Gazda = QStringLiteral("gazda/Gazda/null/I/I");

// True when typed is the user's stored password.
bool jelszava(const QString &user, const QString &typed)
{
    // Reads the stored hash for the user and lets Password::verify compare the typed text against
    // it; the plain jelszo column plays no part.
    return Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?", {user}), typed);
}

} // namespace

// Each test starts from init(): one user "gazda" whose password hashes "vorn", who has both
// rights, and a fresh users window over that table.
class TestFelhasznalo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    // Recreated by init() for every test and destroyed in cleanup(), so no data-set state carries
    // over between tests.
    std::unique_ptr<Tfrm_Felhasznalo> m_w;

    // Key clicks on the grid need an active window; the result is passed to QVERIFY so a window
    // that never activates fails the test early.
    bool showWindow()
    {
        m_w->show();
        m_w->activateWindow();
        return QTest::qWaitForWindowActive(m_w.get());
    }

private slots:
    // Runs once, before any test builds a window.
    void initTestCase() { installWidgetBehaviour(); }
    // Order matters: the data folder must exist before any Db call, and the seeding must happen
    // before the window opens its table so the grid holds exactly the one seeded row.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        // Resets the settings to defaults so a value changed by one test cannot leak into the
        // next.
        Beall() = TBeall();
        // Armed before any window code runs, so every message box the window raises is recorded
        // and can be read back through shown().
        MessageBoxHook::arm();
        Db::exec("DELETE FROM felhasznalo");
        Db::exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo_hash, rendszergazda, torzsszerkeszt) "
                 "VALUES ('gazda', 'Gazda', ?, 'I', 'I')",
                 {Password::hash("vorn")});
        m_w = std::make_unique<Tfrm_Felhasznalo>();
        // The grid shows nothing until the table is opened; tests that change rows later call
        // refresh() to see them.
        m_w->Tbl()->open();
    }
    void cleanup()
    {
        // The window is reset first, then the hook is cleared, and the data folder is dropped
        // last.
        m_w.reset();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    // Checks the toolbar and the context menu, with runs of separators collapsed, then the column
    // titles, the status text with one row seeded, and the column widths.
    void windowLayout()
    {
        QVERIFY(showWindow());
        QCOMPARE(visibleCaptions(m_w->toolBar()->actions()),
                 QStringList({"Új", "Szerkeszt", "Töröl", "-", "Bezár"}));
        QCOMPARE(visibleCaptions(m_w->contextMenu()->actions()),
                 QStringList({"Új Felhasználó", "Szerkeszt", "Töröl", "-", "Bezár"}));
        QStringList titles;
        for (int c = 0; c < m_w->model()->columnCount(); ++c)
            titles << m_w->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"kód", "felhasználó", "rendszergazda", "törzs.szerkeszt"}));
        QCOMPARE(m_w->statusPanel(0)->text(), QStringLiteral("1: 1"));
        // The yes/no columns are at least as wide as designed and as their titles; the
        // first two share the rest, a third and two thirds; nothing needs scrolling.
        QHeaderView *header = m_w->grid()->horizontalHeader();
        // Columns 2 and 3 must be at least 77 and 90 wide, or wider if their header needs more
        // room.
        for (int c : {2, 3})
            QVERIFY(m_w->grid()->columnWidth(c) >= qMax(c == 2 ? 77 : 90, header->sectionSizeHint(c)));
        QVERIFY(header->length() <= m_w->grid()->viewport()->width());
        // Two sizes, so the split is shown to be recomputed on resize and not fixed when the
        // window is built.
        for (const QSize size : {QSize(498, 358), QSize(700, 400)}) {
            m_w->resize(size);
            // Worked example: if the grid is 480 wide and columns 2 and 3 sit at 77 and 90, free =
            // 480 - 205 = 275. Column 0 is then int(90.75) = 90 and column 1 is int(184.25) = 184.
            // Any widening of columns 2 and 3 comes out of the free space.
            const int free = m_w->grid()->width() - 205 - (m_w->grid()->columnWidth(2) - 77) -
                             (m_w->grid()->columnWidth(3) - 90);
            QCOMPARE(m_w->grid()->columnWidth(0), int(free * 0.33));
            QCOMPARE(m_w->grid()->columnWidth(1), int(free * 0.67));
        }
    }

    // Ins (window and menu), F2, Enter and a double-click in the grid open the dialog.
    void keysOpenTheDialog_data()
    {
        // "how" selects the gesture inside the opener lambda; "inserting" selects whether Insert
        // or Edit state and an empty or filled code box are expected.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inserting");
        QTest::newRow("Ins") << "ins" << true;
        QTest::newRow("menu item") << "menu" << true;
        QTest::newRow("F2") << "f2" << false;
        QTest::newRow("Enter in the grid") << "enter" << false;
        QTest::newRow("double-click") << "double" << false;
    }
    void keysOpenTheDialog()
    {
        QFETCH(QString, how);
        QFETCH(bool, inserting);
        QVERIFY(showWindow());
        DataSet::State state = DataSet::State::Browse;
        QString code, rights;
        QWidget *grid = m_w->grid();
        // The opener lambda triggers the gesture and the second lambda runs while the dialog is
        // up. The result tells whether the dialog closed.
        const bool closed = driveModal(
            [&] {
                if (how == "ins")
                    QTest::keyClick(grid, Qt::Key_Insert);
                else if (how == "menu")
                    m_w->contextMenu()->actions().first()->trigger();
                else if (how == "f2")
                    QTest::keyClick(grid, Qt::Key_F2);
                else if (how == "enter")
                    QTest::keyClick(grid, Qt::Key_Return);
                else
                    doubleClickCell(m_w->grid(), 0, 1);
            },
            [&](QDialog *dlg) {
                QVERIFY(qobject_cast<Tfrm_FelhasznaloSzerkeszt *>(dlg));
                // Read while the dialog is still open; after Cancel the state is back to Browse.
                state = m_w->Tbl()->state();
                code = dlg->findChild<QLineEdit *>("DBEdit1")->text();
                // Concatenates both stored flags and adds "ticked" for each ticked box. A new row
                // giving exactly "NN" proves both fields default to N and neither box starts
                // ticked.
                rights = m_w->Tbl()->value("rendszergazda").toString() +
                         m_w->Tbl()->value("torzsszerkeszt").toString();
                for (const char *c : {"DBCheckBox1", "DBCheckBox2"})
                    if (dlg->findChild<QCheckBox *>(c)->isChecked())
                        rights += "ticked";
                dlg->findChild<QPushButton *>("btnCancel")->click();
            });
        QVERIFY(closed);
        QCOMPARE(state, inserting ? DataSet::State::Insert : DataSet::State::Edit);
        QCOMPARE(code, inserting ? QString() : QStringLiteral("gazda"));
        if (inserting)
            QCOMPARE(rights, QStringLiteral("NN")); // a new user has neither right
        // Cancel must both leave no pending insert or edit and leave the table exactly as seeded.
        QVERIFY(!m_w->Tbl()->isEditing());          // cancelled
        QCOMPARE(felhasznalok(), QStringList{Gazda});
    }

    // The dialog's checks: no password for a new user, a differing repetition,
    // a failed post. Every refusal keeps it open with the row still being
    // inserted or edited. A password typed is stored as its hash only; both
    // boxes left empty keep the stored one.
    void editDialogChecks_data()
    {
        QTest::addColumn<bool>("newUser");
        // In the next three columns a null string means the box is not touched, while "" means it
        // is retyped to empty with Backspace.
        QTest::addColumn<QString>("code");       // null: not touched
        QTest::addColumn<QString>("password");   // null: not touched
        QTest::addColumn<QString>("repetition"); // null: not touched
        QTest::addColumn<QString>("message");    // empty: accepted
        QTest::addColumn<QStringList>("users");  // the table afterwards
        QTest::addColumn<QString>("verifies");   // the password the edited user has afterwards
        const QString none;
        const QStringList unchanged{Gazda};
        // Every refusing row expects the table unchanged, and a null "verifies" skips the password
        // checks for the edited user.
        QTest::newRow("new user without password")
            << true << "kata" << none << none << "Hiányos adat megadás" << unchanged << none;
        QTest::newRow("new user with a password and an empty repetition")
            << true << "kata" << "titok" << none << "Hibás jelszó megadás" << unchanged << none;
        QTest::newRow("repetition differs in letter case")
            << true << "kata" << "titok" << "Titok" << "Hibás jelszó megadás" << unchanged << none;
        QTest::newRow("both boxes left empty on edit keep the password")
            << false << none << "" << "" << "" << unchanged << "vorn";
        QTest::newRow("repetition only on edit") << false << none << none << "mas" << "Hibás jelszó megadás"
                                                 << unchanged << "vorn";
        QTest::newRow("post fails: code taken")
            << true << "gazda" << "titok" << "titok" << "Hiányos adat megadás" << unchanged << none;
        QTest::newRow("post fails: no code")
            << true << none << "titok" << "titok" << "Hiányos adat megadás" << unchanged << none;
        // The new user's name and plain password both read null: only the code, the default rights
        // and the hash are written.
        QTest::newRow("new user complete")
            << true << "kata" << "titok" << "titok" << "" << QStringList({Gazda, "kata/null/null/N/N"}) << "titok";
        // "hosszú jelszó " is 14 characters; five copies make 70, cut to the first 64.
        const QString long64 = QString("hosszú jelszó ").repeated(5).left(64);
        QTest::newRow("password of 64 characters typed twice")
            << true << "kata" << long64 << long64 << "" << QStringList({Gazda, "kata/null/null/N/N"}) << long64;
        QTest::newRow("new password on edit") << false << none << "uj" << "uj" << "" << unchanged << "uj";
    }
    void editDialogChecks()
    {
        QFETCH(bool, newUser);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, repetition);
        QFETCH(QString, message);
        QFETCH(QString, verifies);
        bool editing = false;
        // Editing always acts on gazda, the only row and thus the current one.
        const bool closed = driveModal([&] { (newUser ? m_w->aUj() : m_w->aSzerkeszt())->trigger(); },
                                       [&](QDialog *dlg) {
                                           if (!code.isNull())
                                               retype(dlg->findChild<QLineEdit *>("DBEdit1"), code);
                                           if (!password.isNull())
                                               retype(dlg->findChild<QLineEdit *>("DBEdit2"), password);
                                           if (!repetition.isNull())
                                               retype(dlg->findChild<QLineEdit *>("Edit1"), repetition);
                                           dlg->findChild<QPushButton *>("btnOK")->click();
                                           // Read just after OK, inside the handler. If the dialog
                                           // refused, it is still open and the row is still in
                                           // Insert or Edit state.
                                           editing = m_w->Tbl()->isEditing();
                                       });
        // Whatever happened in the dialog, once it is gone no insert or edit is left pending.
        QVERIFY(!m_w->Tbl()->isEditing());
        // The dialog closes exactly when no error message is expected.
        QCOMPARE(closed, message.isEmpty());
        QCOMPARE(editing, !closed); // a refusal keeps the row being inserted or edited
        if (closed) {
            QVERIFY(MessageBoxHook::shown().isEmpty());
        } else {
            // A refusal shows exactly one box, captioned "Hiba", with the expected text.
            QCOMPARE(MessageBoxHook::shown().size(), 1);
            QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
            QCOMPARE(MessageBoxHook::shown()[0].text, message);
        }
        // QTEST compares against the "users" column of the current data row.
        QTEST(felhasznalok(), "users");
        const QString user = newUser ? code : QStringLiteral("gazda");
        if (!verifies.isNull()) {
            // Both the typed password and the same text one character shorter are checked, e.g.
            // "titok" must verify and "tito" must not, so a hash of a truncated value would fail.
            QVERIFY(jelszava(user, verifies));
            QVERIFY(!jelszava(user, verifies.left(verifies.size() - 1)));
        }
        // Gazda keeps "vorn" unless gazda itself was edited with a new password. For example, "new
        // password on edit" expects "uj", and "both boxes left empty" expects "vorn" again.
        QVERIFY(jelszava("gazda", newUser || verifies.isNull() ? "vorn" : verifies));
    }

    // The dialog never shows the stored password: both boxes are empty.
    void nameOnlyEditNeedsNoRetyping()
    {
        QStringList boxes;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        const bool closed = driveModal([&] { m_w->aSzerkeszt()->trigger(); },
                                       [&](QDialog *dlg) {
                                           // Both the password box and its repetition are read
                                           // before anything is typed.
                                           for (const char *name : {"DBEdit2", "Edit1"})
                                               boxes << dlg->findChild<QLineEdit *>(name)->text();
                                           echo = dlg->findChild<QLineEdit *>("Edit1")->echoMode();
                                           // Only the name is changed; OK must succeed with both
                                           // password boxes left empty.
                                           retype(dlg->findChild<QLineEdit *>("DBEdit3"), "Gazda Géza");
                                           dlg->findChild<QPushButton *>("btnOK")->click();
                                       });
        QCOMPARE(boxes, QStringList({"", ""}));
        QCOMPARE(echo, QLineEdit::Password);
        QVERIFY(closed);
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QCOMPARE(felhasznalok(), QStringList{"gazda/Gazda Géza/null/I/I"});
        // The name change must not touch the hash.
        QVERIFY(jelszava("gazda", "vorn"));
    }

    // The last administrator can neither lose the right nor be deleted.
    void lastAdministrator_data()
    {
        // Whether kata, the second user, is an administrator decides if gazda is the last one.
        QTest::addColumn<QString>("otherAdmin"); // the second user's rendszergazda
        QTest::addColumn<bool>("remove");        // delete gazda, otherwise untick the right
        QTest::addColumn<bool>("refused");
        QTest::newRow("untick, the other user no administrator") << "N" << false << true;
        QTest::newRow("untick, another administrator") << "I" << false << false;
        QTest::newRow("delete, the other user no administrator") << "N" << true << true;
        QTest::newRow("delete, another administrator") << "I" << true << false;
    }
    void lastAdministrator()
    {
        QFETCH(QString, otherAdmin);
        QFETCH(bool, remove);
        QFETCH(bool, refused);
        // kata gets no name and no password; refresh() is needed because the window's data set
        // does not see rows written straight to the database.
        Db::exec("INSERT INTO felhasznalo (felhasznalo, rendszergazda, torzsszerkeszt) VALUES ('kata', ?, 'N')",
                 {otherAdmin});
        m_w->Tbl()->refresh();
        // Moves to gazda so that the delete or the edit acts on that row and not on kata.
        QVERIFY(m_w->Tbl()->locate("felhasznalo", "gazda"));
        const QString Utolso = QStringLiteral("Legalább egy rendszergazdára szükség van.");
        if (remove) {
            // Answers the delete confirmation with Yes. When the delete is refused, the error box
            // is shown instead of the question, which is why last() is read.
            MessageBoxHook::expect(QMessageBox::Yes);
            m_w->aTorol()->trigger();
            QCOMPARE(MessageBoxHook::shown().last().text, refused ? Utolso : QString("Valóban töröljem a sort?"));
            QCOMPARE(Db::scalar("SELECT COUNT(*) FROM felhasznalo WHERE felhasznalo = 'gazda'").toInt(), refused ? 1 : 0);
            return;
        }
        bool editing = false;
        driveModal([&] { m_w->aSzerkeszt()->trigger(); },
                   [&](QDialog *dlg) {
                       // Gazda starts with the right, so this click unticks it; the check at the
                       // end shows that the box is tied to rendszergazda.
                       dlg->findChild<QCheckBox *>("DBCheckBox1")->click();
                       dlg->findChild<QPushButton *>("btnOK")->click();
                       editing = m_w->Tbl()->isEditing();
                   });
        QCOMPARE(editing, refused);
        QCOMPARE(MessageBoxHook::shown().size(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(MessageBoxHook::shown()[0].text, Utolso);
        QCOMPARE(Db::scalar("SELECT rendszergazda FROM felhasznalo WHERE felhasznalo = 'gazda'").toString(),
                 refused ? QString("I") : QString("N"));
    }

    void deleteUser_data()
    {
        QTest::addColumn<bool>("secondUser");
        // A QVariant, so that one row can store NULL as the login switch.
        QTest::addColumn<QVariant>("vanbelep");
        QTest::addColumn<QString>("admin"); // gazda's rendszergazda
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("refusal"); // empty: the question is asked
        QTest::addColumn<int>("left");
        const QString lastUser = "Az utolsó felhasználó nem törölhető, amíg a belépés be van kapcsolva.";
        const QString lastAdmin = "Legalább egy rendszergazdára szükség van.";
        QTest::newRow("last user, login on: refused") << false << QVariant("I") << "I" << true << lastUser << 1;
        QTest::newRow("last user, login off") << false << QVariant("N") << "N" << true << "" << 0;
        QTest::newRow("last user, login switch null") << false << QVariant() << "N" << true << "" << 0;
        QTest::newRow("last user an administrator, login off: refused")
            << false << QVariant("N") << "I" << true << lastAdmin << 1;
        QTest::newRow("one of two users, login on") << true << QVariant("I") << "I" << true << "" << 1;
        QTest::newRow("one of two users, answer no") << true << QVariant("I") << "I" << false << "" << 2;
    }
    void deleteUser()
    {
        QFETCH(bool, secondUser);
        QFETCH(QVariant, vanbelep);
        QFETCH(QString, admin);
        QFETCH(bool, yes);
        QFETCH(QString, refusal);
        QFETCH(int, left);
        // Runs before kata is inserted, so only gazda's right is set here.
        Db::exec("UPDATE felhasznalo SET rendszergazda = ?", {admin});
        if (secondUser) {
            Db::exec("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, torzsszerkeszt) "
                     "VALUES ('kata', 'k', 'I', 'N')");
        }
        m_w->Tbl()->refresh();
        // A null QVariant writes NULL; the "login switch null" row expects this to allow the
        // delete, just as N does.
        Db::exec("UPDATE beallit SET vanbelep = ?", {vanbelep});
        QVERIFY(showWindow());
        MessageBoxHook::expect(yes ? QMessageBox::Yes : QMessageBox::No);
        // Ctrl+Delete on the grid starts the delete.
        QTest::keyClick(m_w->grid(), Qt::Key_Delete, Qt::ControlModifier);
        // Exactly one box: either the refusal or the question, never both.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        const MessageBoxHook::Shown box = MessageBoxHook::shown()[0];
        if (refusal.isEmpty()) {
            QCOMPARE(box.caption, QStringLiteral("Megerősítés"));
            QCOMPARE(box.text, QStringLiteral("Valóban töröljem a sort?"));
        } else {
            QCOMPARE(box.caption, QStringLiteral("Hiba"));
            QCOMPARE(box.text, refusal);
        }
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM felhasznalo").toInt(), left);
        // The window's data set must agree with the table, so a refused or declined delete leaves
        // no row hidden from the grid.
        QCOMPARE(m_w->Tbl()->recordCount(), left);
    }

    // The yes/no cells show a green tick for "I" and a grey cross otherwise, 32 pixels in.
    void yesNoPictures()
    {
        // kata has N and NULL, so the grey cross is checked both for an explicit N and for a null
        // value.
        Db::exec("INSERT INTO felhasznalo (felhasznalo, rendszergazda, torzsszerkeszt) VALUES ('kata', 'N', "
                 "NULL)");
        m_w->Tbl()->refresh();
        QVERIFY(showWindow());
        // Grabs one cell from the viewport and counts green pixels, grey pixels, and marked pixels
        // left of x = 32.
        auto marks = [this](int row, int column) {
            const QRect cell = m_w->grid()->visualRect(m_w->model()->index(row, column));
            const QImage img = m_w->grid()->viewport()->grab(cell).toImage();
            int green = 0, grey = 0, leftOfPicture = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // The green test needs green to clearly outweigh red and blue. The grey test
                    // needs the three channels within 12 of each other at a middle brightness,
                    // which excludes white and black backgrounds.
                    const bool isGreen =
                        c.green() > 100 && c.green() - c.red() > 60 && c.green() - c.blue() > 60;
                    const bool isGrey = qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 &&
                                        c.red() > 110 && c.red() < 190;
                    green += isGreen;
                    grey += isGrey;
                    if ((isGreen || isGrey) && x < 32)
                        ++leftOfPicture;
                }
            // Fewer than six matching pixels count as no picture. For example, 40 green pixels, no
            // grey ones and none left of 32 give "tick".
            return QStringLiteral("%1%2%3")
                .arg(green > 5 ? "tick" : "")
                .arg(grey > 5 ? "cross" : "")
                .arg(leftOfPicture ? " left of 32" : "");
        };
        // Rows come in key order, so kata is row 1 and gazda row 0.
        QCOMPARE(m_w->Tbl()->valueAt(1, "felhasznalo").toString(), QStringLiteral("kata"));
        QCOMPARE(marks(0, 2), QStringLiteral("tick"));
        QCOMPARE(marks(0, 3), QStringLiteral("tick"));
        QCOMPARE(marks(1, 2), QStringLiteral("cross"));
        QCOMPARE(marks(1, 3), QStringLiteral("cross")); // null
    }
};

// Creates the application object that the widget tests need, then runs every private slot in turn.
QTEST_MAIN(TestFelhasznalo)
#include "tst_felhasznalo.moc"
