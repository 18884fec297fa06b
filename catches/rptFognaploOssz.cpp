/*
 * Builds the catch-log summaries over an inclusive date period: by species, by member and species,
 * and by water and species. Each summary has a query function that sets its SQL and binds :d1 and
 * :d2, and a report function that lays its bands on the shared FogasKeret frame. It also has a
 * print function that runs the query, builds the definition and hands both to ListaKimenet. The
 * species and member reports share osszesito for the frame, captions and detail line, and
 * mindosszesen for the grand-total band. The member report adds a group per member with its own
 * subtotals.
 */
#include "catches/rptFognaploOssz.h"

#include "catches/rptFognaplo2.h"
#include "foundation/Formats.h"
#include "output/ListaKimenet.h"
#include "platform/db/DataSet.h"

namespace {

// Each total adds the weights of an entry with an empty one read as 0, so that
// "kg" always equals the sum of the other columns. An entry whose species or
// member was deleted since (or never set) is totalled under an empty name, as
// the catch log shows it, so both summaries of a period have the same total.
// That empty name comes first, on a server as on the file; a member's species
// follow in name order.
const char *const OsszSql = "SELECT\n"
                            " halfaj.halfaj_nev,\n"
                            " SUM(fognaplo.kg1) AS kg1,\n"
                            " SUM(fognaplo.kg2) AS kg2,\n"
                            " SUM(fognaplo.kg3) AS kg3,\n"
                            " SUM(fognaplo.kg4) AS kg4,\n"
                            " SUM(fognaplo.kg5) AS kg5,\n"
                            " SUM(COALESCE(fognaplo.kg1,0)+COALESCE(fognaplo.kg2,0)+COALESCE(fognaplo.kg3,0)"
                            "+COALESCE(fognaplo.kg4,0)+COALESCE(fognaplo.kg5,0)) AS kg\n"
                            "FROM fognaplo LEFT OUTER JOIN halfaj ON (fognaplo.halfaj = halfaj.halfaj)\n"
                            "WHERE fognaplo.datum BETWEEN :d1 AND :d2\n"
                            "GROUP BY halfaj.halfaj_nev\n"
                            "ORDER BY 1 NULLS FIRST;";

// Rows are ordered by member id, then serial number, then species name, so each member's rows are
// adjacent for the group band that keys on ugyfel; rows with no member id come first.
const char *const Ossz2Sql = "SELECT\n"
                             " fognaplo.ugyfel,\n"
                             " ugyfel.sorszam,\n"
                             " ugyfel.ugyfel_nev,\n"
                             " halfaj.halfaj_nev,\n"
                             " SUM(fognaplo.kg1) AS kg1,\n"
                             " SUM(fognaplo.kg2) AS kg2,\n"
                             " SUM(fognaplo.kg3) AS kg3,\n"
                             " SUM(fognaplo.kg4) AS kg4,\n"
                             " SUM(fognaplo.kg5) AS kg5,\n"
                             " SUM(COALESCE(fognaplo.kg1,0)+COALESCE(fognaplo.kg2,0)+COALESCE(fognaplo.kg3,0)"
                             "+COALESCE(fognaplo.kg4,0)+COALESCE(fognaplo.kg5,0)) AS kg\n"
                             "FROM fognaplo\n"
                             " LEFT OUTER JOIN halfaj ON (fognaplo.halfaj = halfaj.halfaj)\n"
                             " LEFT OUTER JOIN ugyfel ON (fognaplo.ugyfel = ugyfel.ugyfel)\n"
                             "WHERE fognaplo.datum BETWEEN :d1 AND :d2 \n"
                             "GROUP BY halfaj.halfaj_nev,ugyfel.ugyfel_nev,fognaplo.ugyfel,ugyfel.sorszam\n"
                             "ORDER BY 1 NULLS FIRST, 2 NULLS FIRST, 4 NULLS FIRST;";

// Mezok and Balok are parallel: column i prints field Mezok[i] at left edge Balok[i]. Each loop
// below runs over six entries, and the caption list uses the same order, with "össz kg" above kg.
const char *const Mezok[] = {"kg1", "kg2", "kg3", "kg4", "kg5", "kg"};
const double Balok[] = {56.9, 78.1, 99.2, 120.4, 141.6, 162.7};

// Both dates are run through Formats::reportDate and joined with " - ", for the period line of the
// frame.
QString idoszak(const QDate &from, const QDate &to)
{
    return Formats::reportDate(from) + QStringLiteral(" - ") + Formats::reportDate(to);
}

// The frame, the column captions and the detail line of a species' totals.
ReportDefinition osszesito(const QString &title, const QString &identifier, const QDate &from, const QDate &to)
{
    ReportDefinition def;
    // The frame is built with the shared title, so def.title, and with it the footer and the CSV
    // name, is the same for both summaries.
    ReportBand &header = FogasKeret(def, QStringLiteral("Fogási napló összesen"), idoszak(from, to), identifier);
    // The page shows its own title; the footer and the CSV name keep the report's.
    for (ReportItem &item : header.items)
        if (item.kind == ReportItem::Kind::Label && item.text == def.title)
            item.text = title;
    const ReportFont caption = reportFont(10, false, true);
    header.add(ReportItem::label({1.3, 23.8, 54.6, 0}, QStringLiteral("halfaj"), caption));
    const char *const feliratok[] = {"saját kg", "más kg", "Balaton kg", "hsz kg", "egyéb kg", "össz kg"};
    for (int i = 0; i < 6; ++i)
        header.add(ReportItem::label({Balok[i], 23.8, 18.9, 0}, QString::fromUtf8(feliratok[i]), caption,
                                     Qt::AlignRight));

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.6);
    detail.bottomRule = 1;
    detail.add(ReportItem::fieldItem({1.3, 1.3, 54.6, 0}, QStringLiteral("halfaj_nev"), reportFont(10)));
    for (int i = 0; i < 6; ++i)
        detail.add(ReportItem::fieldItem({Balok[i], 1.3, 20.2, 0}, QLatin1String(Mezok[i]), reportFont(10),
                                         Qt::AlignRight))
            .format = Suly1;
    return def;
}

// The totals of the six weight columns, bold, at top mm in band.
void osszegek(ReportBand &band, double top)
{
    // The bold sums use Suly1, like the detail rows; the group footer and the grand-total band
    // both use them.
    for (int i = 0; i < 6; ++i)
        band.add(ReportItem::sum({Balok[i], top, 20.2, 0}, QLatin1String(Mezok[i]), reportFont(10, true))).format =
            Suly1;
}

void mindosszesen(ReportDefinition &def, double left)
{
    // The grand-total band is ruled above and below. The left argument places its label at 21.2 in
    // the species report and at 1.3 in the member report.
    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 9.3);
    summary.topRule = 2;
    summary.bottomRule = 2;
    summary.add(ReportItem::label({left, 2.6, 25.5, 0}, QStringLiteral("mindösszesen"), reportFont(10, false, true)));
    osszegek(summary, 2.6);
}

void lekerdezes(DataSet &query, bool tagonkent, const QDate &from, const QDate &to)
{
    // BETWEEN includes both ends, so catches dated on from and on to are counted.
    query.setQuery(FogNaploOsszSql(tagonkent), {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
}

} // namespace

QString FogNaploOsszSql(bool tagonkent)
{
    // tagonkent true picks the member-and-species statement; false picks the species-only one.
    return QString::fromUtf8(tagonkent ? Ossz2Sql : OsszSql);
}

void FogNaploOsszLekerdezes(DataSet &query, const QDate &from, const QDate &to)
{
    lekerdezes(query, false, from, to);
}

void FogNaploOssz2Lekerdezes(DataSet &query, const QDate &from, const QDate &to)
{
    lekerdezes(query, true, from, to);
}

ReportDefinition FogNaploOsszJelentes(const QDate &from, const QDate &to)
{
    ReportDefinition def =
        osszesito(QStringLiteral("Fogási napló halfajonként"), QStringLiteral("qrFognaploOssz"), from, to);
    mindosszesen(def, 21.2);
    return def;
}

ReportDefinition FogNaploOssz2Jelentes(const QDate &from, const QDate &to)
{
    ReportDefinition def =
        osszesito(QStringLiteral("Fogási napló tagonként"), QStringLiteral("qrFognaploOssz2"), from, to);
    ReportBand &group = def.addBand(ReportBand::Kind::GroupHeader, 7.9);
    group.bottomRule = 1;
    // A new member group starts whenever ugyfel changes from one row to the next, which Ossz2Sql's
    // ordering by ugyfel keeps together.
    group.groupKey = [](const ReportContext &c) { return c.value(QStringLiteral("ugyfel")); };
    group.add(ReportItem::fieldItem({1.3, 1.3, 74.4, 0}, QStringLiteral("ugyfel_nev"), reportFont(10, true)));
    group.add(ReportItem::fieldItem({156.1, 1.3, 32.1, 0}, QStringLiteral("sorszam"), reportFont(10, true),
                                    Qt::AlignRight))
        .format = [](const QVariant &v) {
        // The serial number is zero-padded to at least five digits, so 42 prints as 00042; longer
        // numbers are not cut, and null stays empty.
        return v.isNull() ? QString() : QStringLiteral("%1").arg(v.toLongLong(), 5, 10, QLatin1Char('0'));
    };
    ReportBand &footer = def.addBand(ReportBand::Kind::GroupFooter, 7.9);
    footer.bottomRule = 1;
    footer.add(ReportItem::label({7.9, 1.3, 25.5, 0}, QStringLiteral("összesen"), reportFont(10, false, true)));
    // Each member's subtotals sit at top 2.6 in a 7.9 band, below the label's top of 1.3.
    osszegek(footer, 2.6);
    mindosszesen(def, 1.3);
    return def;
}

void FogNaploOsszNyomtat(const QDate &from, const QDate &to, QWidget *owner)
{
    DataSet query;
    FogNaploOsszLekerdezes(query, from, to);
    ReportDefinition def = FogNaploOsszJelentes(from, to);
    ListaKimenet(def, query, {}, owner);
}

void FogNaploOssz2Nyomtat(const QDate &from, const QDate &to, QWidget *owner)
{
    DataSet query;
    FogNaploOssz2Lekerdezes(query, from, to);
    ReportDefinition def = FogNaploOssz2Jelentes(from, to);
    ListaKimenet(def, query, {}, owner);
}

QString FogNaploVizSql()
{
    // One part a kind of water; the own waters by their identifier, an empty
    // one under a name of its own. An entry without a species (or of one
    // deleted since) is kept under an empty name, as in the other summaries.
    const auto resz = [](int sor, const QString &viz, const QString &kg) {
        // Each part sums one weight column, reading an empty weight as 0, per water name and
        // species; HAVING drops combinations whose total is 0. The sor constant 1 to 5 keeps the
        // parts in the order of the weight columns once the union is sorted.
        return QStringLiteral("SELECT %1 AS sor, %2 AS viz, halfaj.halfaj_nev, SUM(COALESCE(fognaplo.%3,0)) AS kg\n"
                              "FROM fognaplo LEFT OUTER JOIN halfaj ON (fognaplo.halfaj = halfaj.halfaj)\n"
                              "WHERE fognaplo.datum BETWEEN :d1 AND :d2\n"
                              "GROUP BY 2, 3 HAVING SUM(COALESCE(fognaplo.%3,0)) <> 0\n")
            .arg(sor)
            .arg(viz, kg);
    };
    // Ordered outside the union, where every engine takes a collation by name.
    return "SELECT * FROM (\n" + resz(1, QStringLiteral("COALESCE(NULLIF(fognaplo.sajatviz,''),'(azonosító nélkül)')"), "kg1") +
           "UNION ALL " + resz(2, QStringLiteral("'más vizek'"), "kg2") + "UNION ALL " +
           resz(3, QStringLiteral("'Balaton'"), "kg3") + "UNION ALL " + resz(4, QStringLiteral("'Hsz vizek'"), "kg4") +
           "UNION ALL " + resz(5, QStringLiteral("'egyéb vizek'"), "kg5") +
           QStringLiteral(") v\nORDER BY sor, viz COLLATE HU, halfaj_nev COLLATE HU;");
}

void FogNaploVizLekerdezes(DataSet &query, const QDate &from, const QDate &to)
{
    query.setQuery(FogNaploVizSql(), {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
}

ReportDefinition FogNaploVizJelentes(const QDate &from, const QDate &to)
{
    ReportDefinition def;
    // The page shows its own title, fitted to the title box; the CSV name is the summaries' one.
    ReportBand &header = FogasKeret(def, QStringLiteral("Fogások vizenként és halfajonként"), idoszak(from, to),
                                    QStringLiteral("qrFognaploViz"));
    // def.title is set after FogasKeret, so the header keeps the longer title that is already laid
    // out, while the footer and the CSV name use the shared summary name.
    def.title = QStringLiteral("Fogási napló összesen");
    const ReportFont caption = reportFont(10, false, true);
    header.add(ReportItem::label({1.3, 23.8, 74.4, 0}, QStringLiteral("víz"), caption));
    header.add(ReportItem::label({78.1, 23.8, 60, 0}, QStringLiteral("halfaj"), caption));
    header.add(ReportItem::label({162.7, 23.8, 18.9, 0}, QStringLiteral("kg"), caption, Qt::AlignRight));

    ReportBand &group = def.addBand(ReportBand::Kind::GroupHeader, 7.9);
    group.bottomRule = 1;
    group.keepWithNext = true;
    // Rows arrive sorted by sor and then viz, so each water's species are adjacent and grouped
    // under one heading.
    group.groupKey = [](const ReportContext &c) { return c.value(QStringLiteral("viz")); };
    group.add(ReportItem::fieldItem({1.3, 1.3, 150, 0}, QStringLiteral("viz"), reportFont(10, true)));

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.6);
    detail.bottomRule = 1;
    detail.add(ReportItem::fieldItem({78.1, 1.3, 80, 0}, QStringLiteral("halfaj_nev"), reportFont(10)));
    detail.add(ReportItem::fieldItem({162.7, 1.3, 20.2, 0}, QStringLiteral("kg"), reportFont(10), Qt::AlignRight))
        .format = Suly1;

    ReportBand &footer = def.addBand(ReportBand::Kind::GroupFooter, 7.9);
    footer.bottomRule = 1;
    footer.add(ReportItem::label({78.1, 1.3, 25.5, 0}, QStringLiteral("összesen"), reportFont(10, false, true)));
    // The footer sums kg over the current water's rows; the summary band sums the same field over
    // all rows.
    footer.add(ReportItem::sum({162.7, 1.3, 20.2, 0}, QStringLiteral("kg"), reportFont(10, true))).format = Suly1;

    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 9.3);
    summary.topRule = 2;
    summary.bottomRule = 2;
    summary.add(ReportItem::label({78.1, 2.6, 25.5, 0}, QStringLiteral("mindösszesen"), reportFont(10, false, true)));
    summary.add(ReportItem::sum({162.7, 2.6, 20.2, 0}, QStringLiteral("kg"), reportFont(10, true))).format = Suly1;
    return def;
}

void FogNaploVizNyomtat(const QDate &from, const QDate &to, QWidget *owner)
{
    DataSet query;
    FogNaploVizLekerdezes(query, from, to);
    ReportDefinition def = FogNaploVizJelentes(from, to);
    // The query is set before the definition is built, and both go to ListaKimenet with no extra
    // options.
    ListaKimenet(def, query, {}, owner);
}
