/*
 * Runs a private PostgreSQL server for the tests with the server's own tools. The constructor
 * finds initdb and pg_ctl, clears clusters left by test processes that no longer run, claims its
 * temporary folder with this process's id, then makes, configures and starts a cluster there; the
 * destructor stops it. Every tool call goes through tool(), which switches to the user postgres
 * under root and records why a call failed in m_failure, the string failure() reports. settings()
 * and run() reach the server over the socket in its folder as the superuser, and run() opens a new
 * connection for each statement.
 */
#include "tests/support/PgTestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <libpq-fe.h>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString Superuser = QStringLiteral("vorn_teszt");
// The file in a cluster's folder that names the test process it belongs to.
const QString OwnerFile = QStringLiteral("vorn-owner.pid");

// The folder of initdb and pg_ctl: the search path's, else the newest of
// Debian's /usr/lib/postgresql/<version>/bin.
QString serverBinaries()
{
    // A found initdb may be a symbolic link; its canonical path gives the folder of the real
    // program, whose siblings tool() runs.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!onPath.isEmpty())
        return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest first by number rather than by text, so 16 comes before 9; a folder name that is no
    // number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// True only when the file opened for appending and every byte of text was written.
bool append(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(text) == text.size();
}

} // namespace

PgTestServer::PgTestServer() : m_bin(serverBinaries())
{
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the cluster");
        return;
    }
    if (m_bin.isEmpty()) {
        m_failure = QStringLiteral("initdb not found (Debian package postgresql)");
        return;
    }
    stopAbandoned();
    // The owner file is written before initdb, so a process that dies while the cluster is still
    // being made leaves a folder that a later stopAbandoned() can clear.
    if (!append(m_dir.filePath(OwnerFile), QByteArray::number(qint64(getpid())))) {
        m_failure = QStringLiteral("the cluster's owner cannot be written in ") + m_dir.path();
        return;
    }
    // Under root the folder goes to postgres, because tool() then runs initdb and pg_ctl as that
    // user, and they must write into it.
    if (geteuid() == 0) {
        const passwd *pw = getpwnam("postgres");
        if (!pw || chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            m_failure = QStringLiteral("under root the cluster needs the user postgres (Debian package postgresql)");
            return;
        }
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // The trust given here is replaced right after by the pg_hba.conf written below; -N skips
    // syncing the new files to disk.
    if (!tool(QStringLiteral("initdb"), {"-D", data, "-U", Superuser, "-E", "UTF8", "--locale=C.UTF-8", "-A", "trust", "-N"}))
        return;
    const QByteArray hba = "local all " + Superuser.toUtf8() + " trust\nlocal all all scram-sha-256\n";
    QFile hbaFile(data + QStringLiteral("/pg_hba.conf"));
    // With no TCP listener the socket lives in this cluster's own folder, so the fixed port 5432
    // cannot clash with another cluster or the system's server; fsync and full page writes are off
    // for speed.
    const QByteArray conf = "listen_addresses = ''\nunix_socket_directories = '" + QFile::encodeName(m_dir.path()) +
                            "'\nport = 5432\nfsync = off\nfull_page_writes = off\n";
    if (!hbaFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || hbaFile.write(hba) != hba.size() ||
        !append(data + QStringLiteral("/postgresql.conf"), conf)) {
        m_failure = QStringLiteral("the cluster's configuration cannot be written in ") + data;
        return;
    }
    hbaFile.close();
    const QString log = m_dir.filePath(QStringLiteral("server.log"));
    // When the start fails, tool() has already set m_failure, and the server log is appended to it
    // for the server's own reason.
    m_running = tool(QStringLiteral("pg_ctl"), {"start", "-w", "-t", "60", "-D", data, "-l", log});
    if (!m_running) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            m_failure += QStringLiteral("\n") + QString::fromUtf8(f.readAll()).trimmed();
    }
}

// This body runs before m_dir is destroyed, so the server stops before its folder is removed;
// immediate mode skips the shutdown checkpoint.
PgTestServer::~PgTestServer()
{
    if (m_running)
        tool(QStringLiteral("pg_ctl"), {"stop", "-w", "-m", "immediate", "-D", m_dir.filePath(QStringLiteral("data"))});
}

// A test process that ended without its destructor (a crash, a kill) leaves
// its cluster running: such clusters, whose owner no longer runs, are stopped
// and their folders removed. Those of running tests are left alone.
void PgTestServer::stopAbandoned()
{
    const QDir temp(QDir::tempPath());
    for (const QString &name : temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = temp.filePath(name);
        QFile owner(folder + QLatin1Char('/') + OwnerFile);
        if (folder == m_dir.path() || !owner.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const qint64 pid = owner.readAll().trimmed().toLongLong(&ok);
        // Signal 0 only probes: success, or any error other than ESRCH (such as EPERM for another
        // user's process), means the owner still exists, so the folder is kept.
        if (!ok || pid <= 0 || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // postmaster.pid is present only while a server may be running on that data folder, so
        // pg_ctl stop is tried only then.
        if (QFileInfo::exists(folder + QStringLiteral("/data/postmaster.pid")))
            tool(QStringLiteral("pg_ctl"), {"stop", "-w", "-m", "immediate", "-D", folder + QStringLiteral("/data")});
        QDir(folder).removeRecursively();
    }
    m_failure.clear();  // a cluster already gone is no failure of this one
}

bool PgTestServer::tool(const QString &name, const QStringList &args)
{
    QString program = m_bin + QLatin1Char('/') + name;
    QStringList arguments = args;
    if (geteuid() == 0) {
        // The call becomes runuser -u postgres -- <program> <args>.
        arguments = QStringList{"-u", "postgres", "--", program} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Waits two minutes at most, longer than the 60 s that pg_ctl start itself waits.
    const bool ended = p.waitForFinished(120000);
    if (ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    // A normal exit is reported by its exit code; a crash, timeout or failed start by QProcess's
    // error text. The merged output follows either one.
    const QString how = ended && p.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(p.exitCode())
                                                                       : p.errorString();
    m_failure = QStringLiteral("%1 failed (%2): %3").arg(name, how, QString::fromLocal8Bit(p.readAll()).trimmed());
    return false;
}

Db::ServerSettings PgTestServer::settings(const QString &database) const
{
    Db::ServerSettings s;
    s.motor = Db::Engine::PostgreSQL;
    s.kiszolgalo = m_dir.path();
    s.port = 5432;
    s.adatbazis = database;
    s.felhasznalo = Superuser;
    return s;
}

QString PgTestServer::run(const QString &sql, const QString &database) const
{
    PGconn *c = PQconnectdb(settings(database).conninfo().toUtf8().constData());
    QString error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(c));
    } else {
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        // Plain commands and queries both count as success; a query's rows are dropped.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(c);
    return error.trimmed();
}
