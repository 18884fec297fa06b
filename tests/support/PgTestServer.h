#pragma once
// A private PostgreSQL cluster for one test: made with initdb in a temporary
// folder, listening only on a Unix socket in that folder, stopped and removed
// when the object goes; nothing of the system's own PostgreSQL is touched.
// Root may not run a cluster, so under root it belongs to the user postgres.
// A cluster left running by a test process that no longer runs is stopped
// when the next one starts. Its superuser connects without a password; every
// other role must give its password (scram-sha-256), as on a club's server.
#include "platform/db/Server.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PgTestServer {
public:
    PgTestServer();
    ~PgTestServer();
    PgTestServer(const PgTestServer &) = delete;
    PgTestServer &operator=(const PgTestServer &) = delete;

    // Why the cluster could not be started; empty when it runs.
    const QString &failure() const { return m_failure; }
    // The folder of the socket (the settings' Kiszolgalo).
    QString socketFolder() const { return m_dir.path(); }
    // The superuser's connection to database.
    Db::ServerSettings settings(const QString &database = QStringLiteral("postgres")) const;
    // Runs sql as the superuser on database: empty when it worked, otherwise
    // the server's message.
    QString run(const QString &sql, const QString &database = QStringLiteral("postgres")) const;

private:
    void stopAbandoned();
    // Runs a program of the server's binaries as the cluster's owner; false
    // (with m_failure set) when it did not end well.
    bool tool(const QString &name, const QStringList &args);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_failure;
    bool m_running = false;
};
