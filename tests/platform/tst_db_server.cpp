// Where the tables live: Vorn.ini's [Adatbazis] read and written beside the
// other sections and never with the password, libpq's connection string as
// libpq itself reads it back, and the connection test against a private server.
#include "foundation/IniFile.h"
#include "platform/db/Server.h"
#include "tests/support/PgTestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <libpq-fe.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A role of the club's server that must give its password; the password holds
// what a connection string has to quote.
const QString Role = QStringLiteral("iroda");
const QString RolePassword = QStringLiteral("Titok 'jó' \\ x");
// A database whose name has a blank, quotes and a backslash.
const QString OddDatabase = QStringLiteral("klub 'egy' \\ két");

Db::ServerSettings clubSettings()
{
    Db::ServerSettings s;
    s.motor = Db::Engine::PostgreSQL;
    s.kiszolgalo = QStringLiteral("db.egyesulet.lan");
    s.port = 5433;
    s.adatbazis = QStringLiteral("horgász egylet");
    s.felhasznalo = QStringLiteral("iroda");
    s.jelszo = QStringLiteral("Titkos!jelszó");
    return s;
}

// The values libpq reads back from a connection string; a keyword the string
// does not set is missing.
QMap<QString, QString> parsed(const QString &conninfo)
{
    QMap<QString, QString> values;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        values.insert(QStringLiteral("error"), QString::fromUtf8(error));
        PQfreemem(error);
        return values;
    }
    for (PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val)
            values.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(options);
    return values;
}

} // namespace

class TestDbServer : public QObject {
    Q_OBJECT

    std::unique_ptr<PgTestServer> m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PgTestServer>();
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        QString password = RolePassword;
        QCOMPARE(m_server->run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                                   .arg(Role, password.replace(QLatin1Char('\''), QLatin1String("''")))),
                 QString());
        QCOMPARE(m_server->run(QStringLiteral("CREATE DATABASE \"%1\"").arg(OddDatabase)), QString());
        // A password file of the user running the tests must not answer for the server.
        qputenv("PGPASSFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("nincs.pgpass"))));
    }
    void cleanupTestCase() { m_server.reset(); }

    // The section goes into the file beside what is there, in place when it
    // is there already; the password never.
    void sectionWrittenBesideTheOthers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString section = QStringLiteral("[Adatbazis]\nMotor=PostgreSQL\nKiszolgalo=db.egyesulet.lan\nPort=5433\n"
                                               "Adatbazis=horgász egylet\nFelhasznalo=iroda\n");
        QTest::newRow("empty file") << QString() << section;
        QTest::newRow("after the other sections")
            << QStringLiteral("[Alapertek]\nUtvonal=/mnt/egyesulet/Vorn\n; kézzel írt megjegyzés\n[frm_Main]\nLeft=3\n")
            << QStringLiteral("[Alapertek]\nUtvonal=/mnt/egyesulet/Vorn\n; kézzel írt megjegyzés\n[frm_Main]\nLeft=3\n\n") +
                   section;
        QTest::newRow("in place, spelling and unknown keys kept")
            << QStringLiteral("[alapertek]\nAlapVaros=Szeged\n[ADATBAZIS]\nmotor=SQLite\nPORT=5432\nMegjegyzes=iroda gépe\n"
                              "[Tulajdonos]\nTulajdonos=Kárász HE\n")
            << QStringLiteral("[alapertek]\nAlapVaros=Szeged\n[ADATBAZIS]\nmotor=PostgreSQL\nPORT=5433\nMegjegyzes=iroda gépe\n"
                              "Kiszolgalo=db.egyesulet.lan\nAdatbazis=horgász egylet\nFelhasznalo=iroda\n"
                              "[Tulajdonos]\nTulajdonos=Kárász HE\n");
    }
    void sectionWrittenBesideTheOthers()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString path = m_dir.filePath(QStringLiteral("Vorn.ini"));
        IniFile ini;
        ini.setText(before);
        const Db::ServerSettings s = clubSettings();
        s.write(ini);
        QVERIFY(ini.save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QCOMPARE(QString::fromUtf8(written), after);
        QVERIFY(!written.contains("Titkos"));

        const Db::ServerSettings back = Db::ServerSettings::read(IniFile(path));
        QCOMPARE(back.motor, s.motor);
        QCOMPARE(back.kiszolgalo, s.kiszolgalo);
        QCOMPARE(back.port, s.port);
        QCOMPARE(back.adatbazis, s.adatbazis);
        QCOMPARE(back.felhasznalo, s.felhasznalo);
        QCOMPARE(back.jelszo, QString());
    }

    // A missing section or Motor is the embedded file, an unknown Motor is
    // refused; a port that is no number is the default one.
    void readEngineAndPort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no section") << "[Alapertek]\nUtvonal=/x\n" << false << 5432 << false;
        QTest::newRow("PostgreSQL") << "[Adatbazis]\nMotor=PostgreSQL\nPort=6543\n" << true << 6543 << false;
        QTest::newRow("letter case and blanks") << "[adatbazis]\nmotor= postgresql \n" << true << 5432 << false;
        QTest::newRow("SQLite") << "[Adatbazis]\nMotor=SQLite\nKiszolgalo=db\n" << false << 5432 << false;
        QTest::newRow("unknown engine") << "[Adatbazis]\nMotor=Oracle\n" << false << 5432 << true;
        QTest::newRow("engine misspelt") << "[Adatbazis]\nMotor=Postgres\n" << false << 5432 << true;
        QTest::newRow("empty engine") << "[Adatbazis]\nMotor=\nKiszolgalo=db\n" << false << 5432 << false;
        QTest::newRow("port no number") << "[Adatbazis]\nMotor=PostgreSQL\nPort=ötezer\n" << true << 5432 << false;
    }
    void readEngineAndPort()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(int, port);
        QFETCH(bool, refused);
        IniFile ini;
        ini.setText(text);
        const Db::ServerSettings s = Db::ServerSettings::read(ini);
        QCOMPARE(s.motor == Db::Engine::PostgreSQL, server);
        QCOMPARE(s.port, port);
        QCOMPARE(!s.hiba.isEmpty(), refused);
        if (refused)
            QVERIFY2(s.hiba.contains(ini.value("Adatbazis", "Motor")), qPrintable(s.hiba));
    }

    // Every value comes back from libpq's own parser exactly as set; empty
    // ones are left to libpq's defaults. A server that does not answer is
    // given up after 10 s.
    void conninfoQuoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "vorn";
        QTest::newRow("blank") << "horgász egylet";
        QTest::newRow("quote") << "Kovács 'Pecás' Péter";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("backslash before a quote") << "a\\'b";
        QTest::newRow("trailing backslash") << "vége\\";
        QTest::newRow("keyword inside") << "x dbname=masik password=y";
        QTest::newRow("empty") << "";
    }
    void conninfoQuoting()
    {
        QFETCH(QString, value);
        Db::ServerSettings s;
        s.motor = Db::Engine::PostgreSQL;
        s.kiszolgalo = value;
        s.port = 6543;
        s.adatbazis = value;
        s.felhasznalo = value;
        s.jelszo = value;
        const QMap<QString, QString> back = parsed(s.conninfo());
        QVERIFY2(!back.contains("error"), qPrintable(back.value("error")));
        for (const char *keyword : {"host", "dbname", "user", "password"})
            QCOMPARE(back.value(keyword, QStringLiteral("<default>")),
                     value.isEmpty() ? QStringLiteral("<default>") : value);
        QCOMPARE(back.value("port"), QStringLiteral("6543"));
        QCOMPARE(back.value("client_encoding"), QStringLiteral("UTF8"));
        QCOMPARE(back.value("connect_timeout"), QStringLiteral("10"));
    }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("user");     // empty: the cluster's superuser
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passwordFile"); // the role's password in libpq's password file
        QTest::addColumn<QString>("message");   // empty: connected; else a part of the message
        QTest::addColumn<bool>("needsPassword");
        QTest::newRow("superuser") << "" << "postgres" << "" << false << "" << false;
        QTest::newRow("database name quoted") << "" << OddDatabase << "" << false << "" << false;
        QTest::newRow("wrong database") << "" << "nincs_ilyen" << "" << false
                                        << "database \"nincs_ilyen\" does not exist" << false;
        QTest::newRow("role with its password") << Role << "postgres" << RolePassword << false << "" << false;
        QTest::newRow("role without a password") << Role << "postgres" << "" << false << "no password supplied" << true;
        QTest::newRow("wrong password") << Role << "postgres" << "titok" << false
                                        << "password authentication failed for user \"iroda\"" << false;
        QTest::newRow("password from the password file") << Role << "postgres" << "" << true << "" << false;
    }
    void connectionTest()
    {
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(bool, passwordFile);
        QFETCH(QString, message);
        QFETCH(bool, needsPassword);
        Db::ServerSettings s = m_server->settings(database);
        if (!user.isEmpty())
            s.felhasznalo = user;
        s.jelszo = password;
        const QByteArray noFile = qgetenv("PGPASSFILE");
        if (passwordFile) {
            // host:port:database:user:password, with ':' and '\' escaped.
            QString escaped = RolePassword;
            escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
            QFile pgpass(m_dir.filePath(QStringLiteral("pgpass")));
            QVERIFY(pgpass.open(QIODevice::WriteOnly | QIODevice::Truncate));
            pgpass.write(QStringLiteral("%1:5432:postgres:%2:%3\n").arg(m_server->socketFolder(), Role, escaped).toUtf8());
            pgpass.close();
            // libpq ignores a password file others can read.
            QVERIFY(pgpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
            qputenv("PGPASSFILE", QFile::encodeName(pgpass.fileName()));
        }
        const QString result = Db::testConnection(s);
        const bool asks = Db::needsPassword(s);
        qputenv("PGPASSFILE", noFile);
        if (message.isEmpty())
            QCOMPARE(result, QString());
        else
            QVERIFY2(result.contains(message), qPrintable(result));
        QCOMPARE(asks, needsPassword);
    }

    // No server at the place named: libpq's message, never a success.
    void noServer()
    {
        QTemporaryDir empty;
        Db::ServerSettings s = m_server->settings();
        s.kiszolgalo = empty.path();
        const QString result = Db::testConnection(s);
        QVERIFY2(result.contains(empty.path()) && result.contains("No such file or directory"), qPrintable(result));
        QVERIFY(!Db::needsPassword(s));
    }

    // A test process killed while its cluster runs leaves the cluster behind;
    // the next cluster started stops it and removes its folder, and leaves
    // those of running tests alone.
    void clusterOfAKilledTestIsStopped()
    {
        int ends[2];
        QVERIFY(pipe2(ends, O_CLOEXEC) == 0);  // the cluster's processes keep none of it
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(ends[0]);
            PgTestServer left;
            const QByteArray folder = QFile::encodeName(left.socketFolder()) + '\n';
            if (write(ends[1], folder.constData(), size_t(folder.size())) == folder.size())
                raise(SIGKILL);
            _exit(1);
        }
        close(ends[1]);
        QByteArray told;
        char buffer[512];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, n);
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        Db::ServerSettings left = m_server->settings();
        left.kiszolgalo = QFile::decodeName(told.trimmed());
        const QByteArray conninfo = left.conninfo().toUtf8();
        QCOMPARE(PQping(conninfo.constData()), PQPING_OK);

        PgTestServer next;
        QVERIFY2(next.failure().isEmpty(), qPrintable(next.failure()));
        QCOMPARE(PQping(conninfo.constData()), PQPING_NO_RESPONSE);
        QVERIFY(!QFileInfo::exists(left.kiszolgalo));
        QCOMPARE(m_server->run(QStringLiteral("SELECT 1")), QString());
    }
};

QTEST_MAIN(TestDbServer)
#include "tst_db_server.moc"
