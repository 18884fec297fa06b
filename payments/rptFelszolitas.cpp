/*
 * Builds fee reminder letters for a list of members, one letter a page. Levelek opens the members,
 * the owner row and the settings. It computes each letter's body from the settings' template and
 * defines a single detail band holding the sender, the envelope address, the town and date line,
 * the subject and the body. FelszolitasLevelek lays these out and can return the members in letter
 * order. FelszolitasLevel asks for an output and then previews the letters, prints and records
 * them, or exports their data as CSV. The report definition points at DataSets inside the Levelek
 * object, so that object must outlive every use of def.
 */
#include "payments/rptFelszolitas.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "output/Hatarolt.h"
#include "output/Kimenet.h"
#include "output/ListaKeret.h"
#include "payments/Tagdij.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"

#include <QRegularExpression>

namespace {

// Margins of the letter: the address window's left edge is the text's left edge.
constexpr double Bal = CimAblak.left();
// Top and bottom margin in mm; with CimAblak at 20 mm, the left and right margins are 20 mm each.
constexpr double Fent = 15;

// A letter run: the members with their next reminder's number, the owner, the
// settings, and the report over them; the data stay open while it lives.
struct Levelek {
    DataSet tag;
    DataSet tulajdonos;
    ReportDefinition def;
    QString minta, osszeg, hatarido;

    // The felszolitas column counts the reminders already recorded for the member in year ev and
    // adds one, so a member with two gets 3 on this letter. Keys in tagok without a member give no
    // row and no letter.
    Levelek(const QList<int> &tagok, int ev, const QDate &datum)
    {
        tag.setQuery(QStringLiteral("SELECT u.Ugyfel, u.Ugyfel_nev, u.Sorszam, u.Cim_irsz, u.Cim_varos, u.Cim_cim,\n"
                                    "  (SELECT count(*) FROM felszolitas s WHERE s.ugyfel = u.Ugyfel AND s.ev = :ev) + 1"
                                    " AS felszolitas\n"
                                    "FROM ugyfel u WHERE u.Ugyfel IN (") +
                         Db::keySet(":tagok") + ")\nORDER BY u.Ugyfel_nev, u.Ugyfel",
                     {{QStringLiteral("ev"), ev}, {QStringLiteral("tagok"), Db::keyList(tagok)}});
        TulajdonosBeallit(tulajdonos);
        tulajdonos.open();
        // The sender fields and the bank account come from this first owner row; with no owner row
        // they are empty.
        tulajdonos.first();
        // Only the first settings row by key is read. With none, the template, amount and deadline
        // stay empty, and so does every body.
        Db::Statement st(QStringLiteral("SELECT felsz_szoveg, tagdij_osszeg, tagdij_hatarido FROM beallit "
                                        "ORDER BY beallit LIMIT 1"));
        if (st.step()) {
            minta = NullSzoveg(st.column(0), {});
            // The same grouping as OsszegSzoveg; a null amount gives an empty text.
            osszeg = st.column(1).isNull() ? QString() : Formats::grouped(st.column(1).toLongLong());
            hatarido = NullSzoveg(st.column(2), {});
        }
        const QString szamla = NullSzoveg(tulajdonos.isEmpty() ? QVariant() : tulajdonos.value("bankszamlaszam"), {});
        // Computed for each record from the member's name, serial number and reminder number, plus
        // the year, amount, deadline and account that are the same for every letter.
        tag.addCalculatedField(QStringLiteral("szoveg"), Schema::Type::Memo, [=](const Record &r) {
            return QVariant(FelszolitasSzoveg(minta, {{"nev", NullSzoveg(r.value("Ugyfel_nev"), {})},
                                                      {"ev", QString::number(ev)},
                                                      {"osszeg", osszeg},
                                                      {"hatarido", hatarido},
                                                      {"szamlaszam", szamla},
                                                      {"sorszam", NullSzoveg(r.value("Sorszam"), {})},
                                                      {"felszolitas", NullSzoveg(r.value("felszolitas"), {})}}));
        });
        tag.open();

        def.margins = QMarginsF(Bal, Fent, Bal, Fent);
        def.fontFamily = QStringLiteral("Arial");
        def.fontSize = 11;
        def.title = QStringLiteral("Felszólító levél");
        def.identifier = QStringLiteral("qrFelszolitas");
        def.data = &tag;
        // The sender lines read from the owner DataSet under this source name, not from the member
        // rows.
        def.sources.insert(TulajdonosForras, &tulajdonos);

        // One letter a page: the band is the page's whole body; a body longer
        // than the page goes on over the next page, never cut.
        ReportBand &d = def.addBand(ReportBand::Kind::Detail, def.printableHeight());
        const double szeles = def.printableWidth();
        const auto felado = [&](const QString &field, double top, const ReportFont &font) {
            d.add(ReportItem::sourceField(QRectF(0, top, szeles, 0), TulajdonosForras, field, font));
        };
        // The sender block at the top of the body: the name in bold, then the town line at 5.5 mm
        // and the street at 10 mm.
        felado(QStringLiteral("tulajdonos"), 0, reportFont(11, true));
        felado(QStringLiteral("irszvaros"), 5.5, reportFont(10));
        felado(QStringLiteral("cim"), 10, reportFont(10));

        // The address inside the window, 5 mm from its edges: name (two lines
        // at most), town, street, postal code, as the post office asks.
        const double ablakBal = CimAblak.left() - Bal + 5, ablakFent = CimAblak.top() - Fent + 4;
        const auto cim = [&](const QString &field, double top, double height, const ReportFont &font) {
            ReportItem &i = d.add(ReportItem::fieldItem(QRectF(ablakBal, ablakFent + top, CimAblak.width() - 10, height),
                                                        field, font));
            i.wordWrap = true;
        };
        // Vertical slots below the window's inner top: name 0–10.5 mm, town 11–16.5, street
        // 17–27.5, postal code 28.5–34.5, all inside the window's 45 mm height.
        cim(QStringLiteral("Ugyfel_nev"), 0, 10.5, reportFont(11, true));
        cim(QStringLiteral("Cim_varos"), 11, 5.5, reportFont(11));
        cim(QStringLiteral("Cim_cim"), 17, 10.5, reportFont(11));
        cim(QStringLiteral("Cim_irsz"), 28.5, 6, reportFont(12, true));

        // A Hungarian long date, year first, with the month written out.
        const QString kelt = Formats::hungarian().toString(datum, QStringLiteral("yyyy. MMMM d."));
        d.add(ReportItem::computed(QRectF(0, 95, szeles, 0),
                                   [kelt](const ReportContext &c) {
                                       const QString varos =
                                           NullSzoveg(c.sourceValue(TulajdonosForras, QStringLiteral("varos")), {});
                                       // Without an owner town the line holds just the date;
                                       // otherwise it reads "town, date".
                                       return varos.isEmpty() ? kelt : varos + QStringLiteral(", ") + kelt;
                                   },
                                   reportFont(11), Qt::AlignRight));
        d.add(ReportItem::label(QRectF(0, 107, szeles, 0), QStringLiteral("Tárgy: tagdíjfizetési felszólítás"),
                                reportFont(11, true)));
        // The body starts 119 mm into the band, wraps and grows with its text.
        ReportItem &torzs = d.add(ReportItem::fieldItem(QRectF(0, 119, szeles, 0), QStringLiteral("szoveg"), reportFont(11)));
        torzs.wordWrap = true;
        torzs.grow = true;
    }

    // Keys in the order of the query's rows, which is the letters' order, so the record covers
    // exactly the members who got a letter.
    QList<int> kulcsok() const
    {
        QList<int> out;
        for (int r = 0; r < tag.recordCount(); ++r)
            out << tag.valueAt(r, QStringLiteral("Ugyfel")).toInt();
        return out;
    }
};

} // namespace

// Only names of lowercase letters in braces are matched. An unknown name is skipped without moving
// from, so it is copied as typed with the next stretch of text. For example, "Dear {nev}, {x}!"
// with nev mapped to "Kis" gives "Dear Kis, {x}!".
QString FelszolitasSzoveg(const QString &minta, const QHash<QString, QString> &ertekek)
{
    static const QRegularExpression helyettesito(QStringLiteral("\\{([a-z]+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = helyettesito.globalMatch(minta); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto ertek = ertekek.constFind(m.captured(1));
        if (ertek == ertekek.cend())
            continue;
        // Copies the literal text from the end of the last replaced placeholder up to this match,
        // including any skipped placeholder in between.
        out += QStringView(minta).mid(from, m.capturedStart() - from);
        out += *ertek;
        from = m.capturedEnd();
    }
    // The rest after the last replacement; with nothing replaced, this is the whole template.
    out += QStringView(minta).mid(from);
    return out;
}

ReportDocument FelszolitasLevelek(const QList<int> &tagok, int ev, const QDate &datum, QList<int> *keys)
{
    Levelek l(tagok, ev, datum);
    // The keys come from the same open query as the layout, so they match the letters one for one.
    if (keys)
        *keys = l.kulcsok();
    return layoutReport(l.def);
}

void FelszolitasLevel(const QList<int> &tagok, int ev, QWidget *owner)
{
    const int kimenet = KimenetValaszt(owner);
    // A negative choice means the chooser was cancelled: no data are opened and nothing is
    // recorded.
    if (kimenet < 0)
        return;
    // The same day goes on the letters and into the record of the printed reminders.
    const QDate ma = QDate::currentDate();
    Levelek l(tagok, ev, ma);
    switch (kimenet) {
    case 0:
        previewReport(l.def, owner);
        break;
    case 1: {
        const ReportDocument doc = layoutReport(l.def);
        printDocument(doc);
        // Recording comes after printDocument, so an exception from printing leaves nothing
        // recorded.
        FelszolitasRogzit(l.kulcsok(), ev, ma, QStringLiteral("levél"));
        break;
    }
    case 2:
        // The CSV holds the member rows with their computed body, and its file name carries the
        // year ev.
        HataroltExport(l.tag, QStringLiteral("Felszólítás %1.csv").arg(ev), owner);
        break;
    default:
        break;
    }
}
