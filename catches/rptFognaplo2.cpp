/*
 * Builds the daily-catch list and the formatting helpers that the catch reports share. FogasKeret
 * lays the common list frame through ListaKeret and then moves only the period label and the
 * non-bold owner fields to Arial. NapiFogasJelentes adds captions, a detail band and a summary
 * band to that frame and binds them to the caller's napifogas set, which must stay alive while the
 * definition is used. NapiFogasNyomtat opens the owner table at its first row, builds the
 * definition and then prints or previews it.
 */
#include "catches/rptFognaplo2.h"

#include "foundation/Formats.h"

#include <cmath>
#include "output/ListaKeret.h"
#include "output/Szovegmeret.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"


ReportBand &FogasKeret(ReportDefinition &def, const QString &title, const QString &periodLine,
                       const QString &identifier, const DataSet *owner)
{
    ReportBand &header = ListaKeret(def, title, {}, periodLine, identifier, QStringLiteral("VORN"), owner);
    def.fontFamily = QStringLiteral("Arial");
    for (ReportItem &item : header.items) {
        // Only the non-bold fields from TulajdonosForras change font; the bold owner line keeps
        // the frame's font.
        const bool ownerLine = item.kind == ReportItem::Kind::Field && item.source == TulajdonosForras && !item.font.bold;
        // The isEmpty test stops an empty periodLine from matching any empty label of the frame
        // and moving it to Arial.
        const bool period = item.kind == ReportItem::Kind::Label && item.text == periodLine && !periodLine.isEmpty();
        if (ownerLine || period)
            item.font.family = def.fontFamily;
    }
    return header;
}

QString Suly2(const QVariant &v)
{
    return v.isNull() ? QString() : Formats::groupedFixed(v.toDouble(), 2);
}

QString Suly1(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // A sum carries the rounding noise of the order its weights were added in,
    // which differs between storages; within a millionth of a half tenth it
    // counts as that half and goes up, so the figure never depends on it.
    const double kg = v.toDouble();
    // Halves round away from zero: 2.25 gives floor(22.5 + 0.5 + 1e-6) = 23, so 2.3; a sum stored
    // as 2.2499999999 also gives 23; -2.25 rounds on its absolute value and gets its sign back,
    // giving -2.3.
    const double tenths = std::floor(std::abs(kg) * 10 + 0.5 + 1e-6);
    return Formats::groupedFixed(std::copysign(tenths / 10, kg), 1);
}

QString FogasDatum(const QVariant &v)
{
    return v.isNull() ? QString() : Formats::reportDate(v.toDate());
}

QString FogasIdo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm"));
}

QString FogasTagNev(const QVariant &v)
{
    // A null value gives an empty string, and shorter names pass unchanged.
    return v.toString().left(50);
}

ReportDefinition NapiFogasJelentes(DataSet &napifogas, const QString &periodLine, const DataSet &owner)
{
    ReportDefinition def;
    ReportBand &header = FogasKeret(def, QStringLiteral("Napi fogások"), periodLine, QStringLiteral("qrFognaplo2"),
                                    &owner);
    def.data = &napifogas;

    struct Oszlop {
        const char *field;
        const char *caption;
        double left;
        double width;
    };
    // The four text columns sit left of the five weight columns, which start at 90.0; captions and
    // cells share each column's left edge and width.
    const Oszlop szoveges[] = {{"ugyfel_nev", "tag neve", 1.3, 42.7},
                               {"datum", "dátum", 45.0, 20.2},
                               {"tol", "tól", 66.1, 10.9},
                               {"ig", "ig", 78.1, 10.9}};
    const Oszlop sulyok[] = {{"ponty", "ponty", 90.0, 17.5},
                             {"amur", "amur", 108.5, 17.5},
                             {"sullo", "süllő", 127.0, 17.5},
                             {"csuka", "csuka", 145.5, 17.5},
                             {"egyeb", "egyéb", 164.0, 17.5}};
    const ReportFont caption = reportFont(8, false, true);
    const ReportFont cell = reportFont(8);

    // A remark stands on a second line, in a taller band.
    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 6.6);
    detail.bottomRule = 1;
    // Without a remark the row is 20 layout units high; with a remark it is 36, which leaves room
    // for the remark field placed at top 6.6.
    detail.rowHeight = [](const ReportContext &c) {
        return c.value(QStringLiteral("megjegyzes")).toString().isEmpty() ? layoutUnitsToMm(20) : layoutUnitsToMm(36);
    };
    for (const Oszlop &o : szoveges) {
        header.add(ReportItem::label({o.left, 23.8, o.width, 0}, QString::fromUtf8(o.caption), caption));
        ReportItem &item = detail.add(ReportItem::fieldItem({o.left, 1.3, o.width, 0}, QLatin1String(o.field), cell));
        // The formatter is chosen by field name: the name is cut to 50 characters, datum is a
        // date, and tol and ig are shown as HH:mm.
        if (QLatin1String(o.field) == QLatin1String("ugyfel_nev"))
            item.format = FogasTagNev;
        else if (QLatin1String(o.field) == QLatin1String("datum"))
            item.format = FogasDatum;
        else
            item.format = FogasIdo;
    }
    detail.add(ReportItem::fieldItem({2.6, 6.6, 50.6, 0}, QStringLiteral("megjegyzes"), cell));

    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 6.6);
    summary.bottomRule = 1;
    summary.add(ReportItem::label({2.6, 1.3, 25.5, 0}, QStringLiteral("mindösszesen"), caption));
    for (const Oszlop &o : sulyok) {
        header.add(ReportItem::label({o.left, 23.8, o.width, 0}, QString::fromUtf8(o.caption), caption, Qt::AlignRight));
        detail.add(ReportItem::fieldItem({o.left, 1.3, o.width, 0}, QLatin1String(o.field), cell, Qt::AlignRight))
            .format = Suly2;
        // Each weight column gets a bold grand total under it, formatted with two decimals like
        // its rows.
        summary.add(ReportItem::sum({o.left, 1.3, o.width, 0}, QLatin1String(o.field), reportFont(8, true)))
            .format = Suly2;
    }
    // Long owner lines get a smaller size rather than running out of their box.
    ErtekekhezIgazit(header, def);
    return def;
}

void NapiFogasNyomtat(DataSet &napifogas, const QString &periodLine, bool print, QWidget *owner)
{
    // The owner table is opened and placed on its first row before the definition reads it; it
    // stays in scope until printing or the preview returns.
    DataSet tulajdonos;
    TulajdonosBeallit(tulajdonos);
    tulajdonos.open();
    tulajdonos.first();
    const ReportDefinition def = NapiFogasJelentes(napifogas, periodLine, tulajdonos);
    if (print)
        printReport(def);
    else
        previewReport(def, owner);
}
