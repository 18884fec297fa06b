// The maintenance program's window: its controls, the path box from the
// settings file, the path as typed, and the refusal while a workstation still
// has the data folder open.
#include "foundation/Folders.h"
#include "maintenance/Upd_Main.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QString Refused = QStringLiteral("A Vorn program még fut legalább egy munkaállomáson ezen az adatmappán. "
                                       "Zárja be mindenhol, majd próbálja újra.");

QString settingsText() { QFile f(folders().settingsFile); return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString(); }

void writeSettings(const QString &text)
{
    QFile f(folders().settingsFile);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString schema()
{
    QStringList out;
    Db::Statement st("SELECT name || ':' || ifnull(sql, '') FROM sqlite_master ORDER BY name");
    while (st.step())
        out << st.column(0).toString();
    return out.join('\n');
}

QStringList archived() { return QDir(folders().archive()).entryList({"vorn-*"}, QDir::Files); }

} // namespace

class TestUpdMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsInTheirPlaces_data();
    void controlsInTheirPlaces();
    void instructionsAndIdleState();
    void pathFromTheSettingsFile_data();
    void pathFromTheSettingsFile();
    void pathAsTyped_data();
    void pathAsTyped();
    void refusedWhileAWorkstationHasTheFolderOpen();
    void keyboardWalksAndPresses();

private:
    // Clicks the button and gives the texts of the boxes it showed.
    QStringList click(Tfrm_Upd_Main &w, const char *button);

    std::unique_ptr<TestDataFolder> m_folder;
};

void TestUpdMain::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    Db::close();
    MessageBoxHook::arm();
}

void TestUpdMain::cleanup()
{
    MessageBoxHook::clear();
    m_folder.reset();
}

QStringList TestUpdMain::click(Tfrm_Upd_Main &w, const char *button)
{
    const int before = MessageBoxHook::shown().size();
    QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
    QStringList texts;
    for (int i = before; i < MessageBoxHook::shown().size(); ++i)
        texts << MessageBoxHook::shown()[i].caption + ": " + MessageBoxHook::shown()[i].text;
    return texts;
}

void TestUpdMain::controlsInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("Image1") << "Image1" << QRect(4, 4, 64, 64) << QString();
    QTest::newRow("Button3") << "Button3" << QRect(692, 12, 121, 25) << QStringLiteral("Verzióváltás");
    QTest::newRow("Button1") << "Button1" << QRect(692, 40, 121, 25) << QStringLiteral("Karbantartás");
    QTest::newRow("Button2") << "Button2" << QRect(692, 80, 121, 25) << QStringLiteral("Bezárás");
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 112, 823, 177) << QString();
    QTest::newRow("Label2") << "Label2" << QRect(0, 289, 823, 17) << QString();
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(0, 306, 823, 32) << QString();
}

void TestUpdMain::controlsInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    Tfrm_Upd_Main w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Vorn program adatbázis karbantartás5.0.1.158"));
    QCOMPARE(w.size(), QSize(823, 338));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    auto *c = w.findChild<QWidget *>(name);
    QVERIFY(c);
    QCOMPARE(c->geometry(), place);
    if (auto *b = qobject_cast<QPushButton *>(c))
        QCOMPARE(b->text(), text);
    auto *label = w.findChild<QLabel *>("Label1");
    QCOMPARE(label->text(), QStringLiteral("Adatbázis elérési útvonala"));
    QCOMPARE(label->pos(), QPoint(76, 16));
    auto *edit = w.findChild<QLineEdit *>("Edit1");
    QCOMPARE(edit->geometry().topLeft(), QPoint(76, 32));
    QCOMPARE(edit->width(), 601);
    QVERIFY(edit->font().bold());
}

void TestUpdMain::instructionsAndIdleState()
{
    Tfrm_Upd_Main w;
    w.show();
    auto *memo = w.findChild<QPlainTextEdit *>("Memo1");
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->focusPolicy(), Qt::NoFocus);
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("Lépések, ha új verziót kíván telepíteni:"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[4], QStringLiteral("3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."));
    QCOMPARE(lines[5], QString());
    QCOMPARE(lines[6], QStringLiteral("Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:"));
    QCOMPARE(lines[8], QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a vorn program."));
    QCOMPARE(lines[9], QStringLiteral("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."));
    QCOMPARE(lines[10], QString());
    QCOMPARE(lines[11], QStringLiteral("Lépések, ha az adatbázist kiszolgálóra (PostgreSQL) kívánja áttenni:"));
    QCOMPARE(lines[13], QStringLiteral("1. Állítsa be a kiszolgálót a Vorn beállításainak \"Adatbázis\" lapján."));
    QCOMPARE(lines[14], QStringLiteral("2. Nyomja meg az áttérés kiszolgálóra gombot; az adatmappa nem változik."));
    QCOMPARE(lines[15], QStringLiteral("3. Ezután a verzióváltás és a karbantartás a kiszolgálón dolgozik."));

    // After a run the window is idle again: empty status line, progress at its start.
    QCOMPARE(click(w, "Button1").size(), 1);
    QCOMPARE(w.findChild<QLabel *>("Label2")->text(), QString());
    auto *bar = w.findChild<QProgressBar *>("ProgressBar1");
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->maximum(), 15);
}

void TestUpdMain::pathFromTheSettingsFile_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("path");
    QTest::newRow("Utvonal") << "[Alapertek]\nUtvonal=/adat/vorn\n" << "/adat/vorn";
    QTest::newRow("key in other case") << "[alapertek]\nutvonal=/adat/masik\n" << "/adat/masik";
    QTest::newRow("no key") << "[Alapertek]\nBetumeret=9\n" << "<program>/Data";
}

void TestUpdMain::pathFromTheSettingsFile()
{
    QFETCH(QString, settings);
    QFETCH(QString, path);
    writeSettings(settings);
    path.replace("<program>", folders().program);
    {
        Tfrm_Upd_Main w;
        QCOMPARE(w.findChild<QLineEdit *>("Edit1")->text(), QDir::toNativeSeparators(path));
        click(w, "Button3");  // a path that names no folder
    }
    QCOMPARE(settingsText(), settings);  // read, never written
}

void TestUpdMain::pathAsTyped_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    for (const char *b : {"Button1", "Button3"}) {
        const QString done = QString(b) == "Button1" ? QStringLiteral("Üzenet: Indexek újraépítése kész.")
                                                     : QStringLiteral("Üzenet: Verzióváltás kész");
        QTest::addRow("%s, trailing separator", b) << b << "<data>/" << done;
        QTest::addRow("%s, trailing backslash", b) << b << "<data>\\" << done;
        QTest::addRow("%s, missing folder", b) << b << "<data>/nincs" << QStringLiteral("Hiba: Nem létező adatbázis mappa.");
        QTest::addRow("%s, empty path", b) << b << "" << QStringLiteral("Hiba: Nem létező adatbázis mappa.");
        QTest::addRow("%s, folder without database", b)
            << b << "<root>" << QStringLiteral("Hiba: Az adatbázis fájl nem található: <root>/vorn.sqlite");
    }
}

void TestUpdMain::pathAsTyped()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(QString, message);
    path.replace("<data>", m_folder->data()).replace("<root>", m_folder->root());
    message.replace("<root>", QDir::toNativeSeparators(m_folder->root()));
    Db::open(m_folder->data());
    Db::exec("DROP TABLE beallit");  // something for the upgrade to do
    Db::close();

    Tfrm_Upd_Main w;
    w.findChild<QLineEdit *>("Edit1")->setText(path);
    const QStringList shown = click(w, qPrintable(button));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(message), qPrintable(shown[0]));
    const bool done = message.startsWith(QStringLiteral("Üzenet"));
    QCOMPARE(archived().size(), done ? 1 : 0);
    // Nothing is made where there was no database.
    QVERIFY(!QFileInfo::exists(QDir(m_folder->root()).filePath(Db::FileName)));
    QVERIFY(!QFileInfo::exists(QDir(m_folder->root()).filePath(FolderLock::FileName)));
}

void TestUpdMain::refusedWhileAWorkstationHasTheFolderOpen()
{
    Db::open(m_folder->data());
    Db::exec("DROP TABLE beallit");
    Db::exec("DROP INDEX idx_ugyfel_nev");
    const QString before = schema();
    Db::close();
    const QByteArray bytes = [&] {
        QFile f(Db::databaseFile(m_folder->data()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QProcess workstation;
    workstation.start(VORN_HOLDER, {m_folder->data()});
    QVERIFY(workstation.waitForStarted(10000));
    QVERIFY(workstation.waitForReadyRead(10000));
    QCOMPARE(workstation.readLine().trimmed(), QByteArray("open"));

    Tfrm_Upd_Main w;
    w.findChild<QLineEdit *>("Edit1")->setText(m_folder->data());
    QCOMPARE(click(w, "Button3"), QStringList{"Hiba: " + Refused});
    QCOMPARE(click(w, "Button1"), QStringList{"Hiba: " + Refused});
    QVERIFY(archived().isEmpty());
    {
        QFile f(Db::databaseFile(m_folder->data()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == bytes);
    }

    workstation.closeWriteChannel();
    QVERIFY(workstation.waitForFinished(10000));
    QCOMPARE(workstation.exitCode(), 0);

    QVERIFY(click(w, "Button3").value(0).startsWith(QStringLiteral("Üzenet: Verzióváltás kész")));
    QVERIFY(click(w, "Button1").value(0).startsWith(QStringLiteral("Üzenet: Indexek újraépítése kész.")));
    Db::open(m_folder->data());
    QVERIFY(schema() != before);
    QCOMPARE(Db::scalar("SELECT count(*) FROM beallit").toInt(), 1);
    QCOMPARE(Db::scalar("SELECT count(*) FROM sqlite_master WHERE name = 'idx_ugyfel_nev'").toInt(), 1);
    QCOMPARE(archived().size(), 2);
}

// Tab walks the path and the buttons in their order; Enter on a focused
// button presses it, as in every dialog.
void TestUpdMain::keyboardWalksAndPresses()
{
    Tfrm_Upd_Main w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QLineEdit *>("Edit1")->setFocus();
    QStringList walk;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walk, QStringList({"Button3", "Button1", "Button4", "Button2", "Edit1"}));
    auto *bezaras = w.findChild<QPushButton *>("Button2");
    bezaras->setFocus();
    QTest::keyClick(bezaras, Qt::Key_Return);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestUpdMain)
#include "tst_upd_main.moc"
