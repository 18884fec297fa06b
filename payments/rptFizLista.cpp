/*
 * Builds two payment lists over a period with one routine. Lista holds what differs between them:
 * the query, subtitle, identifier, grouping key, columns, total position and footer rule. lista
 * builds the framed page header, then a group header per key, one detail line per payment, a group
 * total and a grand total. It hands the definition, the query and a filter to the output step. The
 * query always covers the whole period; szuro turns the optional member and type keys into the
 * filter. FizOszlopHozzaad is also used by the member data sheet, so captions and amounts look the
 * same there.
 */
#include "payments/rptFizLista.h"

#include "foundation/Formats.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "payments/TorzsFiztip.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FieldText.h"

#include <QStringList>

namespace {

// Each list is grouped by a key, and ordered by the group's name, then by that
// key, so two members (or types) of the same name never interleave their payments.
// A payment whose member or type was deleted since is listed under an empty
// name, as the payments window shows it, so every list of a period has the
// same total; that empty name comes first, on a server as on the file.
const char *const NevSzerintSql = "SELECT\n"
                                  "  ugyfel_fiz.ugyfel,\n"
                                  "  ugyfel.ugyfel_nev,\n"
                                  "  ugyfel.horgigszam,\n"
                                  "  fiztip.fiztip_nev,\n"
                                  "  ugyfel_fiz.datum,\n"
                                  "  ugyfel_fiz.lejarat,\n"
                                  "  ugyfel_fiz.osszeg,\n"
                                  "  ugyfel.horgaszjegy\n"
                                  "FROM ugyfel_fiz\n"
                                  " LEFT OUTER JOIN ugyfel ON (ugyfel.ugyfel = ugyfel_fiz.ugyfel)\n"
                                  " LEFT OUTER JOIN fiztip ON (ugyfel_fiz.fiztip = fiztip.fiztip)\n"
                                  "WHERE ugyfel_fiz.datum BETWEEN :d1 AND :d2\n"
                                  "ORDER BY ugyfel.ugyfel_nev NULLS FIRST, ugyfel_fiz.ugyfel, ugyfel_fiz.datum, ugyfel_fiz.ugyfel_fiz;";

// The same joins and period as the name list, but ordered and grouped by payment type, then by
// date and payment key within a type.
const char *const JogcimenkentSql = "SELECT\n"
                                    "  ugyfel_fiz.ugyfel,\n"
                                    "  ugyfel.ugyfel_nev,\n"
                                    "  ugyfel.horgigszam,\n"
                                    "  ugyfel.horgaszjegy,\n"
                                    "  ugyfel_fiz.fiztip,\n"
                                    "  fiztip.fiztip_nev,\n"
                                    "  ugyfel_fiz.datum,\n"
                                    "  ugyfel_fiz.lejarat,\n"
                                    "  ugyfel_fiz.osszeg\n"
                                    "FROM ugyfel_fiz\n"
                                    " LEFT OUTER JOIN ugyfel ON (ugyfel.ugyfel = ugyfel_fiz.ugyfel)\n"
                                    " LEFT OUTER JOIN fiztip ON (ugyfel_fiz.fiztip = fiztip.fiztip)\n"
                                    "WHERE ugyfel_fiz.datum BETWEEN :d1 AND :d2\n"
                                    "ORDER BY fiztip.fiztip_nev NULLS FIRST, ugyfel_fiz.fiztip, ugyfel_fiz.datum, ugyfel_fiz.ugyfel_fiz;";

// What tells the two lists apart.
struct Lista {
    // Run with :d1 and :d2 bound to the first and last day of the period.
    const char *sql;
    const char *subtitle;
    const char *identifier;
    // The field whose value separates the groups; the query's order must keep its rows together.
    const char *groupKey;
    std::vector<FizOszlop> groupFields; // 11 pt bold in the group header
    std::vector<FizOszlop> columns;     // captions in the page header, fields in the detail
    // Left edge in mm of the amount in the group total and the grand total.
    double sumLeft;
    int groupFooterRule; // pixels
};

// Grouped by member, with the name and fishing licence in the group header. The amount column ends
// at 146.8 + 32.1 = 178.9 mm and the totals at 119.1 + 59.9 = 179.0 mm, so the sums line up under
// the amounts.
const Lista NevSzerint{NevSzerintSql,
                       "névsorban",
                       "qrFizLista",
                       "ugyfel",
                       {{nullptr, "ugyfel_nev", 0, 59.9, false}, {nullptr, "horgaszjegy", 60.9, 32.1, false}},
                       {{"dátum", "datum", 17.2, 25.5, false},
                        {"jogcím", "fiztip_nev", 43.7, 74.4, false},
                        {"lejárat", "lejarat", 119.1, 26.8, false},
                        {"összeg", "osszeg", 146.8, 32.1, true}},
                       119.1,
                       2};

const Lista Jogcimenkent{JogcimenkentSql,
                         "Jogcímenként",
                         "qrFizLista2",
                         "fiztip",
                         {{nullptr, "fiztip_nev", 5.3, 59.9, false}},
                         {{"dátum", "datum", 1.3, 25.5, false},
                          {"tag", "ugyfel_nev", 27.8, 74.4, false},
                          {"állami horgászjegy", "horgaszjegy", 103.2, 32.1, false},
                          {"lejárat", "lejarat", 136.3, 26.8, false},
                          {"összeg", "osszeg", 164.0, 25.5, true}},
                         129.6,
                         1};

// "összesen" or "mindösszesen" and the total of the amounts, between silver rules.
void osszesen(ReportBand &band, const QString &text, double sumLeft)
{
    band.height = 9.3;
    // The label is given no width and sizes itself to its text, which starts at 91.3 mm.
    band.add(ReportItem::label(QRectF(91.3, 2.6, 0, 0), text, reportFont(10, false, true))).autoSize = true;
    // The sum is shown bold and grouped like the detail amounts.
    band.add(ReportItem::sum(QRectF(sumLeft, 2.6, 59.9, 0), QStringLiteral("osszeg"), reportFont(10, true)))
        .format = OsszegSzoveg;
}

void lista(const Lista &l, const QDate &tol, const QDate &ig, const QString &filter, QWidget *owner)
{
    DataSet query;
    // BETWEEN includes both ends, so payments dated on tol and on ig are listed.
    query.setQuery(QString::fromUtf8(l.sql), {{"d1", tol}, {"d2", ig}});

    ReportDefinition def;
    const QString periodLine = Formats::reportDate(tol) + QStringLiteral(" - ") + Formats::reportDate(ig);
    ReportBand &header = ListaKeret(def, QStringLiteral("Befizetések"), QString::fromUtf8(l.subtitle),
                                    periodLine, QString::fromUtf8(l.identifier), QStringLiteral("VORN V1.x"));
    def.fontFamily = QStringLiteral("Arial");

    ReportBand &group = def.addBand(ReportBand::Kind::GroupHeader, 7.9);
    group.bottomRule = 2;
    // Keeps a group heading on the same page as its first payment line.
    group.keepWithNext = true;
    const QString key = QString::fromLatin1(l.groupKey);
    // Groups follow this key's value in each record, which is why each query sorts by the group's
    // name and then by the key itself.
    group.groupKey = [key](const ReportContext &c) { return c.value(key); };
    for (const FizOszlop &o : l.groupFields)
        group.add(ReportItem::fieldItem(QRectF(o.left, 1.3, o.width, 0), QString::fromLatin1(o.field),
                                        reportFont(11, true)));

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.6);
    detail.bottomRule = 1;
    for (const FizOszlop &o : l.columns)
        FizOszlopHozzaad(header, 23.8, detail, o, 10);

    ReportBand &footer = def.addBand(ReportBand::Kind::GroupFooter, 9.3);
    // The name list draws its group totals between 2-pixel rules and the type list between 1-pixel
    // rules; the grand total always uses 2.
    footer.topRule = footer.bottomRule = l.groupFooterRule;
    osszesen(footer, QStringLiteral("összesen"), l.sumLeft);
    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 9.3);
    summary.topRule = summary.bottomRule = 2;
    osszesen(summary, QStringLiteral("mindösszesen"), l.sumLeft);

    // An empty filter leaves every payment of the period in the list.
    ListaKimenet(def, query, filter, owner);
}

// "field=id" for each id that is not -1, joined by and.
QString szuro(std::initializer_list<std::pair<const char *, int>> kulcsok)
{
    QStringList parts;
    for (const auto &[field, id] : kulcsok)
        if (id != -1)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(field)).arg(id);
    return parts.join(QStringLiteral(" and "));
}

} // namespace

void FizOszlopHozzaad(ReportBand &captions, double top, ReportBand &detail, const FizOszlop &o, double size)
{
    // The caption takes the same alignment as its values, so an amount heading sits over the
    // right-aligned sums.
    const Qt::Alignment align = o.osszeg ? Qt::AlignRight : Qt::AlignLeft;
    captions.add(ReportItem::label(QRectF(o.left, top, o.width, 0), QString::fromUtf8(o.caption),
                                   reportFont(size, false, true), align));
    detail
        .add(ReportItem::fieldItem(QRectF(o.left, 1.3, o.width, 0), QString::fromLatin1(o.field),
                                   reportFont(size, o.osszeg), align))
        .format = o.osszeg ? OsszegSzoveg : fieldText;
}

void FizListaNyomtat(int ugyfel, const QDate &tol, const QDate &ig, QWidget *owner)
{
    // -1 leaves the member filter out, giving every member's payments of the period.
    lista(NevSzerint, tol, ig, szuro({{"ugyfel", ugyfel}}), owner);
}

void FizLista2Nyomtat(int fiztip, const QDate &tol, const QDate &ig, QWidget *owner, int ugyfel)
{
    // Each -1 drops its condition; both -1 give every payment of the period, grouped by type.
    lista(Jogcimenkent, tol, ig, szuro({{"fiztip", fiztip}, {"ugyfel", ugyfel}}), owner);
}
