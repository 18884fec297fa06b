#include "tests/support/PgCluster.h"

#include "foundation/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

namespace PgCluster {
namespace {

constexpr const char *Bin = "/usr/lib/postgresql/15/bin/";
constexpr const char *User = "nobody";
constexpr int Port = 5432;

// A program of the cluster, run as the unprivileged user when this process is root.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    if (::geteuid() == 0)
        p.start("runuser", QStringList{"-u", User, "--", QString(Bin) + program} + args);
    else
        p.start(QString(Bin) + program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + ": " + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()).trimmed() +
               (p.error() != QProcess::UnknownError ? " " + p.errorString() : QString());
    return {};
}

class Cluster {
public:
    Cluster()
    {
        if (!m_dir.isValid())
            throw VornError(QStringLiteral("PostgreSQL test cluster: no temporary folder"));
        // The unprivileged user owns the folder; nobody else needs it.
        if (::geteuid() == 0) {
            QProcess chown;
            chown.start("chown", {"-R", User, m_dir.path()});
            chown.waitForFinished();
        }
        const QString data = m_dir.filePath("data");
        QString failure = run("initdb", {"-D", data, "-A", "trust", "-U", "vorn", "-E", "UTF8", "--locale=C.UTF-8",
                                         "--no-sync"});
        if (failure.isEmpty())
            failure = run("pg_ctl", {"-D", data, "-w", "-t", "60", "-l", m_dir.filePath("log"), "-o",
                                     QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' "
                                                    "-c port=%2 -c fsync=off")
                                         .arg(m_dir.path())
                                         .arg(Port),
                                     "start"});
        if (!failure.isEmpty())
            throw VornError("PostgreSQL test cluster cannot start: " + failure);
        m_started = true;
    }
    ~Cluster()
    {
        if (m_started)
            run("pg_ctl", {"-D", m_dir.filePath("data"), "-m", "immediate", "-w", "stop"});
    }
    Db::ServerSettings settings(const QString &database) const
    {
        Db::ServerSettings s;
        s.motor = Db::Engine::PostgreSQL;
        s.kiszolgalo = m_dir.path();
        s.port = Port;
        s.adatbazis = database;
        s.felhasznalo = QStringLiteral("vorn");
        return s;
    }

private:
    QTemporaryDir m_dir{QDir::tempPath() + "/vorn-pg-XXXXXX"};
    bool m_started = false;
};

std::unique_ptr<Cluster> &cluster()
{
    static std::unique_ptr<Cluster> c;
    return c;
}

} // namespace

Db::Engine testEngine()
{
    return qEnvironmentVariable("VORN_TEST_ENGINE").compare("PostgreSQL", Qt::CaseInsensitive) == 0
               ? Db::Engine::PostgreSQL
               : Db::Engine::SQLite;
}

Db::ServerSettings newDatabase()
{
    static int count = 0;
    if (!cluster()) {
        cluster() = std::make_unique<Cluster>();
        // Stopped with the application, before the statics go.
        qAddPostRoutine([] { cluster().reset(); });
    }
    const QString name = QStringLiteral("vorn%1").arg(++count);
    const QString failure = run("createdb", {"-h", cluster()->settings(name).kiszolgalo, "-p", QString::number(Port),
                                             "-U", "vorn", "-T", "template0", name});
    if (!failure.isEmpty())
        throw VornError("PostgreSQL test database cannot be made: " + failure);
    return cluster()->settings(name);
}

} // namespace PgCluster
