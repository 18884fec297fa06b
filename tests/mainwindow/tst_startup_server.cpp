// Start-up with the tables on a database server: the password is asked only
// when the server wants one that neither Vorn.ini nor libpq's password file
// gives, and cancelling it ends the start.
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "mainwindow/Main.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestStartupServer : public QObject {
    Q_OBJECT

    std::unique_ptr<PgTestServer> m_server;
    std::unique_ptr<TestDataFolder> m_folder;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PgTestServer>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        QCOMPARE(m_server->run("CREATE ROLE iroda LOGIN PASSWORD 'titok'"), QString());
    }
    void cleanupTestCase() { m_server.reset(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Db::close(); // the start-up opens it itself
        Beall() = TBeall();
        session() = Session();
        MessageBoxHook::arm();
        qputenv("PGPASSFILE", QFile::encodeName(m_folder->root() + "/nincs.pgpass"));
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        Db::close();
        m_folder.reset();
    }

    // Each dialog of the start, by title, answered with Mégsem.
    void passwordAsked_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("server wants a password") << "PostgreSQL" << QStringList{"Adatbázis jelszó"};
        QTest::newRow("the embedded file asks none") << "SQLite" << QStringList{"Belépés azonosítás"};
    }
    void passwordAsked()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, dialogs);
        QFile ini(folders().settingsFile);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Alapertek]\nUtvonal=%1\n[Adatbazis]\nMotor=%2\nKiszolgalo=%3\nAdatbazis=postgres\n"
                                 "Felhasznalo=iroda\n")
                      .arg(m_folder->data(), motor, m_server->socketFolder())
                      .toUtf8());
        ini.close();
        QStringList seen;
        Tfrm_Main w;
        driveModals([&] { QVERIFY(!w.Inditas()); },
                    [&](QDialog *d) {
                        seen << d->windowTitle();
                        d->findChild<QPushButton *>("btnMegsem")->click();
                    });
        QCOMPARE(seen, dialogs);
        QVERIFY(MessageBoxHook::shown().isEmpty());
        QVERIFY(!Db::isOpen());
    }

    // A misspelt engine ends the start with its reason; no file of its own is
    // opened or made in the data folder.
    void unknownEngineRefused()
    {
        QFile::remove(Db::databaseFile(m_folder->data()));
        QFile ini(folders().settingsFile);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Alapertek]\nUtvonal=%1\n[Adatbazis]\nMotor=Postgres\n").arg(m_folder->data()).toUtf8());
        ini.close();
        Tfrm_Main w;
        driveModals([&] { QVERIFY(!w.Inditas()); }, [&](QDialog *d) { QFAIL(qPrintable("no dialog expected: " + d->windowTitle())); });
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QVERIFY2(MessageBoxHook::shown()[0].text.contains("Motor=Postgres"), qPrintable(MessageBoxHook::shown()[0].text));
        QVERIFY(!Db::isOpen());
        QVERIFY(!QFileInfo::exists(Db::databaseFile(m_folder->data())));
    }
};

QTEST_MAIN(TestStartupServer)
#include "tst_startup_server.moc"
