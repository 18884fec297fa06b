// Start-up and shut-down of the main window: the fatal exits, the data folder
// of the run, login or none, the caption, the window's place and font, and
// the settings written at close.
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "mainwindow/Main.h"
#include "mainwindow/Splash.h"
#include "platform/db/DataFolder.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/db/Session.h"
#include "admin/TorzsCimke.h"
#include "admin/TorzsMe.h"
#include "catches/TorzsHalfaj.h"
#include "payments/TorzsFiztip.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/PgCluster.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

void writeIni(const QString &text)
{
    // Replaces the whole settings file, so a test sees only the text it passes in.
    QFile f(folders().settingsFile);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString readIni()
{
    QFile f(folders().settingsFile);
    // An unreadable or missing file reads as an empty string, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the user does in the login dialog: logs in with the default user, or cancels.
std::function<void(QDialog *)> answerLogin(bool login)
{
    // login is captured by value, so the callback stays valid after answerLogin returns. The login
    // branch uses the defaults a new data folder comes with.
    return [login](QDialog *d) {
        if (login) {
            d->findChild<QLineEdit *>("edtFelhasznalo")->setText(DataFolder::DefaultUser);
            d->findChild<QLineEdit *>("edtJelszo")->setText(DataFolder::DefaultPassword);
            d->findChild<QPushButton *>("btnOK")->click();
        } else {
            d->findChild<QPushButton *>("btnMegsem")->click();
        }
    };
}

} // namespace

// Drives Tfrm_Main::Inditas through its refusals and successful starts, with a fresh data folder
// and settings file per test. Message boxes are recorded by MessageBoxHook, and modal dialogs are
// answered by driveModal/driveModals.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingDataFolderEnds();
    void missingDatabaseEnds();
    void unreadableMemberTableEnds();
    void loginCancelledEnds();
    void loginThenMainWindow();
    void noLoginUnlessAsked_data();
    void noLoginUnlessAsked();
    void dataFolderFromTheSettings_data();
    void dataFolderFromTheSettings();
    void installedFirstStart_data();
    void installedFirstStart();
    void installedFirstStartUnwritableEnds();
    void unwritableDataFolderEnds_data();
    void unwritableDataFolderEnds();
    void ownerMissingGivesEmptyBrackets();
    void placeAndFontWhenShown();
    void shutDownWritesSettingsAndKeepsTheRest();
    void splashFades();
    void refusedWhileMaintenanceHoldsTheFolder();
    void rightsOfTheUserLoggedIn_data();
    void rightsOfTheUserLoggedIn();
    void emptyServerDatabaseAsks_data();
    void emptyServerDatabaseAsks();

private:
    // Created in init and destroyed in cleanup, so no test sees another test's data folder.
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestStartup::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    Db::close();  // the start-up opens it itself
    // The settings and the session are global. Resetting them keeps values loaded by an earlier
    // test from satisfying this test's checks.
    Beall() = TBeall();
    session() = Session();
    // After arming, MessageBoxHook::shown() lists only the boxes of the current test, which the
    // size() == 1 checks rely on.
    MessageBoxHook::arm();
    // The default settings point at the fresh data folder. Tests that need other keys overwrite
    // the file.
    writeIni("[Alapertek]\nUtvonal=" + m_folder->data() + "\n");
}

void TestStartup::cleanup()
{
    MessageBoxHook::clear();
    // The database is closed before the folder that holds its file is removed.
    Db::close();
    m_folder.reset();
}

void TestStartup::missingDataFolderEnds()
{
    // The data folder is gone, and the settings name a folder that never existed, so no usable
    // folder remains and the start must stop with a single error box.
    QVERIFY(QDir(m_folder->data()).removeRecursively());
    writeIni("[Alapertek]\nUtvonal=" + m_folder->root() + "/nincs\n");
    Tfrm_Main w;
    QVERIFY(!w.Inditas());
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("Nem létező adatbázis mappa."));
    // The refusal comes before anything is opened.
    QVERIFY(!Db::isOpen());
}

void TestStartup::missingDatabaseEnds()
{
    // Only the database file is removed; the folder stays, so the failure is in opening, not in
    // finding the folder.
    QVERIFY(QFile::remove(Db::databaseFile(m_folder->data())));
    Tfrm_Main w;
    QVERIFY(!w.Inditas());
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QVERIFY(MessageBoxHook::shown()[0].text.startsWith("Adatbázis megnyitása sikertelen\r\n"));
    QVERIFY(!QFile::exists(Db::databaseFile(m_folder->data())));  // never made an empty one
}

void TestStartup::unreadableMemberTableEnds()
{
    // The settings read well; the member table is what the storage refuses.
    Db::open(m_folder->data());
    // The login is switched off so the start gets past the settings to the member table without a
    // dialog.
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::exec("DROP TABLE ugyfel");
    Db::close();
    Tfrm_Main w;
    QVERIFY(!w.Inditas());
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QVERIFY(MessageBoxHook::shown()[0].text.startsWith("Adatbázis megnyitása sikertelen\r\n"));
    // The error text has to name the table the storage refused.
    QVERIFY(MessageBoxHook::shown()[0].text.contains("ugyfel"));
    QVERIFY(!Db::isOpen());
}

void TestStartup::loginCancelledEnds()
{
    Tfrm_Main w;
    // driveModals returns how many dialogs it answered. Cancelling the one login dialog ends the
    // start with nothing left open.
    const int seen = driveModals([&] { QVERIFY(!w.Inditas()); }, answerLogin(false));
    QCOMPARE(seen, 1);
    QVERIFY(!Db::isOpen());
}

void TestStartup::loginThenMainWindow()
{
    Tfrm_Main w;
    const int seen = driveModals([&] { QVERIFY(w.Inditas()); }, answerLogin(true));
    QCOMPARE(seen, 1);
    QCOMPARE(w.windowTitle(), QString("Vorn V5.0.1.158: [Horgászegyesület]"));
    // A successful login writes exactly one row with sikeres = 'I' into naplo.
    QCOMPARE(Db::scalar("SELECT count(*) FROM naplo WHERE sikeres = 'I'").toInt(), 1);
    QCOMPARE(w.findChild<QLabel *>("lblCim")->text(), QString("Vorn V5.0.1.158"));
    QCOMPARE(w.statusPanel(1)->text(), QString("Sorrend: név"));
    QCOMPARE(w.ugyfel()->order(), QString("Ugyfel_nev"));
    QCOMPARE(w.tipusSzuro(), -1);
    // Beall().m is loaded from the database at start, shown here by two of its entries.
    QCOMPARE(Beall().m[0], QString("anyja neve"));
    QCOMPARE(Beall().m[5], QString("horgászhely"));
}

void TestStartup::noLoginUnlessAsked_data()
{
    // Only an exact upper-case 'I' asks for a login. 'N', NULL, a lower-case 'i' and a missing
    // settings row all start without one.
    QTest::addColumn<QString>("sql");
    QTest::newRow("switch N") << "UPDATE beallit SET vanbelep = 'N'";
    QTest::newRow("switch null") << "UPDATE beallit SET vanbelep = NULL";
    QTest::newRow("switch lower-case i") << "UPDATE beallit SET vanbelep = 'i'";
    QTest::newRow("no settings row") << "DELETE FROM beallit";
}

void TestStartup::noLoginUnlessAsked()
{
    QFETCH(QString, sql);
    Db::open(m_folder->data());
    Db::exec(sql);
    Db::close();
    Tfrm_Main w;
    const int seen = driveModals([&] { QVERIFY(w.Inditas()); }, answerLogin(false));
    // No dialog appears and no login row is written when the login is off.
    QCOMPARE(seen, 0);
    QCOMPARE(Db::scalar("SELECT count(*) FROM naplo").toInt(), 0);
    // With no settings row, Beall().m stays at its reset, empty values.
    if (sql.startsWith("DELETE"))
        QVERIFY(Beall().m[0].isEmpty());
}

void TestStartup::dataFolderFromTheSettings_data()
{
    QTest::addColumn<bool>("reachable");
    // The reachable row links the data folder under a non-ASCII name written in UTF-8. The TulCim
    // line holds a byte that is not valid UTF-8 yet reads back as "Fő utca 1.", so the reader
    // decodes each line on its own.
    QTest::newRow("folder set reachable, its UTF-8 name beside a 1250 line") << true;
    QTest::newRow("folder set missing: default folder, with a warning") << false;
}

void TestStartup::dataFolderFromTheSettings()
{
    QFETCH(bool, reachable);
    Db::open(m_folder->data());
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::exec("UPDATE tulajdonos SET tulajdonos = 'Közös'");
    Db::close();
    // The folder set: another name of the data folder, or one that is gone.
    const QString set = m_folder->root() + QStringLiteral("/Közös adat");
    // A symbolic link gives the data folder a second name. The start must keep that name in
    // Beall().Adatmappa rather than resolve it.
    if (reachable)
        QVERIFY(QFile::link(m_folder->data(), set));
    const QByteArray before = "[Tulajdonos]\nTulCim=F\xF5 utca 1.\n[Alapertek]\nUtvonal=" + set.toUtf8() +
                              "\nTeljesKep=0\n[frm_Beallit]\nLeft=7\n";
    QFile ini(folders().settingsFile);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(before);
    ini.close();
    {
        Tfrm_Main w;
        QVERIFY(w.Inditas());
        // Raw bytes are compared, so any rewrite at start fails the test, even one that keeps the
        // same keys.
        QCOMPARE(fileBytes(folders().settingsFile), before);  // nothing written at start
        QCOMPARE(Beall().Adatmappa, reachable ? set : m_folder->data());
        QCOMPARE(Beall().TulCim, QStringLiteral("Fő utca 1."));
        if (reachable) {
            QVERIFY(MessageBoxHook::shown().isEmpty());
        } else {
            QCOMPARE(MessageBoxHook::shown().size(), 1);
            QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Figyelmeztetés"));
            QCOMPARE(MessageBoxHook::shown()[0].text,
                     QStringLiteral("A beállított adatmappa nem érhető el: %1. "
                                    "A program az alapértelmezett mappát használja: %2.")
                         .arg(QDir::toNativeSeparators(set), QDir::toNativeSeparators(m_folder->data())));
        }
        // Showing and then closing runs the close-time settings write that the checks below
        // inspect.
        w.show();
        w.close();
    }
    // The folder set stays for the next start, also after a normal close.
    QCOMPARE(IniFile(folders().settingsFile).value("Alapertek", "Utvonal"), set);
    // Unrelated keys such as frm_Beallit Left=7 survive that write.
    QCOMPARE(IniFile(folders().settingsFile).intValue("frm_Beallit", "Left", 0), 7);
}

// A program without Vorn.ini beside it keeps its data in the user's
// application-data folder; its first start there makes the data folder and
// says where. A folder that was set elsewhere is never replaced by a new one,
// nor is a self-contained installation's missing folder.
void TestStartup::installedFirstStart_data()
{
    QTest::addColumn<bool>("installed");
    // "<default>" and "<root>" are placeholders, replaced in the test once the folders are fixed.
    QTest::addColumn<QString>("utvonal");  // in the settings file of the data root; empty: no file
    QTest::addColumn<QString>("motor");    // [Adatbazis] Motor=, empty: none written
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("refusal");
    const QString missing = QStringLiteral("Nem létező adatbázis mappa.");
    QTest::newRow("installed, first start: made") << true << QString() << QString() << true << QString();
    QTest::newRow("installed, the default folder set: made") << true << "<default>" << QString() << true << QString();
    QTest::newRow("installed, a share set and unreachable: refused")
        << true << "<root>/megosztas" << QString() << false << missing;
    QTest::newRow("self-contained, its data folder missing: refused")
        << false << QString() << QString() << false << missing;
    // A workstation of a server keeps no tables in the folder; a misspelt
    // engine is refused before anything is made.
    QTest::newRow("installed, a server set: nothing made")
        << true << "<default>" << "PostgreSQL" << false << missing;
    // The unknown-engine refusal reports the misspelt value as it was written.
    QTest::newRow("installed, an unknown engine: refused first")
        << true << "<default>" << "Postgres" << false
        << "A Vorn.ini [Adatbazis] szakaszában ismeretlen az adatbázismotor: Motor=Postgres. "
           "SQLite vagy PostgreSQL lehet.";
}

void TestStartup::installedFirstStart()
{
    QFETCH(bool, installed);
    QFETCH(QString, utvonal);
    QFETCH(QString, motor);
    QFETCH(bool, made);
    QFETCH(QString, refusal);
    const QString root = m_folder->root();
    const QString program = root + "/usr/bin";
    QVERIFY(QDir().mkpath(program));
    if (!installed) {
        QFile ini(program + "/Vorn.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }
    // Folders::fix takes the program folder, the application-data root and a screen rectangle. An
    // empty Vorn.ini beside the program is what makes the self-contained case.
    folders() = Folders::fix(program, root + "/home/.local/share", QRect(0, 0, 1280, 1024));
    const QString data = folders().defaultDataFolder();
    // With root /t, an installed program in /t/usr/bin keeps data in
    // /t/home/.local/share/Vorn/Data; a self-contained one uses /t/usr/bin/Data.
    QCOMPARE(data, installed ? root + "/home/.local/share/Vorn/Data" : program + "/Data");
    if (!utvonal.isEmpty()) {
        // The settings file lives in the data root, so the root is made before the file is written
        // there.
        QVERIFY(QDir().mkpath(folders().dataRoot));
        utvonal.replace("<default>", data).replace("<root>", root);
        writeIni("[Alapertek]\nUtvonal=" + utvonal + "\n" +
                 (motor.isEmpty() ? QString() : "[Adatbazis]\nMotor=" + motor + "\n"));
    }
    {
        Tfrm_Main w;
        bool started = false;
        // Any login dialog is answered with the defaults, so logins counts whether the start got
        // that far.
        const int logins = driveModals([&] { started = w.Inditas(); }, answerLogin(true));
        QCOMPARE(started, made);
        QCOMPARE(logins, made ? 1 : 0);
        // Each row shows exactly one box: the notice on success, or the refusal otherwise.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        if (made) {
            QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Üzenet"));
            QCOMPARE(MessageBoxHook::shown()[0].text,
                     "Új adatmappa készült: " + QDir::toNativeSeparators(data) +
                         "\r\nBelépés: rendszergazda felhasználó, jelszó: vorn.\r\n"
                         "Közös (hálózati) adatmappát a Beállításokban lehet választani.");
            QCOMPARE(Beall().Adatmappa, data);
            // A newly made folder comes with its irsz rows filled in.
            QVERIFY(Db::scalar("SELECT count(*) FROM irsz").toInt() > 3000);
            w.show();
            w.close();
            // Closing writes the settings into the data root, with the folder used.
            QCOMPARE(IniFile(folders().settingsFile).value("Alapertek", "Utvonal"), data);
        } else {
            QCOMPARE(MessageBoxHook::shown()[0].text, refusal);
            // A refused start leaves no data folder behind.
            QVERIFY(!QFileInfo::exists(data));
        }
    }
    // Destroying the window leaves the database closed in every row.
    QVERIFY(!Db::isOpen());
}

// A data root that cannot be written: the start ends with the reason and
// leaves no database behind.
void TestStartup::installedFirstStartUnwritableEnds()
{
    const QString root = m_folder->root();
    const QString share = root + "/home/.local/share";
    QVERIFY(QDir().mkpath(root + "/usr/bin") && QDir().mkpath(share));
    folders() = Folders::fix(root + "/usr/bin", share, QRect(0, 0, 1280, 1024));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // Owner read and execute only: the folder can be listed but nothing can be made in it.
    QVERIFY(QFile::setPermissions(share, readOnly));
    // The guard gives back the write permission on every exit, including a skip, so the temporary
    // folder can still be removed.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(share, readOnly | QFileDevice::WriteOwner); });
    {
        // The object drops the override that lets root write anywhere. When it cannot, its reason
        // is used to skip the test rather than fail it.
        const WithoutWriteOverride user;  // as a user, not as root, who may write anywhere
        if (!user.reason().isEmpty())
            QSKIP(qPrintable(user.reason()));
        Tfrm_Main w;
        QVERIFY(!w.Inditas());
    }
    const QString data = folders().defaultDataFolder();
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
    // The message names the folder, and the reason follows after \r\n.
    QVERIFY2(MessageBoxHook::shown()[0].text.startsWith("Az adatmappa nem hozható létre: " +
                                                         QDir::toNativeSeparators(data) + "\r\n"),
             qPrintable(MessageBoxHook::shown()[0].text));
    QVERIFY(!QFileInfo::exists(Db::databaseFile(data)));
    QVERIFY(!Db::isOpen());
}

// Folders that can be read but not written: the start-up says so and opens
// nothing, whether the lock file is there (read-only) or would have to be made.
void TestStartup::unwritableDataFolderEnds_data()
{
    QTest::addColumn<bool>("lockFileThere");
    QTest::newRow("lock file there, read-only") << true;
    QTest::newRow("lock file missing") << false;
}

void TestStartup::unwritableDataFolderEnds()
{
    QFETCH(bool, lockFileThere);
    Db::open(m_folder->data());
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::close();
    const QString data = m_folder->data();
    // The lock file is either made read-only or removed, so both the opening and the creating
    // paths meet a read-only folder.
    const QString lock = QDir(data).filePath(FolderLock::FileName);
    if (lockFileThere)
        QVERIFY(QFile::setPermissions(lock, QFileDevice::ReadOwner));
    else
        QVERIFY(QFile::remove(lock));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QVERIFY(QFile::setPermissions(Db::databaseFile(data), QFileDevice::ReadOwner));
    // The folder permission is set last, because setting permissions on files inside it and
    // removing the lock need a writable folder.
    QVERIFY(QFile::setPermissions(data, readOnly));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(data, readOnly | QFileDevice::WriteOwner);
        QFile::setPermissions(Db::databaseFile(data), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    // The listing includes hidden files, so any lock, journal or other file made by the start
    // would show in the comparison below.
    const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    {
        const WithoutWriteOverride user;  // as a user, not as root, who may write anywhere
        if (!user.reason().isEmpty())
            QSKIP(qPrintable(user.reason()));
        Tfrm_Main w;
        QVERIFY(!w.Inditas());
    }
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
    const QString text = MessageBoxHook::shown()[0].text;
    // The message uses the canonical path with native separators, so a data folder reached through
    // a symbolic link is reported by its resolved name.
    QVERIFY2(text.startsWith("Adatbázis megnyitása sikertelen\r\nAz adatmappa nem írható, ezért nem nyitható meg: " +
                             QDir::toNativeSeparators(QFileInfo(data).canonicalFilePath()) + "\r\n"),
             qPrintable(text));
    QVERIFY(!Db::isOpen());
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestStartup::ownerMissingGivesEmptyBrackets()
{
    Db::open(m_folder->data());
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::exec("DELETE FROM tulajdonos");
    Db::close();
    Tfrm_Main w;
    QVERIFY(w.Inditas());
    // With no owner row, the caption still carries the brackets, with nothing between them.
    QCOMPARE(w.windowTitle(), QString("Vorn V5.0.1.158: []"));
}

void TestStartup::placeAndFontWhenShown()
{
    Db::open(m_folder->data());
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::close();
    // Bal and Felul give the top-left corner, Szeles and Magas the size, and Betumeret the point
    // size; here TeljesKep=0.
    writeIni("[Alapertek]\nUtvonal=" + m_folder->data() +
             "\nTeljesKep=0\nBal=5\nFelul=5\nMagas=400\nSzeles=640\nBetumeret=14\n");
    Tfrm_Main w;
    QVERIFY(w.Inditas());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry().topLeft(), QPoint(5, 5));
    QCOMPARE(w.size(), QSize(640, 400));
    QCOMPARE(w.font().pointSize(), 14);
    w.close();
}

void TestStartup::shutDownWritesSettingsAndKeepsTheRest()
{
    Db::open(m_folder->data());
    Db::exec("UPDATE beallit SET vanbelep = 'N'");
    Db::close();
    // A hand-written comment, another window's section and an unknown section are in the file
    // before start, to show that the rewrite at close keeps them.
    writeIni("; kézzel írt megjegyzés\n[frm_TorzsMe]\nLeft=3\nTop=4\nWidth=441\nHeight=465\n[Egyeb]\nkulcs=ertek\n"
             "[Alapertek]\nUtvonal=" +
             m_folder->data() + "\nTeljesKep=0\nBal=20\nFelul=30\nMagas=300\nSzeles=500\nAlapVaros=Szeged\n");
    {
        Tfrm_Main w;
        QVERIFY(w.Inditas());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The geometry changed after showing is what close has to save, not the values read at
        // start.
        w.setGeometry(25, 35, 610, 420);
        w.close();
        // Closing the main window also closes the database.
        QVERIFY(!Db::isOpen());
    }
    const QString text = readIni();
    QVERIFY(text.startsWith("; kézzel írt megjegyzés\n"));
    const IniFile ini(folders().settingsFile);
    QCOMPARE(ini.intValue("frm_TorzsMe", "Width", 0), 441);
    QCOMPARE(ini.value("Egyeb", "kulcs"), QString("ertek"));
    QCOMPARE(ini.value("Alapertek", "AlapVaros"), QString("Szeged"));
    QCOMPARE(ini.intValue("Alapertek", "Bal", 0), 25);
    QCOMPARE(ini.intValue("Alapertek", "Felul", 0), 35);
    QCOMPARE(ini.intValue("Alapertek", "Szeles", 0), 610);
    QCOMPARE(ini.intValue("Alapertek", "Magas", 0), 420);
    // Close writes keys that were not there before, such as SorrendSzin and the Tulajdonos
    // section.
    QCOMPARE(ini.intValue("Alapertek", "SorrendSzin", 0), 12189695);
    QVERIFY(ini.contains("Tulajdonos", "TulCim"));
}

void TestStartup::splashFades()
{
    const QImage logo = Tfrm_Splash::logo().toImage();
    QCOMPARE(logo.size(), QSize(400, 240));
    // The top-left pixel holds the grey that becomes transparent, which is why the window mask
    // leaves out (0, 0) but covers the centre.
    QCOMPARE(logo.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));  // the transparent grey
    // A QPointer turns null when the splash deletes itself, which the QTRY check below waits for.
    QPointer<Tfrm_Splash> splash = new Tfrm_Splash;
    QList<int> steps;
    connect(splash, &Tfrm_Splash::opacityChanged, this, [&steps](int o) { steps << o; });
    QVERIFY(!splash->mask().contains(QPoint(0, 0)));
    QVERIFY(splash->mask().contains(QPoint(200, 120)));
    splash->show();
    QCOMPARE(splash->opacity(), 255);
    QTest::qWait(400);
    QVERIFY(steps.isEmpty());  // fully opaque for the first second
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
    QList<int> expected;
    // From 245 down to 35 in steps of 10 gives (245 − 35) / 10 + 1 = 22 steps.
    for (int o = 245; o >= 35; o -= 10)
        expected << o;
    QCOMPARE(steps, expected);  // 255 and 22 more, then 25 closes it
}

void TestStartup::refusedWhileMaintenanceHoldsTheFolder()
{
    // The exclusive lock under the connection name "karbantartas" holds the folder the way a
    // maintenance run would.
    Db::open(m_folder->data(), "karbantartas", FolderLock::Use::Exclusive);
    {
        Tfrm_Main w;
        QVERIFY(!w.Inditas());
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text,
                 QStringLiteral("Adatbázis megnyitása sikertelen\r\n"
                                "Az adatmappán a karbantartó program dolgozik; próbálja újra, ha végzett."));
        QVERIFY(!Db::isOpen());
    }
    // Once the lock is released, the same folder starts normally with a login.
    Db::close("karbantartas");
    Tfrm_Main w;
    QVERIFY(driveModal([&] { QVERIFY(w.Inditas()); }, answerLogin(true)));
}

// With the login on, the rights of the user logged in decide which commands
// work; a command refused says why in its hint. With the login off all work.
void TestStartup::rightsOfTheUserLoggedIn_data()
{
    QTest::addColumn<QString>("user"); // empty: the login is off
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("editor");
    QTest::newRow("login off") << "" << true << true;
    QTest::newRow("plain user") << "tag" << false << false;
    QTest::newRow("reference editor") << "szerk" << false << true;
    QTest::newRow("administrator") << "rendszergazda" << true << true;
}

void TestStartup::rightsOfTheUserLoggedIn()
{
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(bool, editor);
    Db::open(m_folder->data());
    // The login switch is turned on whenever a user is named in the row.
    Db::exec("UPDATE beallit SET vanbelep = ?", {user.isEmpty() ? "N" : "I"});
    // Both extra users get the password "t". The administrator comes with the data folder and logs
    // in with "vorn".
    Db::exec("INSERT INTO felhasznalo (felhasznalo, jelszo_hash, rendszergazda, torzsszerkeszt) VALUES "
             "('tag', ?, 'N', 'N'), ('szerk', ?, 'N', 'I')",
             {Password::hash("t"), Password::hash("t")});
    Db::close();
    Tfrm_Main w;
    driveModals([&] { QVERIFY(w.Inditas()); },
                [&](QDialog *d) {
                    d->findChild<QLineEdit *>("edtFelhasznalo")->setText(user);
                    d->findChild<QLineEdit *>("edtJelszo")->setText(user == "rendszergazda" ? "vorn" : "t");
                    d->findChild<QPushButton *>("btnOK")->click();
                });
    QCOMPARE(session().loginOn, !user.isEmpty());
    for (const char *name :
         {"aFelhaszn", "aBeallit", "aSQL", "aArchival", "aImport", "aAdatkikeres", "aAnonimizal", "aVoltTagok"}) {
        // Administrator-only commands are disabled for the other users. Their tooltip gains the
        // reason, and the status tip repeats the tooltip.
        QAction *a = w.parancs(name);
        QVERIFY2(a->isEnabled() == admin, name);
        QCOMPARE(a->toolTip().endsWith(QStringLiteral(" – Csak rendszergazda használhatja.")), !admin);
        QCOMPARE(a->statusTip(), a->toolTip());
    }
    // Everybody opens the reference lists and chooses from them; only editors change them.
    for (const char *name : {"aTipus", "aFizTip", "aHalfaj", "aCimke", "aValtozasok", "aNyilatkozatNelkul"})
        QVERIFY2(w.parancs(name)->isEnabled(), name);
    Tfrm_TorzsMe tipus;
    Tfrm_TorzsFiztip fiztip;
    Tfrm_TorzsHalfaj halfaj;
    Tfrm_TorzsCimke cimke;
    // In each reference list, new, edit and delete follow the editor right and carry the reason
    // when refused.
    for (ListWindow *list : std::initializer_list<ListWindow *>{&tipus, &fiztip, &halfaj, &cimke})
        for (QAction *a : {list->aUj(), list->aSzerkeszt(), list->aTorol()}) {
            QVERIFY2(a->isEnabled() == editor, qPrintable(list->objectName() + ' ' + a->objectName()));
            QCOMPARE(a->toolTip().endsWith(
                         QStringLiteral("Törzsadatot csak törzsadat-szerkesztési joggal lehet módosítani.")),
                     !editor);
        }
    // The global session is reset at once so the logged-in rights do not outlast this test.
    session() = Session();
}

// A workstation set to a server database that has no tables yet asks before
// it makes them, and then starts on them as on a new data folder.
void TestStartup::emptyServerDatabaseAsks_data()
{
    QTest::addColumn<bool>("igen");
    QTest::newRow("Igen: the tables are made") << true;
    QTest::newRow("Nem: nothing is made, the start ends") << false;
}

void TestStartup::emptyServerDatabaseAsks()
{
    QFETCH(bool, igen);
    // A fresh server database with no tables is set up, and its connection settings are written
    // into the settings file.
    const Db::ServerSettings server = PgCluster::newDatabase();
    IniFile ini(folders().settingsFile);
    server.write(ini);
    QVERIFY(ini.save());
    // The confirmation box is answered with Yes or No ahead of time.
    MessageBoxHook::expect(igen ? QMessageBox::Yes : QMessageBox::No);
    Tfrm_Main w;
    const int logins = driveModals([&] { QCOMPARE(w.Inditas(), igen); }, answerLogin(true));
    QCOMPARE(logins, igen ? 1 : 0);
    QCOMPARE(MessageBoxHook::shown().size(), 1);
    QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Megerősítés"));
    QCOMPARE(MessageBoxHook::shown()[0].text, QString("Az adatbázis üres. Létrehozzam a táblákat?"));
    if (igen) {
        QCOMPARE(Db::engine(), Db::Engine::PostgreSQL);
        QCOMPARE(w.windowTitle(), QString("Vorn V5.0.1.158: [Horgászegyesület]"));
        // Answering Yes makes the tables and fills them, and after the login the start goes on as
        // for a new data folder.
        QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), 3574);
        QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
        QCOMPARE(Db::scalar("SELECT count(*) FROM naplo WHERE sikeres = 'I'").toInt(), 1);
        w.close();
    } else {
        QVERIFY(!Db::isOpen());
        // A separate connection named "ellenorzes" confirms that the No answer left the server
        // database empty.
        Db::open(m_folder->data(), server, "ellenorzes");
        QVERIFY(Db::isEmpty("ellenorzes"));
        Db::close("ellenorzes");
    }
}

// Builds the application object and runs the private slots in their declared order, each wrapped
// by init and cleanup.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
