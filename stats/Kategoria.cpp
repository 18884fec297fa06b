/*
 * Reads the age bounds from the settings and sorts a birth year into the age categories, both in
 * C++ and as an SQL expression using the same bounds and labels. It also gives the SQL for the
 * year or month of a date column by cutting its text.
 */
#include "stats/Kategoria.h"

#include "foundation/Schema.h"
#include "platform/db/Database.h"

namespace {

int hatar(const QVariant &v, const char *mezo)
{
    // An empty setting falls back to the schema's initial value of that field.
    return v.isNull() ? Schema::table("beallit")->field(QLatin1String(mezo))->initial.toInt() : v.toInt();
}

} // namespace

KorHatarok KorHatarokBeolvas()
{
    Db::Statement st(QStringLiteral("SELECT kor_gyermek, kor_ifjusagi, kor_idos FROM beallit ORDER BY beallit LIMIT 1"));
    // Without a settings row, all three bounds come from the schema defaults.
    const bool van = st.step();
    const auto ertek = [&](int i) { return van ? st.column(i) : QVariant(); };
    return {hatar(ertek(0), "kor_gyermek"), hatar(ertek(1), "kor_ifjusagi"), hatar(ertek(2), "kor_idos")};
}

const QStringList &Kategoriak()
{
    static const QStringList k{QStringLiteral("gyermek"), QStringLiteral("ifjúsági"), QStringLiteral("felnőtt"),
                               QStringLiteral("70 év feletti"), QStringLiteral("ismeretlen")};
    return k;
}

QString Kategoria(const QDate &szuletett, int ev, const KorHatarok &h)
{
    if (!szuletett.isValid())
        return Kategoriak()[4];
    // With the default bounds, someone born in 2010 is 14 in 2024 and so a child; someone born in
    // 1954 is 70 and so in the oldest category.
    const int kor = ev - szuletett.year();
    if (kor <= h.gyermekIg)
        return Kategoriak()[0];
    if (kor <= h.ifjusagiIg)
        return Kategoriak()[1];
    return Kategoriak()[kor >= h.idosTol ? 3 : 2];
}

QString KategoriaSql(const QString &szuletett, const KorHatarok &h)
{
    const QString kor = QStringLiteral("(:ev - %1)").arg(DatumReszSql(szuletett, DatumResz::Ev));
    // The WHEN branches keep the order of Kategoria, so both give the same label; a missing birth
    // date comes first and yields the last category.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN '%2' WHEN %3 <= %4 THEN '%5' WHEN %3 <= %6 THEN '%7' "
                          "WHEN %3 >= %8 THEN '%9' ELSE '%10' END")
        .arg(szuletett, Kategoriak()[4], kor)
        .arg(h.gyermekIg)
        .arg(Kategoriak()[0])
        .arg(h.ifjusagiIg)
        .arg(Kategoriak()[1])
        .arg(h.idosTol)
        .arg(Kategoriak()[3], Kategoriak()[2]);
}

QString DatumReszSql(const QString &datum, DatumResz resz)
{
    // A date as text is 'YYYY-MM-DD' on the file and on a server alike.
    return resz == DatumResz::Ev ? QStringLiteral("CAST(substr(CAST(%1 AS TEXT), 1, 4) AS INTEGER)").arg(datum)
                                 : QStringLiteral("CAST(substr(CAST(%1 AS TEXT), 6, 2) AS INTEGER)").arg(datum);
}
