// The password dialog "Adatbázis jelszó" against a private server: a password
// the server takes goes into the settings, one it refuses keeps the dialog
// open with its message, cancelling changes nothing; Tab and Enter walk it.
#include "foundation/Folders.h"
#include "platform/db/Server.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ServerConnection.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A password with a space and single quotes. The CREATE ROLE statement doubles each quote to give
// the server exactly this text.
const QString Password = QStringLiteral("Titok 'jó'");

// The ways the dialog can end. Only the three cancelling ways appear as data rows.
enum class Way { Ok, Megsem, Esc, CloseBox };

} // namespace

Q_DECLARE_METATYPE(Way)

class TestServerConnection : public QObject {
    Q_OBJECT

    std::unique_ptr<PgTestServer> m_server;
    // Holds the folders set up by initTestCase and the path of a password file that never exists.
    // It is removed with the test object.
    QTemporaryDir m_dir;

    // The role that must give its password.
    Db::ServerSettings roleSettings() const
    {
        // The test server's settings, switched to the role iroda with a stale password "elozo".
        // Any change to jelszo must therefore come from the dialog.
        Db::ServerSettings s = m_server->settings();
        s.felhasznalo = QStringLiteral("iroda");
        s.jelszo = QStringLiteral("elozo");
        return s;
    }

private slots:
    void initTestCase()
    {
        installWidgetBehaviour();
        // Folders are set to the temporary directory with a fixed 1280x1024 screen rect.
        folders() = Folders::fix(m_dir.path(), QString(), QRect(0, 0, 1280, 1024)); // the dialog keeps its place
        m_server = std::make_unique<PgTestServer>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        // run returns an empty string on success, otherwise the error.
        QCOMPARE(m_server->run("CREATE ROLE iroda LOGIN PASSWORD 'Titok ''jó'''"), QString());
        // A password file of the user running the tests must not answer.
        qputenv("PGPASSFILE", QFile::encodeName(m_dir.filePath("nincs.pgpass")));
    }
    void cleanupTestCase() { m_server.reset(); }
    // Every test starts armed, so an error box from a refused password is recorded instead of
    // blocking the dialog.
    void init() { MessageBoxHook::arm(); }
    void cleanup() { MessageBoxHook::clear(); }

    void showsTheServer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("text");
        QTest::newRow("server") << "iroda-szerver" << "vorn" << "iroda"
                                << "Kiszolgáló: iroda-szerver, port 5432\nAdatbázis: vorn\nFelhasználó: iroda";
        // An empty host is shown as "helyi gép". The port is 5432 in every row.
        QTest::newRow("this machine") << "" << "vorn" << "iroda"
                                      << "Kiszolgáló: helyi gép, port 5432\nAdatbázis: vorn\nFelhasználó: iroda";
        // Names containing "%" and a digit must appear exactly as given, never replaced by another
        // field.
        QTest::newRow("names with %") << "db%2" << "klub%1" << "%3x"
                                      << "Kiszolgáló: db%2, port 5432\nAdatbázis: klub%1\nFelhasználó: %3x";
    }
    // The dialog is cancelled, so askDatabasePassword returns false and nothing is sent to the
    // server.
    void showsTheServer()
    {
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, text);
        Db::ServerSettings s;
        s.motor = Db::Engine::PostgreSQL;
        s.kiszolgalo = host;
        s.adatbazis = database;
        s.felhasznalo = user;
        QString title, shown;
        bool hidden = false;
        QVERIFY(driveModal([&] { QVERIFY(!askDatabasePassword(s)); },
                           [&](QDialog *d) {
                               title = d->windowTitle();
                               shown = d->findChild<QLabel *>("lblKiszolgalo")->text();
                               // The password field must hide what is typed.
                               hidden = d->findChild<QLineEdit *>("edJelszo")->echoMode() == QLineEdit::Password;
                               d->findChild<QPushButton *>("btnMegsem")->click();
                           }));
        QCOMPARE(title, QStringLiteral("Adatbázis jelszó"));
        QCOMPARE(shown, text);
        QVERIFY(hidden);
    }

    // A password the server refuses is never taken: its message, and the
    // dialog stays with the text typed; the right one then goes through.
    void passwordTriedOnTheServer()
    {
        Db::ServerSettings s = roleSettings();
        bool stayed = false;
        QString kept;
        QVERIFY(driveModal([&] { QVERIFY(askDatabasePassword(s)); },
                           [&](QDialog *d) {
                               auto *e = d->findChild<QLineEdit *>("edJelszo");
                               typeText(e, "rossz");
                               d->findChild<QPushButton *>("btnOK")->click();
                               // Read right after the refused click. The dialog must still be
                               // visible, with the wrong text kept and selected so typing replaces
                               // it.
                               stayed = d->isVisible();
                               kept = e->selectedText();
                               typeText(e, Password);
                               d->findChild<QPushButton *>("btnOK")->click();
                           }));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("rossz"));
        // Only the accepted password is written into s.
        QCOMPARE(s.jelszo, Password);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
        const QString message = MessageBoxHook::shown()[0].text;
        QVERIFY2(message.startsWith("Nem sikerült kapcsolódni az adatbázishoz:\r\n") &&
                     message.contains("password authentication failed for user \"iroda\""),
                 qPrintable(message));
        // An empty result from testConnection means the saved settings really log in.
        QCOMPARE(Db::testConnection(s), QString());
    }

    void cancelKeepsTheSettings_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("Mégsem") << Way::Megsem;
        QTest::newRow("Esc") << Way::Esc;
        QTest::newRow("close box") << Way::CloseBox;
    }
    void cancelKeepsTheSettings()
    {
        QFETCH(Way, way);
        Db::ServerSettings s = roleSettings();
        // Each cancelling way must leave jelszo at "elozo" and show no message.
        QVERIFY(driveModal([&] { QVERIFY(!askDatabasePassword(s)); },
                           [&](QDialog *d) {
                               typeText(d->findChild<QLineEdit *>("edJelszo"), Password);
                               if (way == Way::Megsem)
                                   d->findChild<QPushButton *>("btnMegsem")->click();
                               else if (way == Way::Esc)
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                               else
                                   d->close();
                           }));
        QCOMPARE(s.jelszo, QStringLiteral("elozo"));
        QVERIFY(MessageBoxHook::shown().isEmpty());
    }

    // Tab walks the box and the two buttons; Enter moves from the box to OK
    // and presses it.
    void keys()
    {
        Db::ServerSettings s = roleSettings();
        QStringList tab, enter;
        QVERIFY(driveModal([&] { QVERIFY(askDatabasePassword(s)); },
                           [&](QDialog *) {
                               // Records the focus before each of three Tabs and once more after
                               // them. Focus has to start in the password box and come back to it.
                               for (int i = 0; i < 3; ++i) {
                                   tab << QApplication::focusWidget()->objectName();
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                               }
                               tab << QApplication::focusWidget()->objectName();
                               typeText(QApplication::focusWidget(), Password);
                               // The first Return only moves the focus from the box to OK. The
                               // second Return presses OK and accepts the password.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                               enter << QApplication::focusWidget()->objectName();
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           }));
        QCOMPARE(tab, (QStringList{"edJelszo", "btnOK", "btnMegsem", "edJelszo"}));
        QCOMPARE(enter, QStringList{"btnOK"});
        QCOMPARE(s.jelszo, Password);
    }
};

QTEST_MAIN(TestServerConnection)
#include "tst_ui_serverconnection.moc"
