/*
 * Prints a member's data sheet together with that member's payments of a period. It reuses the
 * general sheet through AdatlapMutat, with the payment bands added in the callback. The query
 * joins every member with their payments dated in the period. The callback builds one group header
 * per member, holding the sheet block and the payment captions. A detail line follows for each
 * payment, then a footer with the member's total. The callback returns the group header band to
 * AdatlapMutat.
 */
#include "payments/rptUgyfel_reszlFiz.h"

#include "output/rptUgyfel_reszl.h"
#include "payments/TorzsFiztip.h"
#include "payments/rptFizLista.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportDefinition.h"

namespace {

// The period is part of the join, not a condition on the whole row: a member
// without payments in it still gives one row, with empty payment fields, and
// so still gets the data sheet.
const char *const AdatlapFizSql = "SELECT\n"
                                  "  ugyfel.*,\n"
                                  "  tipus.tipus_nev,\n"
                                  "  ugyfel_fiz.datum AS fizdatum,\n"
                                  "  ugyfel_fiz.lejarat AS fizlejarat,\n"
                                  "  ugyfel_fiz.osszeg AS fizosszeg,\n"
                                  "  fiztip.fiztip_nev,\n"
                                  "  ugyfel.tipus\n"
                                  "FROM ugyfel\n"
                                  "  LEFT OUTER JOIN tipus ON (ugyfel.tipus = tipus.tipus)\n"
                                  "  LEFT OUTER JOIN ugyfel_fiz ON (ugyfel.ugyfel = ugyfel_fiz.ugyfel\n"
                                  "    AND ugyfel_fiz.datum BETWEEN :d1 AND :d2)\n"
                                  "  LEFT OUTER JOIN fiztip ON (ugyfel_fiz.fiztip = fiztip.fiztip)\n"
                                  "ORDER BY ugyfel.ugyfel;";

} // namespace

void AdatlapFizNyomtat(int ugyfel, const QDate &tol, const QDate &ig, QWidget *owner)
{
    DataSet tag;
    // The query's period binds :d1 and :d2 inside the join; the member ugyfel is handed to
    // AdatlapMutat separately.
    tag.setQuery(QString::fromUtf8(AdatlapFizSql), {{"d1", tol}, {"d2", ig}});
    AdatlapMutat(
        tag, ugyfel, QStringLiteral("qrUgyfel_reszlFiz"), QStringLiteral("VORN V1.x"),
        [](ReportDefinition &def) -> ReportBand & {
            // 100.5 mm tall: it holds the sheet block from 1.3 mm, the payment section title and
            // the payment captions at 95.2 mm.
            ReportBand &group = def.addBand(ReportBand::Kind::GroupHeader, 100.5);
            group.bottomRule = 1;
            // One group per member, so each member's payments come under that member's own sheet;
            // the query is ordered by the member key to keep them together.
            group.groupKey = [](const ReportContext &c) { return c.value(QStringLiteral("ugyfel")); };
            AdatlapTagBlokk(group, 1.3);
            AdatlapSzakasz(group, -1.3, 87.3, QStringLiteral("Tagdíj fizetési adatok"));

            ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.6);
            detail.bottomRule = 1;
            // The row of a member without payments in the period prints no payment line.
            detail.printIf = [](const ReportContext &c) {
                return !c.value(QStringLiteral("fizdatum")).isNull();
            };
            // These columns name the query's aliased payment fields (fizdatum, fizlejarat,
            // fizosszeg), not the ugyfel columns that ugyfel.* brings.
            for (const FizOszlop &o : {FizOszlop{"jogcím", "fiztip_nev", 9.3, 50.6, false},
                                       FizOszlop{"dátum", "fizdatum", 64.8, 20.2, false},
                                       FizOszlop{"lejárat", "fizlejarat", 87.3, 20.2, false},
                                       FizOszlop{"összeg", "fizosszeg", 109.8, 20.2, true}})
                FizOszlopHozzaad(group, 95.2, detail, o, 9);

            ReportBand &footer = def.addBand(ReportBand::Kind::GroupFooter, 6.6);
            footer.topRule = footer.bottomRule = 1;
            footer.add(ReportItem::label(QRectF(25.1, 1.3, 50.6, 0), QStringLiteral("összesen"),
                                         reportFont(9, false, true)));
            // The member's total of fizosszeg; for a member without payments in the period, only
            // the null row is summed.
            footer
                .add(ReportItem::sum(QRectF(82.0, 1.3, 47.3, 0), QStringLiteral("fizosszeg"),
                                     reportFont(9, true)))
                .format = OsszegSzoveg;
            return group;
        },
        owner);
}
