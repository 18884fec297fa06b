/*
 * Builds the printed statistics report and its CSV output. StatisztikaJelentes flattens the chosen
 * figures into a shared list of (figure, row) pairs. It then points sorok at a query that returns
 * one row per list entry, so the report engine walks the list by row index and every computed item
 * finds its pair through sorAt. Each figure gets a header with its title and chart, a caption
 * header repeated on later pages, its detail lines and a footer. StatisztikaNyomtat keeps sorok
 * alive while the output chooser runs and supplies the CSV action: one figure goes through
 * HataroltExport, several go through csvMent into one file.
 */
#include "stats/rptStatisztika.h"

#include "foundation/Seged.h"
#include "output/Hatarolt.h"
#include "output/ListaKeret.h"
#include "output/ListaKimenet.h"
#include "platform/db/DataSet.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "stats/Grafikon.h"

#include <memory>

namespace {

constexpr double ElsoSzelesseg = 70.0;   // the column naming the rows
// Figure columns start 2 units past the end of the naming column, which ends at 70.
constexpr double OszlopBal = 72.0;
constexpr double OszlopSzelesseg = 16.8; // up to seven columns of figures
// The naming column plus seven figure columns; the last one ends at 72 + 7 × 16.8 = 189.6, about
// the chart's 190 width.
constexpr int OszlopokSzama = 8;
const QSizeF GrafikonMeret{190, 80};  // room for the names of ten bars one below the other

// The line n of the report: a figure and its row, -1 for the line of a figure without rows.
using Sor = std::pair<int, int>;

// Column 0 runs from 1.3 to 70, so its width is 68.7. Column i ≥ 1 starts at 72 + (i − 1) × 16.8;
// for example, i = 3 starts at 105.6. Every column is created with height 0.
QRectF oszlop(int i, double top)
{
    return i == 0 ? QRectF(1.3, top, ElsoSzelesseg - 1.3, 0) : QRectF(OszlopBal + (i - 1) * OszlopSzelesseg, top, OszlopSzelesseg, 0);
}

} // namespace

// A figure with no records still gets one line, marked with row −1, so its header, chart and the
// "nincs adat" line print. For example, abrak {2, 5} with 3 and 0 records gives (2,0), (2,1),
// (2,2), (5,−1), and the query returns n = 0..3.
ReportDefinition StatisztikaJelentes(const QString &cim, const std::vector<int> &abrak,
                                     const std::vector<DataSet *> &adatok, int ev, const QFont &font, DataSet &sorok)
{
    // Held by shared_ptr because the lambdas stored in def outlive this function and read the list
    // each time the report is rendered.
    auto sorLista = std::make_shared<std::vector<Sor>>();
    for (int f : abrak) {
        const int db = adatok[size_t(f)]->recordCount();
        // std::max(db, 1) gives an empty figure its single −1 line.
        for (int r = 0; r < std::max(db, 1); ++r)
            sorLista->push_back({f, db ? r : -1});
    }
    sorok.close();
    // The recursive query counts n from 0 up to :utolso inclusive, so its row count equals the
    // list size; the anchor row 0 is always produced.
    sorok.setQuery(QStringLiteral("WITH RECURSIVE sor(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM sor WHERE n < :utolso) "
                                  "SELECT n FROM sor"),
                   {{QStringLiteral("utolso"), int(sorLista->size()) - 1}});
    sorok.open();

    ReportDefinition def;
    ListaKeret(def, cim, QStringLiteral("Statisztika"), QStringLiteral("%1. év").arg(ev), QStringLiteral("qrStatisztika"),
               QStringLiteral("VORN V1.x"));
    // A negative c.row is clamped to 0 and reads the first entry.
    const auto sorAt = [sorLista](const ReportContext &c) { return sorLista->at(size_t(std::max(c.row, 0))); };

    // The group key is the figure index, so a new header begins wherever two consecutive lines
    // belong to different figures.
    const auto abraKulcs = [sorAt](const ReportContext &c) { return sorAt(c).first; };
    // Height: 7.9 for the title, plus the chart's 80, plus a 1.3 gap, which makes 89.2.
    ReportBand &fej = def.addBand(ReportBand::Kind::GroupHeader, 7.9 + GrafikonMeret.height() + 1.3);
    fej.keepWithNext = true;
    fej.groupKey = abraKulcs;
    fej.add(ReportItem::computed({1.3, 1.3, 185, 0}, [sorAt](const ReportContext &c) { return Abrak()[size_t(sorAt(c).first)].cim; },
                                 reportFont(11, true)));
    // The picture item sits below the title at y 7.9 and starts empty; computePicture fills it for
    // each group.
    ReportItem &kep = fej.add(ReportItem::pictureItem({0, 7.9, GrafikonMeret.width(), GrafikonMeret.height()}, {}));
    // The charts' texts smaller than the table's, so that a name stands at each of many bars.
    QFont betu(font);
    betu.setPointSizeF(6.5);
    // The lambda holds its own copies of the pointer vector, ev and the font, but the data sets
    // they point to belong to the caller and must stay open while the report renders.
    kep.computePicture = [sorAt, adatok, ev, betu](const ReportContext &c) {
        const int f = sorAt(c).first;
        return GrafikonKep(Abrak()[size_t(f)], *adatok[size_t(f)], ev, betu, GrafikonMeret);
    };
    // The column captions, again on each page the table goes on to.
    ReportBand &feliratok = def.addBand(ReportBand::Kind::GroupHeader, 5.7);
    // Level 1 nests under the figure header and uses the same key, so the captions start with each
    // figure and repeat on continued pages.
    feliratok.groupLevel = 1;
    feliratok.keepWithNext = true;
    feliratok.repeat = true;
    // bottomRule 2 here, against 1 on the detail lines.
    feliratok.bottomRule = 2;
    feliratok.groupKey = abraKulcs;
    // Captions come from AbraFelirat per column and year; column 0 is left-aligned and the figure
    // columns are right-aligned.
    for (int i = 0; i < OszlopokSzama; ++i)
        feliratok.add(ReportItem::computed(oszlop(i, 0),
                                     [sorAt, i, ev](const ReportContext &c) { return AbraFelirat(Abrak()[size_t(sorAt(c).first)], i, ev); },
                                     reportFont(9, false, true), i ? Qt::AlignRight : Qt::AlignLeft));

    ReportBand &reszlet = def.addBand(ReportBand::Kind::Detail, 5.3);
    reszlet.bottomRule = 1;
    for (int i = 0; i < OszlopokSzama; ++i)
        reszlet.add(ReportItem::computed(oszlop(i, 0.9),
                                         [sorAt, adatok, i](const ReportContext &c) {
                                             const auto [f, r] = sorAt(c);
                                             const Abra &a = Abrak()[size_t(f)];
                                             // A line without records carries text only in the
                                             // naming column.
                                             if (r < 0)
                                                 return i == 0 ? QStringLiteral("nincs adat") : QString();
                                             // Columns past the figure's formak stay blank; a
                                             // figure with three forms leaves five of the eight
                                             // columns empty. Otherwise the value at (r, i) is
                                             // formatted by that column's form.
                                             return i < int(a.formak.size())
                                                        ? AbraErtek(adatok[size_t(f)]->valueAt(r, i), a.formak[size_t(i)])
                                                        : QString();
                                         },
                                         reportFont(9), i ? Qt::AlignRight : Qt::AlignLeft));
    // A footer band with no items: 6.0 units of space after each figure's table.
    def.addBand(ReportBand::Kind::GroupFooter, 6.0);
    // The report reads the caller's sorok, which must outlive def.
    def.data = &sorok;
    return def;
}

namespace {

// The tables one after another in one delimited file: the title, the header, the rows, an empty line.
void csvMent(const QString &cim, const std::vector<int> &abrak, const std::vector<DataSet *> &adatok, QWidget *owner)
{
    // The suggested path is the documents folder plus the report title with .csv.
    const QString fajl = SaveFileName(owner, QString(), DokumentumMappa() + u'/' + cim + QStringLiteral(".csv"),
                                      QStringLiteral("CSV állományok (*.csv)|*.csv"), QStringLiteral("csv"));
    // A cancelled file dialog writes nothing.
    if (fajl.isEmpty())
        return;
    Cp1250Lines sorok;
    const Hatarolt::Options o;
    for (int f : abrak) {
        DataSet &ds = *adatok[size_t(f)];
        // Every column of the data set is included.
        const std::vector<bool> mind(ds.columns().size(), true);
        sorok.add(Abrak()[size_t(f)].cim);
        sorok.add(Hatarolt::headerLine(ds, mind, o));
        // Returning true continues the walk over every row.
        ds.walk([&](const WalkRow &r) {
            Hatarolt::addRecordLine(sorok, r, mind, o);
            return true;
        });
        // Ends the table with an empty line before the next title.
        sorok.endLine();
    }
    sorok.write(fajl);
    InfoUzenet(fajl + QStringLiteral(" file kész."), owner);
}

} // namespace

void StatisztikaNyomtat(const QString &cim, const std::vector<int> &abrak, const std::vector<DataSet *> &adatok,
                        int ev, const QFont &font, QWidget *owner)
{
    // Local, but it lives until ListaKimenet returns, which covers every use of def.data.
    DataSet sorok;
    ReportDefinition def = StatisztikaJelentes(cim, abrak, adatok, ev, font, sorok);
    // The callback runs when CSV output is chosen: a single figure is named after its own title,
    // several share the report title.
    ListaKimenet(def, sorok, {}, owner, [&] {
        if (abrak.size() == 1)
            HataroltExport(*adatok[size_t(abrak.front())], Abrak()[size_t(abrak.front())].cim + QStringLiteral(".csv"),
                           owner);
        else
            csvMent(cim, abrak, adatok, owner);
    });
}
