/*
 * Reads and writes the database server settings in the ini section, builds libpq's connection
 * string from them, and opens short-lived connections to probe the server. read and write share
 * one section and one key set. conninfo wraps each value in quoted. testConnection and
 * needsPassword each open their own connection through connect, which PQfinish closes when it
 * leaves scope.
 */
#include "platform/db/Server.h"

#include "foundation/IniFile.h"
#include <libpq-fe.h>
#include <memory>

namespace Db {
namespace {

constexpr const char *Section = "Adatbazis";

QString quoted(const QString &value)
{
    QString v = value;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash put before a quote. Example: O'Brien becomes 'O\'Brien'.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const ServerSettings &s)
{
    // The deleter runs on any non-null connection, a failed one included, so libpq's memory is
    // freed either way.
    return Connection(PQconnectdb(s.conninfo().toUtf8().constData()), &PQfinish);
}

} // namespace

ServerSettings ServerSettings::read(const IniFile &ini)
{
    ServerSettings s;
    const QString motor = ini.value(Section, "Motor").trimmed();
    // Comparison ignores case. An empty Motor or SQLite keeps the default. Any other word sets
    // hiba but leaves motor at SQLite, so "Oracle" gives SQLite plus a message.
    if (motor.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        s.motor = Engine::PostgreSQL;
    else if (!motor.isEmpty() && motor.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
        s.hiba = QStringLiteral("A Vorn.ini [Adatbazis] szakaszában ismeretlen az adatbázismotor: Motor=%1. "
                                "SQLite vagy PostgreSQL lehet.")
                     .arg(motor);
    s.kiszolgalo = ini.value(Section, "Kiszolgalo").trimmed();
    // A missing Port gives 5432.
    s.port = ini.intValue(Section, "Port", 5432);
    s.adatbazis = ini.value(Section, "Adatbazis").trimmed();
    s.felhasznalo = ini.value(Section, "Felhasznalo").trimmed();
    return s;
}

void ServerSettings::write(IniFile &ini) const
{
    // Every engine but PostgreSQL is written as SQLite; jelszo and hiba are not written.
    ini.setValue(Section, "Motor", motor == Engine::PostgreSQL ? "PostgreSQL" : "SQLite");
    ini.setValue(Section, "Kiszolgalo", kiszolgalo);
    ini.setInt(Section, "Port", port);
    ini.setValue(Section, "Adatbazis", adatbazis);
    ini.setValue(Section, "Felhasznalo", felhasznalo);
}

QString ServerSettings::conninfo() const
{
    // A server that does not answer is given up after 10 s, not after the
    // system's TCP time-out of minutes with the window standing still.
    QString info = QLatin1String("port=") + QString::number(port) + QLatin1String(" client_encoding='UTF8'")
                   + QLatin1String(" application_name='Vorn' connect_timeout='10'");
    // Empty fields are left out so libpq falls back to its defaults. Example: host db1 only gives
    // "port=5432 client_encoding='UTF8' application_name='Vorn' connect_timeout='10' host='db1'".
    if (!kiszolgalo.isEmpty())
        info += QLatin1String(" host=") + quoted(kiszolgalo);
    if (!adatbazis.isEmpty())
        info += QLatin1String(" dbname=") + quoted(adatbazis);
    if (!felhasznalo.isEmpty())
        info += QLatin1String(" user=") + quoted(felhasznalo);
    if (!jelszo.isEmpty())
        info += QLatin1String(" password=") + quoted(jelszo);
    return info;
}

QString testConnection(const ServerSettings &settings)
{
    const Connection c = connect(settings);
    if (c && PQstatus(c.get()) == CONNECTION_OK)
        return {};
    // A null connection means PQconnectdb could not allocate one, so there is no libpq message to
    // return.
    return c ? QString::fromUtf8(PQerrorMessage(c.get())).trimmed() : QStringLiteral("Nincs elég memória.");
}

bool needsPassword(const ServerSettings &settings)
{
    const Connection c = connect(settings);
    // True only for a failed connection that libpq says wanted a password. Success or any other
    // failure gives false.
    return c && PQstatus(c.get()) != CONNECTION_OK && PQconnectionNeedsPassword(c.get());
}

} // namespace Db
