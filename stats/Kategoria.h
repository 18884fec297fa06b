#pragma once
// The state categories of the angling rules by age. A member's category for a
// year follows from the age reached in that year (the year minus the year of
// birth), so it holds for the whole year as the state ticket does. The bounds
// are kept in the settings (beallit), so a change of the rules needs no new
// release.
#include <QDate>
#include <QString>
#include <QStringList>

struct KorHatarok {
    int gyermekIg = 14;   // a child up to this age reached in the year
    int ifjusagiIg = 18;  // a junior up to this one
    int idosTol = 70;     // 70 or older: no state-ticket fee
};

// The bounds of the settings; a bound left empty there takes the rule's default.
KorHatarok KorHatarokBeolvas();

// "gyermek", "ifjúsági", "felnőtt", "70 év feletti"; "ismeretlen" without a birth date.
QString Kategoria(const QDate &szuletett, int ev, const KorHatarok &h);
// The categories in their order, "ismeretlen" last.
const QStringList &Kategoriak();

// The SQL expression of the same rule over a birth-date column, with the year as
// the parameter :ev.
QString KategoriaSql(const QString &szuletett, const KorHatarok &h);

// The year or the month (1 to 12) of a stored date column as an integer: the
// one place the statistics take a part of a date.
enum class DatumResz { Ev, Honap };
QString DatumReszSql(const QString &datum, DatumResz resz);
