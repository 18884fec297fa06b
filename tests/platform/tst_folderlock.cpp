// The hold of connections on a data folder: any number of connections share
// it, the maintenance program's connection holds it alone, in one process and
// across processes; the hold ends with the connection, not with a file.
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTest>

namespace {

using Use = FolderLock::Use;

// Starts a holder process on folder; true once it reports the folder open.
bool startHolder(QProcess &p, const QString &folder, Use use = Use::Shared)
{
    QStringList args{folder};
    if (use == Use::Exclusive)
        args << "exclusive";
    p.start(VORN_HOLDER, args);
    if (!p.waitForStarted(10000))
        return false;
    while (!p.canReadLine() && p.state() == QProcess::Running)
        p.waitForReadyRead(200);
    return p.readLine().trimmed() == "open";
}

// Lets the holder go and waits until it ended; its exit code.
int endHolder(QProcess &p)
{
    p.closeWriteChannel();
    if (!p.waitForFinished(10000))
        return -1;
    return p.exitCode();
}

// What a second holder process gets on folder: 0 when it could open, 1 when refused.
int otherProcessOpens(const QString &folder, Use use, QString *message = nullptr)
{
    QProcess p;
    if (startHolder(p, folder, use))
        return endHolder(p);
    p.waitForFinished(10000);
    if (message)
        *message = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

} // namespace

Q_DECLARE_METATYPE(FolderLock::Use)

class TestFolderLock : public QObject {
    Q_OBJECT
private slots:
    void init() { m_folder = std::make_unique<TestDataFolder>(); }
    void cleanup()
    {
        Db::close("masik");
        m_folder.reset();
    }
    void oneProcess_data();
    void oneProcess();
    void sharedAcrossProcesses();
    void maintenanceRefusedWhileAWorkstationIsOpen();
    void workstationRefusedWhileMaintenanceRuns();
    void closingOneOfTwoConnectionsKeepsTheHold();

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestFolderLock::oneProcess_data()
{
    QTest::addColumn<Use>("first");
    QTest::addColumn<Use>("second");
    QTest::addColumn<bool>("together");
    QTest::newRow("shared, shared") << Use::Shared << Use::Shared << true;
    QTest::newRow("shared, exclusive") << Use::Shared << Use::Exclusive << false;
    QTest::newRow("exclusive, shared") << Use::Exclusive << Use::Shared << false;
    QTest::newRow("exclusive, exclusive") << Use::Exclusive << Use::Exclusive << false;
}

void TestFolderLock::oneProcess()
{
    QFETCH(Use, first);
    QFETCH(Use, second);
    QFETCH(bool, together);
    Db::close();
    Db::open(m_folder->data(), Db::Regiszter, first);
    if (together) {
        Db::open(m_folder->data(), "masik", second);
        QCOMPARE(Db::scalar("SELECT count(*) FROM beallit", {}, "masik").toInt(), 1);
    } else {
        QVERIFY_THROWS_EXCEPTION(FolderInUse, Db::open(m_folder->data(), "masik", second));
        QVERIFY(!Db::isOpen("masik"));
        QVERIFY(Db::isOpen());
    }
    // Once the first lets go, the second use is had; the lock file stays, as
    // its presence means nothing.
    Db::close();
    Db::open(m_folder->data(), "masik", second);
    QVERIFY(QFileInfo::exists(QDir(m_folder->data()).filePath(FolderLock::FileName)));
}

void TestFolderLock::sharedAcrossProcesses()
{
    QProcess holder;
    QVERIFY(startHolder(holder, m_folder->data()));
    Db::open(m_folder->data(), "masik");  // this process stays open beside it
    QCOMPARE(endHolder(holder), 0);
}

void TestFolderLock::maintenanceRefusedWhileAWorkstationIsOpen()
{
    Db::close();
    QProcess holder;
    QVERIFY(startHolder(holder, m_folder->data()));
    QVERIFY_THROWS_EXCEPTION(FolderInUse, Db::open(m_folder->data(), "masik", Use::Exclusive));
    QCOMPARE(endHolder(holder), 0);
    Db::open(m_folder->data(), "masik", Use::Exclusive);
}

void TestFolderLock::workstationRefusedWhileMaintenanceRuns()
{
    Db::close();
    Db::open(m_folder->data(), "masik", Use::Exclusive);
    QString message;
    QCOMPARE(otherProcessOpens(m_folder->data(), Use::Shared, &message), 1);
    QVERIFY2(message.contains(QStringLiteral("karbantartó program")), qPrintable(message));
    Db::close("masik");
    QCOMPARE(otherProcessOpens(m_folder->data(), Use::Shared), 0);
}

void TestFolderLock::closingOneOfTwoConnectionsKeepsTheHold()
{
    // A POSIX lock ends when any handle of its file closes; the second
    // connection closing must not let the maintenance program in.
    Db::open(m_folder->data(), "masik");
    Db::close("masik");
    QCOMPARE(otherProcessOpens(m_folder->data(), Use::Exclusive), 1);
    Db::close();
    QCOMPARE(otherProcessOpens(m_folder->data(), Use::Exclusive), 0);
}

QTEST_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
