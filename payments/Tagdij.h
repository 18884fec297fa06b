#pragma once
// The membership fee rule. The year Y is paid when the member has a payment of
// a fee type (fiztip.tagdij "I") made no later than 31 December of Y and
// expiring on or after that day: a fee paid in December for the next year,
// expiring at the next year's end, pays the next year. Every window, list and
// letter asks this rule here, or through its SQL form below.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// The SQL condition on a payment row (the table ugyfel_fiz under the alias fiz)
// that its type is a fee type.
QString TagdijTipusSql(const QString &fiz);
// The same, and that it pays the year whose last day is the parameter :evvege.
QString TagdijFedezSql(const QString &fiz);

// The SQL condition on a member row (ugyfel under the alias u) that the member
// owes the year: active (Aktiv "I"), not left before its first day (the
// parameter :evkezdet), and no payment of the year (:evvege).
QString TagdijHatralekSql(const QString &u);

// The parameters :evkezdet and :evvege of the year ev.
QVariantMap TagdijParameterek(int ev);

struct TagdijAllapot {
    QDate rendezveIg;  // the latest expiry of the payments of the year; invalid when unpaid
    bool tartozik = false;  // owes the year (see TagdijHatralekSql)
};

// The fee status of the member ugyfel for the year ev.
TagdijAllapot TagdijAllapota(int ugyfel, int ev);

// The reminders recorded for a member and a year.
struct FelszolitasAllas {
    int db = 0;
    QDate utoljara;  // the date of the last one; invalid when none
};
FelszolitasAllas Felszolitasok(int ugyfel, int ev);

// Records one reminder of the year ev for each member of tagok, sent on datum
// the way mod says ("levél" ...), all of them in one transaction.
void FelszolitasRogzit(const QList<int> &tagok, int ev, const QDate &datum, const QString &mod);
