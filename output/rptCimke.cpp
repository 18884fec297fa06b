/*
 * Builds and prints address labels of members on a label sheet. CimkeMeretez works out the text
 * width for a column count and side margin, and picks a smaller, higher field layout for narrow
 * labels. CimkeIgazit then fits those fields into the label height and the actual line heights.
 * CimkeNyomtat builds a detail band with one label per cell and shows the preview. CimkeIvNyomtat
 * is the interactive path: it chooses a layout, asks for the first free label through
 * CimkeKezdetBeker (sized by CimkeSorok), and then prints.
 */
#include "output/rptCimke.h"

#include "admin/TorzsCimke.h"
#include "foundation/Error.h"
#include "output/Szovegmeret.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// The design layout of one label, in layout units: top and height of each
// field, and its font size.
struct Terv {
    int top;
    int height;
    int size;
};
constexpr Terv NevTerv{8, 49, 11};
constexpr Terv VarosTerv{60, 17, 10};
constexpr Terv CimTerv{80, 17, 10};
constexpr Terv IrszTerv{128, 19, 14};
constexpr int Bal = 8; // the left edge of every field

// The rows for narrow labels: below the width, each field's size and top.
struct Szukites {
    double w;
    int nevSize, nevTop, varosSize, varosTop, cimSize, cimTop, irszSize, irszTop;
};
// Rows are in descending width order. For example, 4 columns with a 5 mm side margin give w =
// 200/4 - 4 = 46. That is below 50 only, so the first row applies. A w of 30 is below 50, 40 and
// 32, so the third row is the one that stands.
constexpr Szukites Szukitesek[] = {
    {50, 11, 8, 10, 52, 10, 72, 12, 100},
    {40, 9, 4, 8, 40, 8, 56, 10, 72},
    {32, 9, 0, 8, 24, 8, 40, 9, 56},
    {24, 8, 0, 8, 20, 8, 32, 8, 48},
};

// Converts a design field in layout units into mm, keeping the font size unchanged.
CimkeMezo mezo(int top, int height, int size)
{
    return {layoutUnitsToMm(top), layoutUnitsToMm(height), size};
}

} // namespace

CimkeMeretek CimkeMeretez(int oszlop, double szelsomargo)
{
    // The oszlop check comes first, so a zero column count never divides. The negated comparison
    // also rejects a NaN width.
    const double w = oszlop < 1 ? 0 : (210 - 2 * szelsomargo) / oszlop - 4;
    if (oszlop < 1 || !(w > 0))
        throw VornError(QStringLiteral(
            "Hibás címke beállítás: legalább egy oszlop és pozitív címkeszélesség szükséges."));
    CimkeMeretek m;
    m.w = w;
    m.nev = mezo(NevTerv.top, NevTerv.height, NevTerv.size);
    m.varos = mezo(VarosTerv.top, VarosTerv.height, VarosTerv.size);
    m.cim = mezo(CimTerv.top, CimTerv.height, CimTerv.size);
    m.irsz = mezo(IrszTerv.top, IrszTerv.height, IrszTerv.size);
    // Every row that holds is applied in turn, so the last of them stands.
    for (const Szukites &s : Szukitesek)
        if (w < s.w) {
            m.nev = mezo(s.nevTop, NevTerv.height, s.nevSize);
            m.varos = mezo(s.varosTop, VarosTerv.height, s.varosSize);
            m.cim = mezo(s.cimTop, CimTerv.height, s.cimSize);
            m.irsz = mezo(s.irszTop, IrszTerv.height, s.irszSize);
        }
    return m;
}

// Proportional example in mm: nev.top 2 and cimkemagas 36 give alja 34. With irsz.top 33 and a 5
// mm line, 38 > 34, so f = (34 - 5) / 33 ≈ 0.88 and every top is multiplied by it.
CimkeMeretek CimkeIgazit(CimkeMeretek m, double cimkemagas, double nevSor, double irszSor)
{
    // The postal code keeps as much room below its line as the name has above it.
    const double alja = cimkemagas - m.nev.top;
    const double irsz = irszSor > 0 ? std::min(m.irsz.height, irszSor) : m.irsz.height;
    // A postal code already at top 0 cannot move up, and it would make the division by irsz.top
    // undefined.
    if (m.irsz.top + irsz > alja && m.irsz.top > 0) {
        const double f = std::max(0.0, (alja - irsz) / m.irsz.top);
        for (CimkeMezo *mezo : {&m.nev, &m.varos, &m.cim, &m.irsz})
            mezo->top *= f;
    }
    if (nevSor > 0) {
        // For example, with 13 mm from the name to the town and nevSor 5, floor(2.6) gives 2
        // lines, so the name box is capped at 10 mm. The 1e-6 keeps an exact multiple from
        // rounding down one line.
        const int sorok = std::max(1, int(std::floor((m.varos.top - m.nev.top) / nevSor + 1e-6)));
        m.nev.height = std::min(m.nev.height, sorok * nevSor);
    }
    return m;
}

void CimkeNyomtat(const QString &filter, int oszlop, double felsomargo, double szelsomargo, double cimkemagas,
                  QWidget *owner, int kihagy, const QList<int> &tagok)
{
    // A null height reads as 0, which would print every label over the first one.
    const CimkeMeretek meretek = CimkeMeretez(oszlop, szelsomargo);
    // Checked after CimkeMeretez, so a bad column setting is reported first. Both checks throw
    // before any query is opened.
    if (!(cimkemagas > 0))
        throw VornError(QStringLiteral("Hibás címke beállítás: pozitív címkemagasság szükséges."));
    const QString tahoma = QStringLiteral("Tahoma");
    ReportFont nevBetu;
    nevBetu.size = meretek.nev.size;
    nevBetu.bold = true;
    ReportFont irszBetu = nevBetu;
    irszBetu.size = meretek.irsz.size;
    // The name's line spacing, taken as the extra height that a second line adds to the bold
    // Tahoma name font.
    const double nevSor = SorokMagassaga(nevBetu, tahoma, 2) - SorokMagassaga(nevBetu, tahoma, 1);
    const CimkeMeretek m = CimkeIgazit(meretek, cimkemagas, nevSor, SorokMagassaga(irszBetu, tahoma, 1));

    DataSet ugyfel;
    // An empty tagok is bound as null, so the IS NULL branch matches every row. Otherwise only the
    // listed ids match.
    ugyfel.setQuery("SELECT * FROM ugyfel WHERE :tagok IS NULL OR Ugyfel IN (" + Db::keySet(":tagok") + ") ORDER BY Ugyfel;",
                    {{QStringLiteral("tagok"), tagok.isEmpty() ? QVariant() : QVariant(Db::keyList(tagok))}});
    if (!filter.isEmpty())
        ugyfel.setFilter(filter);
    ugyfel.open();

    ReportDefinition def;
    def.margins = QMarginsF(szelsomargo, felsomargo, szelsomargo, felsomargo);
    def.fontFamily = tahoma;
    def.title = QStringLiteral("Címke nyomtatás");
    def.data = &ugyfel;

    ReportBand &detail = def.addBand(ReportBand::Kind::Detail, cimkemagas);
    detail.columns = oszlop;
    // The first kihagy cells of the sheet stay empty, counted across rows as CimkeKezdetBeker
    // computes them.
    detail.skipCells = kihagy;
    const double bal = layoutUnitsToMm(Bal);
    const auto add = [&](const QString &field, const CimkeMezo &f, bool bold, bool underline, bool wrap) {
        ReportFont font;
        font.size = f.size;
        font.bold = bold;
        font.underline = underline;
        ReportItem &item = detail.add(ReportItem::fieldItem(QRectF(bal, f.top, m.w, f.height), field, font));
        item.wordWrap = wrap;
    };
    add(QStringLiteral("Ugyfel_nev"), m.nev, true, false, true);
    add(QStringLiteral("Cim_varos"), m.varos, false, true, false);
    add(QStringLiteral("Cim_cim"), m.cim, false, false, false);
    add(QStringLiteral("Cim_irsz"), m.irsz, true, false, false);

    previewReport(def, owner);
    // previewReport is modal, so the data set stays open for the whole preview and is closed only
    // afterwards.
    ugyfel.close();
}

int CimkeSorok(double felsomargo, double cimkemagas)
{
    if (!(cimkemagas > 0))
        return 1;
    // For example, a 10 mm top margin and 36 mm labels give (297 - 20) / 36 = 7.69, so 7 rows fit.
    // A non-positive height gives 1 instead of dividing by it.
    return std::max(1, int(std::floor((297.0 - 2 * felsomargo) / cimkemagas + 1e-9)));
}

bool CimkeKezdetBeker(int oszlop, int sorok, int &kihagy, QWidget *owner)
{
    struct Kezdet : EditDialog {
        QSpinBox *sor;
        QSpinBox *oszl;
        Kezdet(int oszlop, int sorok, QWidget *parent) : EditDialog(QStringLiteral("frm_CimkeKezdet"), parent)
        {
            setWindowTitle(QStringLiteral("Címkeív kezdete"));
            setFixedSize(250, 110);
            sor = addControl<QSpinBox>(QStringLiteral("edtSor"), QStringLiteral("első szabad címke sora"),
                                       {12, 26, 100, 21});
            oszl = addControl<QSpinBox>(QStringLiteral("edtOszlop"), QStringLiteral("oszlopa"), {138, 26, 100, 21});
            // The at-least-1 bounds keep the range valid when a sheet size of zero or less is
            // passed.
            sor->setRange(1, std::max(1, sorok));
            oszl->setRange(1, std::max(1, oszlop));
            auto *ok = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {82, 72, 75, 25});
            auto *megsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {163, 72, 75, 25});
            setTabOrder({sor, oszl, ok, megsem});
            connectOkMegsem(ok, megsem);
            enableDialogBehaviour(this);
            sor->setFocus();
        }
    } dlg(oszlop, sorok, owner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Row 3, column 2 with 3 columns gives (3 - 1) * 3 + 2 - 1 = 7 labels skipped.
    kihagy = (dlg.sor->value() - 1) * oszlop + dlg.oszl->value() - 1;
    return true;
}

void CimkeIvNyomtat(const QList<int> &tagok, QWidget *owner)
{
    const TCimke c = CimkeValaszt({}, true, owner);
    int kihagy = 0;
    // Nothing is printed when the chooser returns an empty cimke or the start dialog is cancelled.
    // The row count for the dialog comes from the chosen margins and height.
    if (!c.cimke.isEmpty() && CimkeKezdetBeker(c.oszlop, CimkeSorok(c.felsomargo, c.cimkemagas), kihagy, owner))
        CimkeNyomtat({}, c.oszlop, c.felsomargo, c.szelsomargo, c.cimkemagas, owner, kihagy, tagok);
}
