// The login dialog: the exact-case credential check, one log row per attempt,
// the password change and the keyboard of the dialog.
#include "admin/Login.h"
#include "platform/db/DataFolder.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The log as "code:flag" in the order of the attempts.
QStringList naplo()
{
    // Rows come back in the order of the naplo column, one per attempt. Each row joins the user
    // code, kept exactly as it was typed, with the flag; a refused attempt in another letter case
    // gives "Rendszergazda:N".
    QStringList rows;
    Db::Statement st("SELECT felhasznalo, sikeres FROM naplo ORDER BY naplo");
    while (st.step())
        rows << st.column(0).toString() + ":" + st.column(1).toString();
    return rows;
}

// True when the user's stored password is typed: only a hash is stored, and it matches.
bool jelszava(const QString &user, const QString &typed)
{
    // Both conditions must hold. A user whose plain jelszo column is still filled gives false even
    // when the hash would match, which is how the plain-password tests tell a converted row from
    // an unconverted one.
    return Db::scalar("SELECT jelszo FROM felhasznalo WHERE felhasznalo = ?", {user}).isNull() &&
           Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = ?", {user}), typed);
}

// Presses the password change button of login and answers the input dialogs
// that come in turn: a text is typed and OK pressed, a null text (or none left)
// presses Mégsem. Gives how many came.
int answerInputs(Tfrm_Login *login, const QStringList &answers)
{
    // The counter is captured by reference, so each input dialog that driveModals hands over takes
    // the next answer. answers.value() gives a null QString past the end of the list, so any extra
    // dialog presses Mégsem instead of waiting.
    int asked = 0;
    return driveModals([login] { login->findChild<QPushButton *>("btnUjJelszo")->click(); },
                       [&](QDialog *w) {
                           const QString answer = answers.value(asked++);
                           // Only a null text presses Mégsem; an empty but non-null QString is
                           // typed and confirmed, which is how passwordChangeToEmptyRefused
                           // submits an empty new password.
                           if (answer.isNull()) {
                               w->findChild<QPushButton *>("btnMegsem")->click();
                           } else {
                               w->findChild<QLineEdit *>("edtErtek")->setText(answer);
                               w->findChild<QPushButton *>("btnOK")->click();
                           }
                       });
}

} // namespace

// Each slot runs on a fresh data folder and a freshly shown dialog from init, and cleanup drops
// both, so nothing carries over between test functions or data rows.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void attempt_data();
    void attempt();
    void failuresThenSuccessLogFourRows();
    void cancelEndsWithoutLogin();
    void passwordChange();
    void passwordChangeWithWrongPassword();
    void passwordChangeMismatch();
    void passwordChangeCancelled();
    void passwordChangeToEmptyRefused();
    void passwordLength_data();
    void passwordLength();
    void plainPasswordHashedAtFirstLogin_data();
    void plainPasswordHashedAtFirstLogin();
    void loginSetsRightsAndWorkstation();
    void enterMovesOnAndPressesButtons();

private:
    void type(const QString &user, const QString &password);
    std::unique_ptr<TestDataFolder> m_folder;
    // Owned by the test object so that cleanup can destroy the dialog before the data folder it
    // was built over is reset.
    std::unique_ptr<Tfrm_Login> m_dlg;
};

// Installed once, before init builds any dialog.
void TestLogin::initTestCase() { installWidgetBehaviour(); }

void TestLogin::init()
{
    // The session is reset before the new data folder is made, so a login from an earlier test
    // leaves no user or rights behind.
    session() = Session();
    m_folder = std::make_unique<TestDataFolder>();
    // kata is added with a NULL plain password and no hash; the tests that need a plain password
    // for kata set it themselves.
    Db::exec("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo) VALUES ('kata', 'Kata', NULL)");
    // Armed before the dialog is built, so every message box the dialog shows is recorded in
    // MessageBoxHook::shown() instead of waiting for a click.
    MessageBoxHook::arm();
    m_dlg = std::make_unique<Tfrm_Login>();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void TestLogin::cleanup()
{
    // The dialog is destroyed first, while the hook and the data folder still exist. The session
    // is reset last, so a login made by the test does not reach the next one.
    m_dlg.reset();
    MessageBoxHook::clear();
    m_folder.reset();
    session() = Session();
}

// Sets the text directly without key events, so neither field's Enter handling nor any focus
// change takes part.
void TestLogin::type(const QString &user, const QString &password)
{
    m_dlg->findChild<QLineEdit *>("edtFelhasznalo")->setText(user);
    m_dlg->findChild<QLineEdit *>("edtJelszo")->setText(password);
}

void TestLogin::attempt_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // Only the first row logs in. The code and the password are compared in exact letter case, and
    // a user that does not exist is refused like a wrong password.
    QTest::newRow("right code and password") << "rendszergazda" << DataFolder::DefaultPassword << true;
    QTest::newRow("code in another letter case") << "Rendszergazda" << DataFolder::DefaultPassword << false;
    QTest::newRow("password in another letter case") << "rendszergazda" << "VORN" << false;
    QTest::newRow("no such user") << "senki" << "x" << false;
    // kata has NULL in jelszo and no hash from init, so this row shows that an empty typed
    // password does not match a missing one.
    QTest::newRow("empty password against a null one") << "kata" << "" << false;
}

void TestLogin::attempt()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    type(user, password);
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(m_dlg->belepett(), accepted);
    // An accepted dialog closes with Accepted. A refused one stays open, isVisible() is true, and
    // result() stays Rejected, as the comparisons here require.
    QCOMPARE(m_dlg->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(m_dlg->isVisible(), !accepted);
    // Exactly one log row per click, holding the code as typed, even for "senki", who has no user
    // row.
    QCOMPARE(naplo(), QStringList{user + (accepted ? ":I" : ":N")});
    if (accepted) {
        QVERIFY(MessageBoxHook::shown().isEmpty());
    } else {
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("Érvénytelen felhasználó, vagy jelszó"));
    }
    // The single log row's datum must lie within a minute of the test's clock, so the row is dated
    // at the attempt.
    const QDateTime at = Db::scalar("SELECT datum FROM naplo").toDateTime();
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
}

void TestLogin::failuresThenSuccessLogFourRows()
{
    for (const QString &p : {"a", "b", "c"}) {
        type("rendszergazda", p);
        m_dlg->findChild<QPushButton *>("btnOK")->click();
        QVERIFY(m_dlg->isVisible());
    }
    type("rendszergazda", DataFolder::DefaultPassword);
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(naplo(), QStringList({"rendszergazda:N", "rendszergazda:N", "rendszergazda:N", "rendszergazda:I"}));
    QVERIFY(m_dlg->belepett());
}

void TestLogin::cancelEndsWithoutLogin()
{
    type("rendszergazda", DataFolder::DefaultPassword);
    // Esc rejects the dialog even with valid credentials typed, and it writes no log row.
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    QVERIFY(!m_dlg->belepett());
    QVERIFY(naplo().isEmpty());
}

void TestLogin::passwordChange()
{
    type("rendszergazda", DataFolder::DefaultPassword);
    // The change needs the current code and password in the fields. Two input dialogs then ask for
    // the new password and its repeat, both answered with the same text.
    const int asked = answerInputs(m_dlg.get(), {"ujjelszo1234", "ujjelszo1234"});
    QCOMPARE(asked, 2);
    QVERIFY(jelszava("rendszergazda", "ujjelszo1234"));
    // Every history row the change wrote names rendszergazda, the user whose password changed.
    QCOMPARE(storedRows("SELECT DISTINCT felhasznalo FROM valtozas"), QStringList({"rendszergazda"}));
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Üzenet"));
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("Jelszó változtatás kész."));
    QVERIFY(naplo().isEmpty());  // a password change is no login attempt
    // Still open, still holding the old password: OK now fails.
    QVERIFY(m_dlg->isVisible());
    // The fields still hold the default password, which no longer matches.
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QVERIFY(!m_dlg->belepett());
    type("rendszergazda", "ujjelszo1234");
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QVERIFY(m_dlg->belepett());
}

void TestLogin::passwordChangeWithWrongPassword()
{
    // With a wrong current password the error box comes before any input dialog, so asked stays 0
    // and the stored password is untouched.
    type("rendszergazda", "rossz");
    const int asked = answerInputs(m_dlg.get(), {"x", "x"});
    // The short wait gives a late input dialog time to appear, so that asked == 0 really means
    // none came.
    QTest::qWait(100);
    QCOMPARE(asked, 0);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("Érvénytelen felhasználó, vagy jelszó"));
    QVERIFY(jelszava("rendszergazda", DataFolder::DefaultPassword));
    QVERIFY(naplo().isEmpty());
}

void TestLogin::passwordChangeMismatch()
{
    type("rendszergazda", DataFolder::DefaultPassword);
    // Both inputs are asked before the two texts are compared. The mismatch shows one box and
    // keeps the default password.
    const int asked = answerInputs(m_dlg.get(), {"egyik", "masik"});
    QCOMPARE(asked, 2);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("A megadott jelszavak nem egyezőek"));
    QVERIFY(jelszava("rendszergazda", DataFolder::DefaultPassword));
}

void TestLogin::passwordChangeCancelled()
{
    type("rendszergazda", DataFolder::DefaultPassword);
    // The repeat is cancelled with a null text: nothing is stored and no box is shown.
    const int asked = answerInputs(m_dlg.get(), {"uj", QString()});
    QCOMPARE(asked, 2);
    QVERIFY(MessageBoxHook::shown().isEmpty());
    QVERIFY(jelszava("rendszergazda", DataFolder::DefaultPassword));
}

void TestLogin::passwordChangeToEmptyRefused()
{
    // An empty password could never be typed at the login: refused at once.
    type("rendszergazda", DataFolder::DefaultPassword);
    // The empty first answer is refused before the repeat is asked, so only one input dialog comes
    // and "x" is never used. The default password still logs in afterwards.
    QCOMPARE(answerInputs(m_dlg.get(), {"", "x"}), 1);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("Az új jelszó nem lehet üres."));
    QVERIFY(jelszava("rendszergazda", DataFolder::DefaultPassword));
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QVERIFY(m_dlg->belepett());
}

void TestLogin::passwordLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("stored");
    QTest::newRow("64 characters") << 64 << true;
    QTest::newRow("65 characters") << 65 << false;
}

void TestLogin::passwordLength()
{
    QFETCH(int, length);
    QFETCH(bool, stored);
    // "őrző-" is 5 characters, so 13 repeats give 65 and left() cuts that to 64 or 65. The
    // 64-character text is twelve full groups plus "őrző", ending without the dash; the
    // 65-character one ends with it.
    const QString uj = QString("őrző-").repeated(13).left(length);
    type("rendszergazda", DataFolder::DefaultPassword);
    answerInputs(m_dlg.get(), {uj, uj});
    // Exactly one of the two passwords holds afterwards: the new one at 64 characters, or the
    // default one at 65, together with the refusal box.
    QCOMPARE(jelszava("rendszergazda", uj), stored);
    QCOMPARE(jelszava("rendszergazda", DataFolder::DefaultPassword), !stored);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].text, stored ? QString("Jelszó változtatás kész.")
                                                     : QString("A jelszó legfeljebb 64 karakter lehet."));
    if (stored) { // the whole password is needed, not its first characters
        // Cut to 63 of the 64 characters, the text is refused, so the login compares the whole
        // stored password.
        type("rendszergazda", uj.left(63));
        m_dlg->findChild<QPushButton *>("btnOK")->click();
        QVERIFY(!m_dlg->belepett());
        type("rendszergazda", uj);
        m_dlg->findChild<QPushButton *>("btnOK")->click();
        QVERIFY(m_dlg->belepett());
    }
}

// A user of older data still has a plain password: the first login with it
// stores its hash and empties it; a failed one changes nothing.
void TestLogin::plainPasswordHashedAtFirstLogin_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right password") << "titok" << true;
    QTest::newRow("wrong password") << "Titok" << false;
    QTest::newRow("empty password") << "" << false;
}

void TestLogin::plainPasswordHashedAtFirstLogin()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Only kata gets the plain 'titok' with a NULL hash; rendszergazda keeps its hash throughout.
    Db::exec("UPDATE felhasznalo SET jelszo = 'titok', jelszo_hash = NULL WHERE felhasznalo = 'kata'");
    type("kata", typed);
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(m_dlg->belepett(), accepted);
    // Ordered by code, kata comes before rendszergazda. Each row is jelszo and whether a hash
    // exists, e.g. "titok|0" before a successful login and "null|1" after it.
    const QStringList stored = storedRows("SELECT jelszo, jelszo_hash IS NOT NULL FROM felhasznalo ORDER BY felhasznalo");
    QCOMPARE(stored, accepted ? QStringList({"null|1", "null|1"}) : QStringList({"titok|0", "null|1"}));
    if (accepted) {
        QVERIFY(jelszava("kata", "titok"));
        // The history keeps no password, only that it changed, and names the
        // user who logged in and the workstation.
        QCOMPARE(storedRows("SELECT mezo, regi, uj FROM valtozas WHERE tabla = 'felhasznalo' ORDER BY mezo"),
                 QStringList({"jelszo|(módosítva)|null", "jelszo_hash|null|(módosítva)"}));
        // The query itself compares gep with this workstation's name. "kata|1" as the only
        // distinct row means every history row of the conversion names kata and this workstation.
        QCOMPARE(storedRows("SELECT DISTINCT felhasznalo, gep = ? FROM valtozas", {workstationName()}),
                 QStringList({"kata|1"}));
        // The next login checks the hash.
        m_dlg->show();
        // The accepted dialog was shown again. With jelszo now NULL, this login can succeed only
        // through the stored hash.
        type("kata", "titok");
        m_dlg->findChild<QPushButton *>("btnOK")->click();
        QVERIFY(m_dlg->belepett());
    } else {
        // A refused login leaves the session with no user and not logged on.
        QVERIFY(session().user.isEmpty());
        QVERIFY(!session().loginOn);
    }
}

void TestLogin::loginSetsRightsAndWorkstation()
{
    // Reset here and again at the end, so the rights set below are seen only by this test.
    session() = Session();
    // torzsszerkeszt 'I' and rendszergazda 'N' must come out in the session as referenceEditor
    // true and admin false.
    Db::exec("UPDATE felhasznalo SET jelszo = 'titok', torzsszerkeszt = 'I', rendszergazda = 'N' WHERE felhasznalo = 'kata'");
    type("kata", "titok");
    m_dlg->findChild<QPushButton *>("btnOK")->click();
    QVERIFY(session().loginOn);
    QCOMPARE(session().user, QString("kata"));
    QVERIFY(!session().admin);
    QVERIFY(session().referenceEditor);
    QVERIFY(!workstationName().isEmpty());
    // The log row's gep holds the same workstation name the test reads, which is first checked to
    // be non-empty.
    QCOMPARE(Db::scalar("SELECT gep FROM naplo").toString(), workstationName());
    session() = Session();
}

void TestLogin::enterMovesOnAndPressesButtons()
{
    auto *user = m_dlg->findChild<QLineEdit *>("edtFelhasznalo");
    auto *password = m_dlg->findChild<QLineEdit *>("edtJelszo");
    user->setFocus();
    // QTRY_VERIFY polls, because focus changes arrive through the event loop.
    QTRY_VERIFY(user->hasFocus());
    QTest::keyClicks(user, "rendszergazda");
    // Return in the code field only moves focus to the password field; it does not log in.
    QTest::keyClick(user, Qt::Key_Return);
    QTRY_VERIFY(password->hasFocus());
    QTest::keyClicks(password, DataFolder::DefaultPassword);
    QTest::keyClick(password, Qt::Key_Return);
    auto *ok = m_dlg->findChild<QPushButton *>("btnOK");
    QTRY_VERIFY(ok->hasFocus());
    QVERIFY(naplo().isEmpty());  // no default button: Enter only moved on so far
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(m_dlg->belepett());
    QCOMPARE(naplo(), QStringList{"rendszergazda:I"});
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
