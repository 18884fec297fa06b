#pragma once
// The windows' side of a database server: the connection test as the user
// waits for it, and the password asked at start when the server wants one
// that neither the settings nor libpq's password file gives (it lives only in
// memory, for this run).
#include <QString>

class QWidget;

namespace Db {
struct ServerSettings;
}

// Db::testConnection under the wait cursor.
QString testConnectionWaiting(const Db::ServerSettings &s);

// The dialog "Adatbázis jelszó": the server, the database and the user, and a
// password box. OK tries the password on the server: accepted, it goes into
// s.jelszo and the result is true; refused, the server's message is shown and
// the dialog stays with what was typed. Any other way out gives false and
// leaves s as it was.
// Object names: frm_AdatbazisJelszo, lblKiszolgalo, edJelszo, btnOK, btnMegsem.
bool askDatabasePassword(Db::ServerSettings &s, QWidget *owner = nullptr);
