#pragma once
// The two operations of the maintenance program on a data folder: the index
// rebuild (Karbantartas) and the version upgrade (Verziovaltas). Each holds the
// folder alone while it runs (no workstation may have it open), writes a copy
// of the database to the archive folder before it changes anything, and closes
// the folder when it ends, however it ends.
#include "platform/db/Server.h"

#include <QString>
#include <QStringList>

class QWidget;

// Where an operation shows how far it got.
class Kijelzo {
public:
    virtual ~Kijelzo() = default;
    virtual void kezd(int maximum) = 0;  // progress at its start (1), with this maximum
    virtual void lep() = 0;              // progress one step further
    virtual void allapot(const QString &szoveg) = 0;  // the status line
    virtual void alaphelyzet() = 0;      // idle: status line empty, progress at its start
};

// The tables of the index rebuild, in their order.
const QStringList &KarbantartasTablai();

// Drops and makes again the secondary orders of the tables, re-indexes each
// table with the collation of this machine, checks the database and compacts it.
// Both operations work on the server's database instead of the folder's file
// when kiszolgalo names one; the copy taken first is then a file made from the
// server's tables, and the server, which keeps its files whole itself, only
// compacts (VACUUM).
void Karbantartas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner, const Db::ServerSettings &kiszolgalo = {});
// The file in the data folder that lists what bringing over Paradox tables
// could not take as it was, with each table's rows read and written.
inline constexpr const char *AtvetelJelentes = "paradox-atvetel.txt";
// The file in the data folder that lists what the version upgrade changed in
// stored rows (birth dates of the old program's empty date, now empty).
inline constexpr const char *VerziovaltasJelentes = "verziovaltas.txt";

// Makes the tables and fields of the layout that an older data folder lacks.
// A folder of Paradox tables without a database gets its database made from
// those tables first; they are only read.
void Verziovaltas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner, const Db::ServerSettings &kiszolgalo = {});
