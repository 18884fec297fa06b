/*
 * Prints or previews envelopes, one 92.3 mm detail band per customer row whose key is in tagok,
 * sorted by name and then key, on a 160 by 113 mm page. The sender block reads the owner table,
 * set up by TulajdonosBeallit plus a varoscim field, through the TulajdonosForras source. The
 * recipient block reads the customer row's own fields. Both data sets are opened before the report
 * and closed after printing or preview.
 */
#include "output/rptBoritek.h"

#include "output/ListaKeret.h"
#include "output/Szovegmeret.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"

#include <algorithm>

void BoritekNyomtat(const QList<int> &tagok, bool print, QWidget *owner)
{
    DataSet tulajdonos;
    TulajdonosBeallit(tulajdonos);
    // The sender's street address on one line: town, comma, street.
    tulajdonos.addCalculatedField(QStringLiteral("varoscim"), Schema::Type::Text, [](const Record &r) {
        // A null town or street becomes empty text while the ", " stays.
        return QVariant(r.value(QStringLiteral("varos")).toString() + QStringLiteral(", ") +
                        r.value(QStringLiteral("cim")).toString());
    });
    tulajdonos.open();

    DataSet tag;
    // The key list is bound as a parameter instead of being written into the SQL text. Ordering by
    // Ugyfel after the name keeps same-named customers in a fixed order.
    tag.setQuery("SELECT * FROM ugyfel WHERE Ugyfel IN (" + Db::keySet(":tagok") + ") ORDER BY Ugyfel_nev, Ugyfel;",
                 {{QStringLiteral("tagok"), Db::keyList(tagok)}});
    tag.open();

    ReportDefinition def;
    def.paperSize = QSizeF(160, 113);
    def.margins = QMarginsF(10, 10, 10, 10);
    def.fontFamily = QStringLiteral("Arial");
    def.title = QStringLiteral("Boríték nyomtatás");
    def.data = &tag;
    def.sources.insert(TulajdonosForras, &tulajdonos);

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 92.3);
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier New");
    // A box shows the whole lines that fit in it and nothing of the next one;
    // the name and the street may take a second line in the free space below them.
    const auto doboz = [&](ReportItem item, double top, double left, double space, int lines) {
        item.rect =
            QRectF(left, top, 74.4, std::min(space, SorokMagassaga(item.font, def.fontFamily, lines)));
        item.wordWrap = true;
        return item;
    };
    const auto felado = [&](double top, const QString &field, const ReportFont &font) {
        // Sender lines sit at 1.3 mm from the left, each limited to one line within 5 mm.
        detail.add(doboz(ReportItem::sourceField({}, TulajdonosForras, field, font), top, 1.3, 5.0, 1));
    };
    ReportFont nev = reportFont(9, true, false, arial, true);
    nev.colour = QColor(0, 0, 128);
    felado(1.3, QStringLiteral("tulajdonos"), nev);
    felado(7.9, QStringLiteral("varoscim"), reportFont(9, false, false, courier));
    felado(13.2, QStringLiteral("irsz"), reportFont(9, true, false, courier));

    const auto cimzett = [&](double top, double space, int lines, const ReportItem &item) {
        // Recipient lines sit 60.9 mm from the left and are centred in their boxes.
        detail.add(doboz(item, top, 60.9, space, lines)).alignment = Qt::AlignHCenter;
    };
    // The name may use the 10.5 mm up to where "részére" starts at 54.2 mm.
    cimzett(43.7, 54.2 - 43.7, 2,
            ReportItem::fieldItem({}, QStringLiteral("Ugyfel_nev"), reportFont(11, true, false, arial)));
    cimzett(54.2, 5.0, 1,
            ReportItem::label({}, QStringLiteral("részére"), reportFont(9, false, false, arial)));
    cimzett(
        62.2, 5.0, 1,
        ReportItem::fieldItem({}, QStringLiteral("Cim_varos"), reportFont(10, false, false, arial, true)));
    // The street may use the 10.6 mm up to the postcode line at 79.4 mm.
    cimzett(68.8, 79.4 - 68.8, 2,
            ReportItem::fieldItem({}, QStringLiteral("Cim_cim"), reportFont(10, false, false, arial)));
    cimzett(79.4, 6.6, 1,
            ReportItem::fieldItem({}, QStringLiteral("Cim_irsz"),
                                  reportFont(16, true, false, QStringLiteral("Arial Rounded MT Bold"))));

    if (print)
        printReport(def);
    else
        previewReport(def, owner);
    tag.close();
    tulajdonos.close();
}
