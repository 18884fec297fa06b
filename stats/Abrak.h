#pragma once
// The tables of figures of the statistics: each one SQL statement over the
// register's tables for a year, with the chart drawn from it.
#include "stats/Kategoria.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class DataSet;

// Columns, bars (for long names), stacked columns, lines, pie.
enum class AbraTipus { Oszlop, Sav, Halmozott, Vonal, Kor };
// How a column's values are written: text, a count, forints, kilograms.
enum class Forma { Szoveg, Darab, Ft, Kg };

struct Abra {
    QString azon;
    int lap;      // the tab: 0 "Taglétszám", 1 "Tagdíj", 2 "Fogások"
    QString cim;
    AbraTipus tipus;
    // The captions of the columns, the first naming the rows; "%1" is the
    // year, "%2" the year before.
    QStringList feliratok;
    std::vector<Forma> formak;  // one a column
    std::vector<int> sorozatok; // the columns the chart shows
    bool honapok = false;       // the rows are the months: the chart names them short ("III.")
};

const QStringList &Lapok();
const std::vector<Abra> &Abrak();

// Members at the end of the year (:evvege) of the member table under the alias
// u: joined by then (or no date of joining), not left by then, and either
// marked active or with a leaving date (a member made inactive without one
// has no known last year).
QString TagjaSql(const QString &u);

// What the statements need besides the year: the age bounds and whether any
// payment type is the membership fee (without one, every payment counts).
struct AbraBeallitas {
    KorHatarok hatarok;
    bool vanTagdij = false;
};
AbraBeallitas AbraBeallitasBeolvas();

QString AbraSql(const Abra &a, const AbraBeallitas &b);
// :ev, :evkezdet, :evvege, :elozokezdet (the year before's first day) and
// :tizkezdet (the first day of the ten years up to ev).
QVariantMap AbraParameterek(int ev);

// Sets ds to the statement of a for the year ev with its captions as display
// labels, and opens it.
void AbraMegnyit(DataSet &ds, const Abra &a, int ev, const AbraBeallitas &b);

// The text of a value in the Hungarian formats (space between thousands,
// decimal comma); a null count, amount or weight is 0.
QString AbraErtek(const QVariant &v, Forma f);
// The caption of column i for the year ev.
QString AbraFelirat(const Abra &a, int i, int ev);
