/*
 * Builds the active-member lists: by name, grouped by initial letter, and by angler ID number. All
 * three public entry points call lista, which chooses the sort order, subtitle, column placement
 * and grouping from its flags. It fills a ReportDefinition whose frame comes from ListaKeret and
 * hands it to ListaKimenet together with the query and the caller's filter.
 */
#include "output/rptUgyfel.h"

#include "output/Kezdobetu.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "output/rptUgyfel_reszl.h"
#include "platform/db/DataSet.h"

namespace {

// The text ends in an open WHERE clause, so lista can append one more AND condition before the
// ORDER BY.
const char *const ListaSql = "SELECT\n"
                             "  ugyfel.horgigszam,\n"
                             "  ugyfel.ugyfel_nev,\n"
                             "  ugyfel.horgaszjegy,\n"
                             "  ugyfel.sorszam,\n"
                             "  ugyfel.cim_irsz,\n"
                             "  ugyfel.cim_varos,\n"
                             "  ugyfel.cim_cim,\n"
                             "  tipus.tipus_nev,\n"
                             "  ugyfel.tipus\n"
                             "FROM ugyfel LEFT OUTER JOIN tipus ON ugyfel.tipus = tipus.tipus\n"
                             "WHERE aktiv='I'\n";

// Both lists; the list by ID number has the first two columns swapped, its own
// subtitle and no groups. The list by name may take only the members who have
// not signed the data-handling notice. Members without an ID number come
// first and equal names or numbers in the order they were stored, on a
// server as on the file.
void lista(bool nevSzerint, const QString &filter, QWidget *owner, bool nyilatkozatNelkul = false)
{
    DataSet query;
    // ugyfel.ugyfel is the last sort key in both orders. That keeps equal names or numbers in a
    // fixed order, and NULLS FIRST puts members without an ID number at the top.
    query.setQuery(QString::fromUtf8(ListaSql) +
                   (nyilatkozatNelkul ? QStringLiteral("AND ugyfel.adatkezeles IS NULL\n") : QString()) +
                   (nevSzerint ? QStringLiteral("ORDER BY ugyfel.ugyfel_nev, ugyfel.ugyfel;")
                               : QStringLiteral("ORDER BY horgigszam NULLS FIRST, ugyfel.ugyfel;")));

    ReportDefinition def;
    const QString subtitle = nyilatkozatNelkul ? QStringLiteral("adatkezelési nyilatkozat nélkül")
                             : nevSzerint      ? QStringLiteral("névsorban")
                                               : QStringLiteral("állami horgász igazolványszám szerint");
    // The band ListaKeret returns is reused below for the column captions. The identifier differs
    // by order, qrUgyfel or qrUgyfel2.
    ReportBand &header = ListaKeret(def, QStringLiteral("Egyesületi tagok listája"), subtitle, {},
                                    nevSzerint ? QStringLiteral("qrUgyfel") : QStringLiteral("qrUgyfel2"),
                                    QStringLiteral("VORN V1.x"));
    // The subtitle label is found by its text, so this lookup depends on ListaKeret adding it with
    // exactly that string. Only the ID-number list shrinks it, to 9 pt.
    if (!nevSzerint)
        for (ReportItem &item : header.items)
            if (item.kind == ReportItem::Kind::Label && item.text == subtitle)
                item.font.size = 9;

    // The name and ID columns trade places: by name the name is at 1.3 (field at 0) and the ID at
    // 60.9; by ID number the ID is at 0 and the name at 34.4.
    const double nevLeft = nevSzerint ? 1.3 : 34.4;
    const double igLeft = nevSzerint ? 60.9 : 0;
    const ReportFont caption = reportFont(8, false, true);
    const auto fejlec = [&](double left, double width, const QString &text) {
        // A height of 0 is passed for each caption, at the same 23.8 mm offset within the header.
        header.add(ReportItem::label(QRectF(left, 23.8, width, 0), text, caption));
    };
    fejlec(nevLeft, 58.5, QStringLiteral("egyesületi tag"));
    fejlec(igLeft, nevSzerint ? 32.1 : 33.4, QStringLiteral("horg.ig.szám"));
    fejlec(93.9, 26.8, QStringLiteral("állami horgászjegy"));
    fejlec(121.7, 67.8, QStringLiteral("cím"));

    if (nevSzerint) {
        // Names that begin with a and á (o and ó ...) interleave in alphabetical
        // order, so the group is the letter of the alphabet, not the character.
        const auto kezdobetu = [](const ReportContext &c) {
            return MagyarKezdobetu(c.value(QStringLiteral("ugyfel_nev")).toString());
        };
        ReportBand &group = def.addBand(ReportBand::Kind::GroupHeader, 10.6);
        group.bottomRule = 2;
        // Keeps a letter heading from standing alone at a page bottom, apart from its first
        // member.
        group.keepWithNext = true;
        // The group key and the printed heading use the same function, so every new letter both
        // starts a group and shows that letter.
        group.groupKey = [kezdobetu](const ReportContext &c) { return QVariant(kezdobetu(c)); };
        group.add(ReportItem::computed(QRectF(5.3, 2.6, 60, 0), kezdobetu, reportFont(12, true)));
    }

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, 11.9);
    detail.bottomRule = 1;
    const auto field = [&](double top, double left, double width, const QString &name,
                           const ReportFont &font) -> ReportItem & {
        return detail.add(ReportItem::fieldItem(QRectF(left, top, width, 0), name, font));
    };
    const auto label = [&](double top, double left, double width, const QString &text) {
        detail.add(ReportItem::label(QRectF(left, top, width, 0), text, caption));
    };
    field(1.3, nevSzerint ? 0 : 34.4, nevSzerint ? 59.9 : 58.5, QStringLiteral("ugyfel_nev"),
          reportFont(10, true));
    field(1.3, igLeft, nevSzerint ? 32.1 : 33.4, QStringLiteral("horgigszam"), reportFont(10, true));
    field(1.3, 93.9, 26.8, QStringLiteral("horgaszjegy"), reportFont(8, true));
    field(1.3, 121.7, 12.2, QStringLiteral("cim_irsz"), reportFont(8, false));
    field(1.3, 134.9, 54.6, QStringLiteral("cim_varos"), reportFont(8, false));
    label(6.6, 1.3, 12.2, QStringLiteral("sorszám"));
    // The serial number is printed through SorszamSzoveg, so it is zero-padded as on the data
    // sheet.
    field(6.6, 14.6, 30.8, QStringLiteral("sorszam"), reportFont(8, true)).format = SorszamSzoveg;
    label(6.6, 46.3, 20.2, QStringLiteral("típus"));
    field(6.6, 67.5, 53.2, QStringLiteral("tipus_nev"), reportFont(8, true));
    field(6.6, 121.7, 67.8, QStringLiteral("cim_cim"), reportFont(8, false));

    // The filter goes to ListaKimenet, not into the SQL text. NyilatkozatNelkulNyomtat passes an
    // empty one.
    ListaKimenet(def, query, filter, owner);
}

} // namespace

void UgyfelListaNyomtat(const QString &filter, QWidget *owner)
{
    lista(true, filter, owner);
}

void UgyfelLista2Nyomtat(const QString &filter, QWidget *owner)
{
    lista(false, filter, owner);
}

void NyilatkozatNelkulNyomtat(QWidget *owner)
{
    // Sorted by name, with the extra adatkezeles IS NULL condition and no filter.
    lista(true, {}, owner, true);
}
