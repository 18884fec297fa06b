#include "tests/support/PgCluster.h"

#include "foundation/Error.h"
#include "tests/support/PgTestServer.h"

#include <QCoreApplication>
#include <memory>

namespace PgCluster {
namespace {

std::unique_ptr<PgTestServer> &cluster()
{
    static std::unique_ptr<PgTestServer> c;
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
        cluster() = std::make_unique<PgTestServer>();
        // Stopped with the application, before the statics go.
        qAddPostRoutine([] { cluster().reset(); });
    }
    if (!cluster()->failure().isEmpty())
        throw VornError("PostgreSQL test cluster cannot start: " + cluster()->failure());
    const QString name = QStringLiteral("vorn%1").arg(++count);
    const QString failure = cluster()->run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    if (!failure.isEmpty())
        throw VornError("PostgreSQL test database cannot be made: " + failure);
    return cluster()->settings(name);
}

} // namespace PgCluster
