#pragma once
// The register of catch logs handed in (table fognaplo_leadas): the deadline of
// a year's logs, the state of a member's log for a year, and the member's flag
// fognaplead kept in step with the register.
#include "foundation/Seged.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataSet;

// The states of a log, as every list, report and the detail panel write them.
namespace LeadasAllapot {
inline const QString Leadva = QStringLiteral("leadva");
inline const QString Kesve = QStringLiteral("késve leadva");
inline const QString Hianyzik = QStringLiteral("hiányzik");
inline const QString NincsLeadva = QStringLiteral("nincs leadva");
inline const QString ENaplo = QStringLiteral("e-napló");
} // namespace LeadasAllapot

// The deadline setting of the data folder (beallit.fognaplo_hatarido), for
// LeadasiHatarido (Seged.h), which reads an empty or broken one as "02.28".
QString HataridoBeallitas();

// The state of the row l (columns l.leadva and l.elektronikus; all null when
// the member has no row) as an SQL expression of the parameters :hatarido and
// :ma (dates): e-napló, then leadva / késve leadva by the day handed in, then
// hiányzik after the deadline, nincs leadva up to it. The one form of the rule.
QString AllapotSql();

// The members of a year with their row of that year and its state (column
// allapot), in name order: those who joined by the year's end and had not
// left before its start (an inactive member without a leaving date is left
// out), and anyone with a row of the year. Parameters: LeadasParameterek.
QString LeadasListaSql();
QVariantMap LeadasParameterek(int ev, const QDate &ma);
// ds opened on those of them in state allapot (all when empty).
void EvTagjai(DataSet &ds, int ev, const QDate &ma, const QString &allapot = {});

// The state of member ugyfel's log of year ev on the day ma.
QString NaploAllapot(int ugyfel, int ev, const QDate &ma);
// What the detail panel says about last year's log (the year before ma's):
// "leadva 2027.02.11", "késve leadva ...", "hiányzik", "nincs leadva",
// "e-napló". While the register is empty (a folder from before it) the flag
// fognaplead speaks: "Igen" or "Nem".
QString TavalyiNaploSzoveg(const QVariant &ugyfel, const QVariant &fognaplead, const QDate &ma);

// A flag of the register as lists and prints show it: "igen", "nem", or
// nothing while it was never set.
QString JelzoSzoveg(const QVariant &flag);

// The year the returns window opens on: last year until the end of June, then
// the current year.
int AlapEv(const QDate &ma);

// Sets member ugyfel's fognaplead to "I" when the log of the year before ma's
// is handed in (or kept electronically), otherwise "N".
void JelzoIgazit(int ugyfel, const QDate &ma);

// How many members of year ev are in each state on the day ma (every state
// present, 0 where none is).
QMap<QString, int> AllapotSzamok(int ev, const QDate &ma);
// The five states in the order lists and reports give them.
QStringList Allapotok();
