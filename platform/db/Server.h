#pragma once
// Where the register's tables live: the embedded file of the data folder
// (SQLite, needs no set-up) or a PostgreSQL database that several
// workstations share. Kept in Vorn.ini's section [Adatbazis]; the password
// never is (libpq's password file, or typed at start).
#include <QString>

class IniFile;

namespace Db {

enum class Engine { SQLite, PostgreSQL };

struct ServerSettings {
    Engine motor = Engine::SQLite;
    QString kiszolgalo;  // host name, address, or a Unix socket folder; empty: libpq's default
    int port = 5432;
    QString adatbazis;
    QString felhasznalo;
    QString jelszo;      // only in memory, for this run
    // Why these settings cannot be used (a Motor this program does not know);
    // empty when they can. A typing error must never put a workstation on a
    // file of its own unnoticed.
    QString hiba;

    // [Adatbazis] Motor, Kiszolgalo, Port, Adatbazis, Felhasznalo; a missing
    // section or Motor gives SQLite, an unknown Motor sets hiba.
    static ServerSettings read(const IniFile &ini);
    // Writes the same keys, never the password.
    void write(IniFile &ini) const;
    // libpq's "keyword=value" connection string, each value quoted.
    QString conninfo() const;
};

// Connects once and disconnects. Empty when it worked; otherwise the
// server's (or libpq's) own message.
QString testConnection(const ServerSettings &settings);
// True when the server asks for a password that neither the settings nor
// libpq's password file gave.
bool needsPassword(const ServerSettings &settings);

} // namespace Db
