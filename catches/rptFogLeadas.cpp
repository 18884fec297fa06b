/*
 * Reports on handed-in catch logs: a two-copy receipt for one register row, a list of a year's
 * members with their log states, and the register of logs handed in with counts by state. Each
 * report has a query function that fills a DataSet and a layout function that builds a
 * ReportDefinition. The *Nyomtat functions call both and send the result to print, preview or
 * ListaKimenet. Every state comes from AllapotSql with :ma and :hatarido, so the reports agree
 * with the lists.
 */
#include "catches/rptFogLeadas.h"

#include "catches/Leadas.h"
#include "catches/rptFognaplo2.h"
#include "foundation/Beall.h"
#include "foundation/Formats.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"

namespace {

// A null value prints nothing. Otherwise the value is read as ISO date text.
QString datum(const QVariant &v)
{
    return v.isNull() ? QString() : Formats::reportDate(QDate::fromString(v.toString(), Qt::ISODate));
}

// Wraps Formats::serial in the shape a column format needs.
QString sorszam(const QVariant &v)
{
    return Formats::serial(v);
}

} // namespace

void ElismervenyAdat(DataSet &data, int fognaploLeadas)
{
    // The year is looked up first because the deadline depends on it. An unknown key yields null,
    // which toInt turns into 0.
    const int ev = Db::scalar(QStringLiteral("SELECT ev FROM fognaplo_leadas WHERE fognaplo_leadas = ?"),
                              {fognaploLeadas})
                       .toInt();
    // Joining the two-row constant table to the single register row gives two identical rows, one
    // per copy. ORDER BY p.n puts the angler's copy first. :ma is always today here.
    data.setQuery(
        QStringLiteral("SELECT p.peldany, u.Ugyfel_nev, u.Cim_irsz, u.Cim_varos, u.Cim_cim, u.Horgigszam,"
                       " l.ev, l.sorszam AS naplo_sorszam, l.leadva, l.osszesitett, ") +
            AllapotSql() +
            QStringLiteral(" AS allapot FROM (SELECT 1 AS n, 'példány a horgásznak' AS peldany"
                           " UNION ALL SELECT 2, 'példány az egyesületnek') p"
                           " JOIN fognaplo_leadas l ON l.fognaplo_leadas = :kulcs"
                           " JOIN ugyfel u ON u.Ugyfel = l.ugyfel ORDER BY p.n"),
        {{"kulcs", fognaploLeadas},
         {"ma", QDate::currentDate().toString(Qt::ISODate)},
         {"hatarido", LeadasiHatarido(ev, HataridoBeallitas()).toString(Qt::ISODate)}});
}

ReportDefinition ElismervenyJelentes(DataSet &data, const DataSet &owner)
{
    ReportDefinition def;
    def.title = QStringLiteral("Átvételi elismervény");
    def.identifier = QStringLiteral("qrElismerveny");
    def.fontFamily = QStringLiteral("Arial");
    // Each copy is half the sheet, an A5 page turned: the sheet has no margin
    // of its own above or below, the copies keep theirs inside.
    def.margins = QMarginsF(15, 0, 15, 0);
    def.data = &data;
    def.sources.insert(TulajdonosForras, &owner);

    // The band is half a page. 180 plus the two 15 margins makes 210, and two bands of 148.4 make
    // 296.8, which fits an upright A4 page in millimetres.
    ReportBand &b = def.addBand(ReportBand::Kind::Detail, 148.4);
    b.bottomRule = 1;
    const double w = 180;
    // forras builds a reader for one field of the owner data set.
    const auto forras = [](const QString &mezo) {
        return [mezo](const ReportContext &c) { return c.sourceValue(TulajdonosForras, mezo).toString(); };
    };
    b.add(ReportItem::computed({0, 12, 120, 0}, forras(QStringLiteral("tulajdonos")), reportFont(12, true)));
    b.add(ReportItem::computed(
        {0, 18, 120, 0},
        [](const ReportContext &c) {
            const QStringList r{c.sourceValue(TulajdonosForras, QStringLiteral("irsz")).toString(),
                                c.sourceValue(TulajdonosForras, QStringLiteral("varos")).toString()};
            // The trimming removes a stray space when the postcode or the city is missing; the
            // comma is always added.
            return r.join(' ').trimmed() + QStringLiteral(", ") +
                   c.sourceValue(TulajdonosForras, QStringLiteral("cim")).toString();
        },
        reportFont(10)));
    b.add(ReportItem::fieldItem({120, 12, w - 120, 0}, QStringLiteral("peldany"), reportFont(9, false, true),
                                Qt::AlignRight));
    b.add(ReportItem::label({0, 30, w, 0}, QStringLiteral("Átvételi elismervény"), reportFont(16, true),
                            Qt::AlignHCenter));

    double top = 46;
    // sor puts the caption at x 0 and the value from x 64, and forces the value to size 11 while
    // keeping its bold flag. It captures top by reference and moves down 7 per line, so the call
    // order sets the line order.
    const auto sor = [&](const QString &felirat, ReportItem ertek) {
        b.add(ReportItem::label({0, top, 62, 0}, felirat, reportFont(10, false, true)));
        ertek.rect = QRectF(64, top, w - 64, 0);
        ertek.font = reportFont(11, ertek.font.bold);
        b.add(ertek);
        top += 7;
    };
    const auto mezo = [](const QString &nev, bool vastag = false) {
        ReportItem i = ReportItem::fieldItem({}, nev);
        i.font.bold = vastag;
        return i;
    };
    const auto szamitott = [](std::function<QString(const ReportContext &)> f) {
        return ReportItem::computed({}, f);
    };
    sor(QStringLiteral("A horgász neve:"), mezo(QStringLiteral("Ugyfel_nev"), true));
    sor(QStringLiteral("Lakcíme:"), szamitott([](const ReportContext &c) {
            return (c.value("Cim_irsz").toString() + ' ' + c.value("Cim_varos").toString()).trimmed() +
                   QStringLiteral(", ") + c.value("Cim_cim").toString();
        }));
    sor(QStringLiteral("Állami horgászigazolvány száma:"), mezo(QStringLiteral("Horgigszam")));
    sor(QStringLiteral("A napló éve:"), mezo(QStringLiteral("ev")));
    sor(QStringLiteral("A napló sorszáma:"), mezo(QStringLiteral("naplo_sorszam")));
    sor(QStringLiteral("Leadás napja:"),
        szamitott([](const ReportContext &c) { return datum(c.value("leadva")); }));
    sor(QStringLiteral("Összesítve:"),
        szamitott([](const ReportContext &c) { return JelzoSzoveg(c.value("osszesitett")); }));
    // Only the late state prints "késve leadva". Any other state, e-napló or nincs leadva
    // included, prints "határidőben leadva".
    sor(QStringLiteral("Határidő:"), szamitott([](const ReportContext &c) {
            return c.value("allapot").toString() == LeadasAllapot::Kesve
                       ? QStringLiteral("késve leadva")
                       : QStringLiteral("határidőben leadva");
        }));
    // After eight lines, top is 46 + 8 × 7 = 102, so this sentence sits at 107.
    b.add(ReportItem::label({0, top + 5, w, 0}, QStringLiteral("A fenti fogási naplót átvettem."),
                            reportFont(10)));

    // The place-and-date line sits at a fixed position. It uses the AlapVaros setting when the
    // owner has no city.
    b.add(ReportItem::computed(
        {0, 126, 90, 0},
        [](const ReportContext &c) {
            QString varos = c.sourceValue(TulajdonosForras, QStringLiteral("varos")).toString();
            if (varos.isEmpty())
                varos = Beall().AlapVaros;
            return varos + QStringLiteral(", ") + datum(c.value("leadva"));
        },
        reportFont(10)));
    b.add(ReportItem::rule(110, 130, 70, 1, Qt::black));
    b.add(ReportItem::label({110, 131, 70, 0}, QStringLiteral("az átvevő aláírása"),
                            reportFont(9, false, true), Qt::AlignHCenter));
    return def;
}

void ElismervenyNyomtat(int fognaploLeadas, bool print, QWidget *owner)
{
    // Only the owner data set's first row is read by the layout.
    DataSet tulajdonos;
    TulajdonosBeallit(tulajdonos);
    tulajdonos.open();
    tulajdonos.first();
    DataSet data;
    ElismervenyAdat(data, fognaploLeadas);
    data.open();
    const ReportDefinition def = ElismervenyJelentes(data, tulajdonos);
    if (print)
        printReport(def);
    else
        previewReport(def, owner);
}

ReportDefinition LeadasListaJelentes(int ev, const QString &szuroNev)
{
    ReportDefinition def;
    ReportBand &header = FogasKeret(def, QStringLiteral("Fogási naplók %1").arg(ev), szuroNev,
                                    QStringLiteral("qrFogLeadasLista"));
    struct Oszlop {
        const char *mezo;
        const char *felirat;
        double bal, szeles;
        std::function<QString(const QVariant &)> format;
    };
    // The left edges leave one unit between columns; for example, the name column runs from 16.5
    // to 74.5 and the next starts at 75.5.
    const Oszlop oszlopok[] = {{"Sorszam", "sorszám", 1.3, 14, sorszam},
                               {"Ugyfel_nev", "név", 16.5, 58, {}},
                               {"naplo_sorszam", "napló sorszáma", 75.5, 27, {}},
                               {"kiadva", "kiadva", 103.5, 19, datum},
                               {"leadva", "leadva", 123.5, 19, datum},
                               {"osszesitett", "össz.", 143.5, 10, JelzoSzoveg},
                               {"elektronikus", "e-napló", 154.5, 12, JelzoSzoveg},
                               {"allapot", "állapot", 167.5, 22, {}}};
    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 5.3);
    detail.bottomRule = 1;
    for (const Oszlop &o : oszlopok) {
        header.add(ReportItem::label({o.bal, 23.8, o.szeles, 0}, QString::fromUtf8(o.felirat),
                                     reportFont(8, false, true)));
        // add returns the stored item, so the format is set on the item the band keeps, and only
        // when one is given.
        ReportItem &i = detail.add(
            ReportItem::fieldItem({o.bal, 0.8, o.szeles, 0}, QLatin1String(o.mezo), reportFont(8)));
        if (o.format)
            i.format = o.format;
    }
    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 7.9);
    summary.topRule = 2;
    summary.add(ReportItem::computed(
        {1.3, 1.3, 120, 0},
        [](const ReportContext &c) {
            // Without a data set, the count shows 0.
            return QStringLiteral("összesen: %1 tag").arg(c.data ? c.data->recordCount() : 0);
        },
        reportFont(9, false, true)));
    return def;
}

void LeadasListaNyomtat(int ev, const QString &szuroNev, const QString &allapot, const QDate &ma,
                        QWidget *owner)
{
    DataSet query;
    // An empty allapot lists the year's members in every state.
    EvTagjai(query, ev, ma, allapot);
    ReportDefinition def = LeadasListaJelentes(ev, szuroNev);
    ListaKimenet(def, query, {}, owner);
}

void NyilvantartasLekerdezes(DataSet &query, int ev, const QDate &ma)
{
    // LeadasParameterek has to supply :ev as well as :hatarido and :ma, since the query uses all
    // three.
    QVariantMap p = LeadasParameterek(ev, ma);
    query.setQuery(
        QStringLiteral("SELECT l.leadva, u.Ugyfel_nev, u.Sorszam, u.Horgigszam, l.sorszam AS naplo_sorszam,"
                       " l.osszesitett, ") +
            AllapotSql() +
            QStringLiteral(" AS allapot FROM fognaplo_leadas l JOIN ugyfel u ON u.Ugyfel = l.ugyfel"
                           " WHERE l.ev = :ev AND l.leadva IS NOT NULL"
                           " ORDER BY l.leadva, l.fognaplo_leadas"),
        p);
}

ReportDefinition NyilvantartasJelentes(int ev, const QDate &ma)
{
    ReportDefinition def;
    // The subtitle's deadline comes from the same LeadasiHatarido call that feeds :hatarido.
    const QString hatarido = Formats::reportDate(LeadasiHatarido(ev, HataridoBeallitas()));
    ReportBand &header =
        FogasKeret(def, QStringLiteral("Fogási napló átvételi nyilvántartás %1").arg(ev),
                   QStringLiteral("leadási határidő: ") + hatarido, QStringLiteral("qrFogLeadasNyilv"));
    const ReportFont caption = reportFont(8, false, true);
    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 5.3);
    detail.bottomRule = 1;
    header.add(ReportItem::label({1.3, 23.8, 10, 0}, QStringLiteral("ssz."), caption, Qt::AlignRight));
    // c.row counts from 0, so the first line is numbered 1.
    detail.add(ReportItem::computed(
        {1.3, 0.8, 10, 0}, [](const ReportContext &c) { return QString::number(c.row + 1); }, reportFont(8),
        Qt::AlignRight));
    struct Oszlop {
        const char *mezo;
        const char *felirat;
        double bal, szeles;
        std::function<QString(const QVariant &)> format;
    };
    const Oszlop oszlopok[] = {{"leadva", "leadva", 14, 19, datum},
                               {"Ugyfel_nev", "tag neve", 34, 60, {}},
                               {"Sorszam", "sorszám", 95, 14, sorszam},
                               {"naplo_sorszam", "napló sorszáma", 110, 30, {}},
                               {"osszesitett", "összesítve", 141, 18, JelzoSzoveg}};
    for (const Oszlop &o : oszlopok) {
        header.add(ReportItem::label({o.bal, 23.8, o.szeles, 0}, QString::fromUtf8(o.felirat), caption));
        detail.add(ReportItem::fieldItem({o.bal, 0.8, o.szeles, 0}, QLatin1String(o.mezo), reportFont(8)))
            .format = o.format;
    }
    header.add(ReportItem::label({160, 23.8, 28, 0}, QStringLiteral("késve"), caption));
    detail.add(ReportItem::computed(
        {160, 0.8, 28, 0},
        [](const ReportContext &c) {
            return c.value("allapot").toString() == LeadasAllapot::Kesve ? QStringLiteral("késve")
                                                                         : QString();
        },
        reportFont(8)));

    // The counts of the year's members by state.
    const QMap<QString, int> szamok = AllapotSzamok(ev, ma);
    const QStringList allapotok = Allapotok();
    // The height grows by 5.3 per state; with the five states it is 9 + 26.5 = 35.5.
    ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 9 + 5.3 * allapotok.size());
    summary.topRule = 2;
    summary.add(ReportItem::label({1.3, 2, 100, 0}, QStringLiteral("A tagok naplói állapotuk szerint"),
                                  reportFont(9, true)));
    double top = 7.5;
    for (const QString &a : allapotok) {
        summary.add(ReportItem::label({14, top, 40, 0}, a, reportFont(9)));
        // A state with no member is missing from the map, and value gives 0 for it.
        summary.add(ReportItem::label({55, top, 15, 0}, QString::number(szamok.value(a)), reportFont(9, true),
                                      Qt::AlignRight));
        top += 5.3;
    }
    return def;
}

void NyilvantartasNyomtat(int ev, const QDate &ma, QWidget *owner)
{
    DataSet query;
    NyilvantartasLekerdezes(query, ev, ma);
    ReportDefinition def = NyilvantartasJelentes(ev, ma);
    // The register and its state counts both use the same ma, so they describe the same day.
    ListaKimenet(def, query, {}, owner);
}
