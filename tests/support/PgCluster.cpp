#include "tests/support/PgCluster.h"

#include "foundation/Error.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "tests/support/PgTestServer.h"

#include <QCoreApplication>
#include <memory>

namespace PgCluster {
namespace {

const QString Template = QStringLiteral("vorn_minta");

std::unique_ptr<PgTestServer> &cluster()
{
    static std::unique_ptr<PgTestServer> c;
    return c;
}

void make(const QString &name, const QString &from)
{
    const QString failure =
        cluster()->run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'").arg(name, from));
    if (!failure.isEmpty())
        throw VornError("PostgreSQL test database cannot be made: " + failure);
}

// The database every laid-out one is copied from: made at the first call.
// A copy is much cheaper than making the layout (and hashing the default
// user's password) again for every test.
void makeTemplate()
{
    static bool made = false;
    if (made)
        return;
    make(Template, QStringLiteral("template0"));
    const QString connection = QStringLiteral("pgcluster_minta");
    Db::open(QString(), cluster()->settings(Template), connection);
    try {
        DataFolder::createLayout(connection);
    } catch (...) {
        Db::close(connection);
        throw;
    }
    // A database with a session on it cannot be copied.
    Db::close(connection);
    made = true;
}

} // namespace

Db::Engine testEngine()
{
    return qEnvironmentVariable("VORN_TEST_ENGINE").compare("PostgreSQL", Qt::CaseInsensitive) == 0
               ? Db::Engine::PostgreSQL
               : Db::Engine::SQLite;
}

Db::ServerSettings newDatabase(Contents contents)
{
    static int count = 0;
    if (!cluster()) {
        cluster() = std::make_unique<PgTestServer>();
        // Stopped with the application, before the statics go.
        qAddPostRoutine([] { cluster().reset(); });
    }
    if (!cluster()->failure().isEmpty())
        throw VornError("PostgreSQL test cluster cannot start: " + cluster()->failure());
    if (contents == Contents::Layout)
        makeTemplate();
    const QString name = QStringLiteral("vorn%1").arg(++count);
    make(name, contents == Contents::Layout ? Template : QStringLiteral("template0"));
    return cluster()->settings(name);
}

} // namespace PgCluster
