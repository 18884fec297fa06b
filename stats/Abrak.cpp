/*
 * Builds, for each figure of the statistics, one SQL statement over the member, payment and catch
 * tables for a chosen year, opens it into a DataSet and formats its values and captions. Abrak()
 * is the fixed list of figures, and AbraSql picks a statement by the figure's azon.
 * AbraParameterek fills the date parameters those statements name, and AbraMegnyit ties them
 * together, setting each column's display label from AbraFelirat. AbraBeallitasBeolvas reads the
 * settings the statements depend on, so a caller can read them once and reuse them for every
 * figure.
 */
#include "stats/Abrak.h"

#include "foundation/Formats.h"
#include "payments/Tagdij.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

namespace {

// Spliced into SQL between single quotes, so it must contain no quote character.
const QString Nincs = QStringLiteral("(nincs megadva)");

// A common table expression of twelve rows (month number, name) that monthly figures left join
// their data to, so every month gets a row even with no data, in month order.
QString honapok()
{
    static const char *const nevek[] = {"január", "február", "március", "április", "május", "június", "július",
                                        "augusztus", "szeptember", "október", "november", "december"};
    QStringList sorok;
    for (int i = 0; i < 12; ++i)
        sorok << QStringLiteral("(%1, '%2')").arg(i + 1).arg(QString::fromUtf8(nevek[i]));
    return QStringLiteral("honapok(honap, nev) AS (VALUES %1)").arg(sorok.join(QStringLiteral(", ")));
}

// The text of a column, an empty or missing one as "(nincs megadva)".
QString nevVagyNincs(const QString &oszlop)
{
    // QString::arg replaces every %1, so the column appears three times; grouping by the result
    // puts NULL and empty names into a single row.
    return QStringLiteral("CASE WHEN %1 IS NULL OR %1 = '' THEN '%2' ELSE %1 END").arg(oszlop, Nincs);
}

QString honap(const QString &datum)
{
    return DatumReszSql(datum, DatumResz::Honap);
}

// The large tables are totalled by their keys first and the names joined to
// the few totals, so they are grouped by integers rather than by names in
// Hungarian order; the totals of equal names are added after.
const QString Kg = QStringLiteral("(COALESCE(f.kg1, 0) + COALESCE(f.kg2, 0) + COALESCE(f.kg3, 0) + "
                                  "COALESCE(f.kg4, 0) + COALESCE(f.kg5, 0))");

} // namespace

// Abra::lap indexes this list, so the order must match the lap values used in Abrak().
const QStringList &Lapok()
{
    static const QStringList l{QStringLiteral("Taglétszám"), QStringLiteral("Tagdíj"), QStringLiteral("Fogások")};
    return l;
}

const std::vector<Abra> &Abrak()
{
    using F = Forma;
    using T = AbraTipus;
    // The index of a figure in this vector is also the index of its DataSet in the dialog. Each
    // entry's feliratok and formak must match the statement's columns in count and order, and
    // sorozatok holds column indices into them. Entries marked honapok must return twelve rows in
    // month order, because the chart names rows by position.
    static const std::vector<Abra> a{
        {"tipus", 0, "Aktív tagok tagság típusonként (év végén)", T::Sav, {"tagság típus", "tagok"}, {F::Szoveg, F::Darab}, {1}},
        {"kategoria", 0, "Aktív tagok korcsoportonként (év végén)", T::Sav, {"kategória", "tagok"}, {F::Szoveg, F::Darab}, {1}},
        {"belepes", 0, "Belépők és kilépők az utolsó tíz évben", T::Vonal, {"év", "belépett", "kilépett"},
         {F::Szoveg, F::Darab, F::Darab}, {1, 2}},
        {"telepules", 0, "Aktív tagok településenként (év végén)", T::Sav, {"település", "tagok"}, {F::Szoveg, F::Darab}, {1}},
        {"tagdij", 1, "Tagdíjbevétel havonta", T::Oszlop, {"hónap", "%1", "%2"}, {F::Szoveg, F::Ft, F::Ft}, {1, 2}, true},
        {"fizetett", 1, "Aktív tagok tagdíjfizetése", T::Kor, {"tagdíj", "tagok"}, {F::Szoveg, F::Darab}, {1}},
        {"fiztip", 1, "Bevétel fizetési típusonként", T::Sav, {"fizetési típus", "befizetés", "összeg"},
         {F::Szoveg, F::Darab, F::Ft}, {2}},
        {"halfaj", 2, "Fogások halfajonként (kg)", T::Sav, {"halfaj", "%1", "%2"}, {F::Szoveg, F::Kg, F::Kg}, {1, 2}},
        {"viz", 2, "Fogások vízterületenként (kg)", T::Kor, {"víz", "kg"}, {F::Szoveg, F::Kg}, {1}},
        {"tagok", 2, "A tíz legtöbbet fogó tag (fogási napló, kg)", T::Sav, {"tag", "kg"}, {F::Szoveg, F::Kg}, {1}},
        {"napi", 2, "Napi fogások havonta (kg)", T::Halmozott,
         {"hónap", "fogás", "ponty", "amur", "süllő", "csuka", "egyéb", "össz kg"},
         {F::Szoveg, F::Darab, F::Kg, F::Kg, F::Kg, F::Kg, F::Kg, F::Kg}, {2, 3, 4, 5, 6}, true},
    };
    return a;
}

QString TagjaSql(const QString &u)
{
    // The alias is inserted at every %1. A member whose leaving date equals :evvege is not
    // counted, because the leaving test is strictly later.
    return QStringLiteral("((%1.Dat_belep IS NULL OR %1.Dat_belep <= :evvege) AND "
                          "(%1.Dat_kilep IS NULL OR %1.Dat_kilep > :evvege) AND "
                          "(%1.Aktiv = 'I' OR %1.Dat_kilep IS NOT NULL))")
        .arg(u);
}

AbraBeallitas AbraBeallitasBeolvas()
{
    // vanTagdij is whether the probe query yields a value, that is, whether at least one payment
    // type is flagged 'I'.
    return {KorHatarokBeolvas(), Db::scalar(QStringLiteral("SELECT 1 FROM fiztip WHERE tagdij = 'I' LIMIT 1")).isValid()};
}

QString AbraSql(const Abra &a, const AbraBeallitas &b)
{
    // The membership condition at the year's end over the alias u, shared by the member-count
    // figures.
    const QString tag = TagjaSql(QStringLiteral("u"));
    // The fee: the payments of the fee types, or every payment where no type is the fee.
    const QString dij = b.vanTagdij ? TagdijTipusSql(QStringLiteral("f")) : QStringLiteral("1 = 1");
    // Whether a payment covers the year's end: without fee types, a payment whose datum to lejarat
    // range contains :evvege.
    const QString fedez = b.vanTagdij ? TagdijFedezSql(QStringLiteral("f"))
                                      : QStringLiteral("(f.datum <= :evvege AND f.lejarat >= :evvege)");
    // Members are counted per type code first and joined to the type names after. Codes with no
    // name row fall under the placeholder, and codes sharing a name are summed by the outer GROUP
    // BY. Rows are ordered by count descending, then name.
    if (a.azon == QLatin1String("tipus"))
        return QStringLiteral("SELECT %1 AS tipus, SUM(d.tagok) AS tagok FROM "
                              "(SELECT u.Tipus, COUNT(*) AS tagok FROM ugyfel u WHERE %2 GROUP BY u.Tipus) d "
                              "LEFT JOIN tipus t ON t.Tipus = d.Tipus GROUP BY 1 ORDER BY 2 DESC, 1")
            .arg(nevVagyNincs(QStringLiteral("t.Tipus_nev")), tag);
    // The categories are listed with their position, so a category with no members still appears,
    // with 0, in Kategoriak() order; KategoriaSql needs :ev bound.
    if (a.azon == QLatin1String("kategoria")) {
        QStringList k;
        for (int i = 0; i < Kategoriak().size(); ++i)
            k << QStringLiteral("(%1, '%2')").arg(i).arg(Kategoriak()[i]);
        return QStringLiteral("WITH k(sorrend, kategoria) AS (VALUES %1) "
                              "SELECT k.kategoria, COALESCE(d.tagok, 0) AS tagok FROM k LEFT JOIN "
                              "(SELECT %2 AS kategoria, COUNT(*) AS tagok FROM ugyfel u WHERE %3 GROUP BY 1) d "
                              "ON d.kategoria = k.kategoria ORDER BY k.sorrend")
            .arg(k.join(QStringLiteral(", ")), KategoriaSql(QStringLiteral("u.Dat_szul"), b.hatarok), tag);
    }
    if (a.azon == QLatin1String("belepes")) {
        // Counts rows per year of the given date column inside the ten-year window. It has no
        // membership filter, so it counts every ugyfel row dated there.
        const auto evente = [](const QString &mezo) {
            return QStringLiteral("(SELECT %1 AS ev, COUNT(*) AS db FROM ugyfel WHERE %2 BETWEEN :tizkezdet AND :evvege "
                                  "GROUP BY 1)")
                .arg(DatumReszSql(mezo, DatumResz::Ev), mezo);
        };
        // The recursive CTE yields the ten years :ev-9 to :ev, for example 2015 to 2024 for 2024,
        // with :tizkezdet 2015-01-01. Years with no joining or leaving show 0.
        return QStringLiteral("WITH RECURSIVE evek(ev) AS (SELECT :ev - 9 UNION ALL SELECT ev + 1 FROM evek WHERE ev < :ev) "
                              "SELECT evek.ev, COALESCE(b.db, 0) AS belepett, COALESCE(k.db, 0) AS kilepett FROM evek "
                              "LEFT JOIN %1 b ON b.ev = evek.ev LEFT JOIN %2 k ON k.ev = evek.ev ORDER BY evek.ev")
            .arg(evente(QStringLiteral("Dat_belep")), evente(QStringLiteral("Dat_kilep")));
    }
    // The ten towns with most members, ties broken by name, are kept, and the rest are merged into
    // 'egyéb'. Sorting by each group's smallest rank puts the merged row last. For example, 14
    // towns give ten named rows and one row summing ranks 11 to 14.
    if (a.azon == QLatin1String("telepules"))
        return QStringLiteral("SELECT CASE WHEN sorrend <= 10 THEN varos ELSE 'egyéb' END AS varos, SUM(tagok) AS tagok "
                              "FROM (SELECT varos, tagok, ROW_NUMBER() OVER (ORDER BY tagok DESC, varos) AS sorrend FROM "
                              "(SELECT %1 AS varos, COUNT(*) AS tagok FROM ugyfel u WHERE %2 GROUP BY 1) v) r "
                              "GROUP BY 1 ORDER BY MIN(sorrend)")
            .arg(nevVagyNincs(QStringLiteral("u.Cim_varos")), tag);
    // Totalled by day first, in the order of the date index, and the few
    // hundred days by month after.
    if (a.azon == QLatin1String("tagdij"))
        return QStringLiteral("WITH %1 SELECT honapok.nev AS honap, COALESCE(SUM(d.ev), 0) AS ev, "
                              "COALESCE(SUM(d.elozo), 0) AS elozo FROM honapok LEFT JOIN (SELECT f.datum, "
                              "SUM(CASE WHEN f.datum >= :evkezdet THEN f.osszeg ELSE 0 END) AS ev, "
                              "SUM(CASE WHEN f.datum < :evkezdet THEN f.osszeg ELSE 0 END) AS elozo "
                              "FROM ugyfel_fiz f WHERE f.datum BETWEEN :elozokezdet AND :evvege AND %2 GROUP BY f.datum) d "
                              "ON %3 = honapok.honap GROUP BY honapok.honap, honapok.nev ORDER BY honapok.honap")
            .arg(honapok(), dij, honap(QStringLiteral("d.datum")));
    // Each member at the year's end is counted once, as 'fizetett' if any payment meets the
    // coverage condition. The fixed two-row list keeps both states even at 0.
    if (a.azon == QLatin1String("fizetett"))
        return QStringLiteral("WITH a(sorrend, allapot) AS (VALUES (1, 'fizetett'), (2, 'nem fizetett')) "
                              "SELECT a.allapot, COALESCE(d.tagok, 0) AS tagok FROM a LEFT JOIN "
                              "(SELECT CASE WHEN EXISTS (SELECT 1 FROM ugyfel_fiz f WHERE f.ugyfel = u.Ugyfel AND %1) "
                              "THEN 'fizetett' ELSE 'nem fizetett' END AS allapot, COUNT(*) AS tagok "
                              "FROM ugyfel u WHERE %2 GROUP BY 1) d ON d.allapot = a.allapot ORDER BY a.sorrend")
            .arg(fedez, tag);
    // All payments dated within the year, not only fee types, are grouped by type code, then by
    // name. A payment with no amount adds to db but counts 0 in osszeg. Rows are ordered by amount
    // descending.
    if (a.azon == QLatin1String("fiztip"))
        return QStringLiteral("SELECT %1 AS fiztip, SUM(d.db) AS db, SUM(d.osszeg) AS osszeg FROM "
                              "(SELECT f.fiztip, COUNT(*) AS db, SUM(COALESCE(f.osszeg, 0)) AS osszeg FROM ugyfel_fiz f "
                              "WHERE f.datum BETWEEN :evkezdet AND :evvege GROUP BY f.fiztip) d "
                              "LEFT JOIN fiztip t ON t.fiztip = d.fiztip GROUP BY 1 ORDER BY 3 DESC, 1")
            .arg(nevVagyNincs(QStringLiteral("t.fiztip_nev")));
    // Catches of this year and the year before are split by date against :evkezdet. Kg adds the
    // five weight columns, treating NULL as 0. Rows are ordered by this year, then last year, then
    // name.
    if (a.azon == QLatin1String("halfaj"))
        return QStringLiteral("SELECT %1 AS halfaj, SUM(d.ev) AS ev, SUM(d.elozo) AS elozo FROM "
                              "(SELECT f.halfaj, SUM(CASE WHEN f.datum >= :evkezdet THEN %2 ELSE 0 END) AS ev, "
                              "SUM(CASE WHEN f.datum < :evkezdet THEN %2 ELSE 0 END) AS elozo FROM fognaplo f "
                              "WHERE f.datum BETWEEN :elozokezdet AND :evvege GROUP BY f.halfaj) d "
                              "LEFT JOIN halfaj h ON h.halfaj = d.halfaj GROUP BY 1 ORDER BY 2 DESC, 3 DESC, 1")
            .arg(nevVagyNincs(QStringLiteral("h.halfaj_nev")), Kg);
    // The one-row aggregate s holds the five weight column totals. Five SELECTs joined by UNION
    // ALL turn it into five rows, column kgN under the Nth label here.
    if (a.azon == QLatin1String("viz")) {
        const char *const vizek[] = {"saját vizek", "más vizek", "Balaton", "Hsz vizek", "egyéb vizek"};
        QStringList sorok;
        // i + 1 maps the array position to the column names k1 to k5. With no catches the SUMs are
        // NULL and COALESCE gives 0.
        for (int i = 0; i < 5; ++i)
            sorok << QStringLiteral("SELECT '%1' AS viz, COALESCE(k%2, 0) AS kg FROM s").arg(QString::fromUtf8(vizek[i])).arg(i + 1);
        return QStringLiteral("WITH s AS (SELECT SUM(f.kg1) AS k1, SUM(f.kg2) AS k2, SUM(f.kg3) AS k3, SUM(f.kg4) AS k4, "
                              "SUM(f.kg5) AS k5 FROM fognaplo f WHERE f.datum BETWEEN :evkezdet AND :evvege) %1")
            .arg(sorok.join(QStringLiteral(" UNION ALL ")));
    }
    // The ten largest totals are taken by member id before names are joined, ties broken by id.
    // The outer query orders the ten by weight, then name.
    if (a.azon == QLatin1String("tagok"))
        return QStringLiteral("SELECT %1 AS nev, d.kg FROM "
                              "(SELECT f.ugyfel, SUM(%2) AS kg FROM fognaplo f WHERE f.datum BETWEEN :evkezdet AND :evvege "
                              "GROUP BY f.ugyfel ORDER BY 2 DESC, 1 LIMIT 10) d "
                              "LEFT JOIN ugyfel u ON u.Ugyfel = d.ugyfel ORDER BY 2 DESC, 1")
            .arg(nevVagyNincs(QStringLiteral("u.Ugyfel_nev")), Kg);
    // napi: the daily catches of the year by month
    QStringList fajok;
    // Column names of napifogas; each sum keeps the column's name as its alias, which the outer
    // SELECT reads.
    for (const char *f : {"ponty", "amur", "sullo", "csuka", "egyeb"})
        fajok << QStringLiteral("SUM(COALESCE(n.%1, 0)) AS %1").arg(QLatin1String(f));
    // Per month, the number of daily records and the sums of the five species, plus their total.
    // The eight output columns match the figure's eight captions and formats. Months without
    // records come from honapok with zeros.
    return QStringLiteral("WITH %1 SELECT honapok.nev AS honap, COALESCE(d.db, 0) AS db, COALESCE(d.ponty, 0) AS ponty, "
                          "COALESCE(d.amur, 0) AS amur, COALESCE(d.sullo, 0) AS sullo, COALESCE(d.csuka, 0) AS csuka, "
                          "COALESCE(d.egyeb, 0) AS egyeb, "
                          "COALESCE(d.ponty + d.amur + d.sullo + d.csuka + d.egyeb, 0) AS kg FROM honapok LEFT JOIN "
                          "(SELECT %2 AS honap, COUNT(*) AS db, %3 FROM napifogas n "
                          "WHERE n.datum BETWEEN :evkezdet AND :evvege GROUP BY 1) d ON d.honap = honapok.honap "
                          "ORDER BY honapok.honap")
        .arg(honapok(), honap(QStringLiteral("n.datum")), fajok.join(QStringLiteral(", ")));
}

// Adds to the fee parameters the year itself and two window starts; for ev 2024, elozokezdet is
// "2023-01-01" and tizkezdet "2015-01-01".
QVariantMap AbraParameterek(int ev)
{
    QVariantMap p = TagdijParameterek(ev);
    p.insert(QStringLiteral("ev"), ev);
    p.insert(QStringLiteral("elozokezdet"), QDate(ev - 1, 1, 1).toString(Qt::ISODate));
    p.insert(QStringLiteral("tizkezdet"), QDate(ev - 9, 1, 1).toString(Qt::ISODate));
    return p;
}

// The set is closed before its query is replaced. Captions go to columns by position, so the
// statement must return at least as many columns as feliratok.
void AbraMegnyit(DataSet &ds, const Abra &a, int ev, const AbraBeallitas &b)
{
    ds.close();
    ds.setQuery(AbraSql(a, b), AbraParameterek(ev));
    ds.open();
    for (int i = 0; i < a.feliratok.size(); ++i)
        ds.setDisplayLabel(ds.columns()[size_t(i)].name, AbraFelirat(a, i, ev));
}

// A null QVariant converts to 0, so missing counts, amounts and weights print as 0.
QString AbraErtek(const QVariant &v, Forma f)
{
    switch (f) {
    case Forma::Szoveg:
        return v.toString();
    case Forma::Darab:
        return Formats::grouped(v.toLongLong());
    case Forma::Ft:
        // Amounts are rounded to whole forints, so 12345.6 becomes 12346 before grouping.
        return Formats::grouped(qRound64(v.toDouble())) + QStringLiteral(" Ft");
    case Forma::Kg:
        // Weights keep one decimal place.
        return Formats::groupedFixed(v.toDouble(), 1);
    }
    // Reached only for a value outside the enum; gives an empty string.
    return {};
}

QString AbraFelirat(const Abra &a, int i, int ev)
{
    // QStringList::value gives an empty string for an index out of range.
    QString f = a.feliratok.value(i);
    // Replaces in place; with ev 2024, "%1" becomes "2024" and "%2" "2023".
    return f.replace(QLatin1String("%1"), QString::number(ev)).replace(QLatin1String("%2"), QString::number(ev - 1));
}
