/*
 * Turns the visible columns and the rows of a grid's data set into an HTML table page in code page
 * 1250, and lets a dialog save it, open it or mail it. page first gathers the columns in on-screen
 * order and writes the head. It then walks the data set once for group rows, data rows and running
 * totals, and ends with a totals row and a footer. Every line goes into one Cp1250Lines buffer:
 * whole lines through Lines, cell bytes appended directly. Tfrm_Grid2Html::save drives page with a
 * progress bar and then calls writePage. Grid2HtmlExport opens the dialog and remembers the folder
 * of an accepted save for the rest of the run.
 */
#include "output/Grid2Html.h"
#include "output/MapiMail.h"

#include "foundation/Error.h"
#include "foundation/Folders.h"
#include "foundation/Formats.h"
#include "foundation/Kodlap.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WalkProgress.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace Grid2Html {

namespace {

// Opens the small Verdana font of every cell; each cell's text is followed by a closing font tag.
const QString Font1 = QStringLiteral("<font face=\"Verdana\" size=\"1\">");

// One exported grid column, built once before the walk so that each row only appends.
struct Column {
    int gridColumn;
    // -1 when the data set has no field of that name; such a column is aligned as text and gets no
    // total.
    int field; // index in the data set
    QString width;
    QString align;
    QString title;
    // Converted once here so that rows append the opening markup as bytes without converting it
    // for every cell.
    QByteArray cellStart; // of every data cell, up to its text, in the code page
    bool formatted;       // the grid column has a display format of its own
};

// Whole lines added to the page with <<, as the head and foot are written.
struct Lines {
    Cp1250Lines &out;
    Lines &operator<<(const QString &line)
    {
        out.add(line);
        return *this;
    }
};

// The characters a page writes as entities.
constexpr bool htmlSpecial(char16_t c)
{
    // The four characters escaped writes as named entities.
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

bool needsEscape(QByteArrayView utf8)
{
    // Checks raw UTF-8 bytes: the four specials are ASCII, and every byte of a multi-byte UTF-8
    // character is 0x80 or above, so none of them can match.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return htmlSpecial(uchar(c)); });
}

// Numbers stand to the right, everything else to the left, as the fields
// align themselves whatever the grid's column says.
QString fieldAlign(Schema::Type type)
{
    switch (type) {
    case Schema::Type::Integer:
    case Schema::Type::AutoInc:
    case Schema::Type::Real:
        return QStringLiteral("<p align=\"right\">");
    default:
        return {};
    }
}

// A column's width as a whole percentage of the grid's width, with 0 for every column of a
// zero-width grid. Example: 150 of 600 pixels gives 25, and 75 of 600 gives 12.5, which rounds to
// 12.
int percent(int width, int whole)
{
    return whole > 0 ? int(std::nearbyint(100.0 * width / whole)) : 0; // halves to even
}

} // namespace

QString escaped(const QString &text)
{
    // A character passes unchanged only if it is not one of the four specials and code page 1250
    // has a code for it.
    const auto plain = [](char16_t c) { return !htmlSpecial(c) && Kodlap::cp1250Code(QChar(c)) >= 0; };
    // Most texts need nothing: they are given back as they are.
    qsizetype i = 0;
    // i stops at the first character that needs work; if it reaches the end, the text is returned
    // unchanged.
    while (i < text.size() && plain(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text;
    // The plain prefix is copied once; from i on, each character is copied, replaced by an entity
    // or written as a numeric reference. Example: "A&B" becomes "A&amp;B".
    QString out = text.left(i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (plain(c)) {
                out += QChar(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
                ++i;
            } else {
                // A lone half of a surrogate pair stands for the replacement character.
                out += QStringLiteral("&#%1;").arg(QChar::isSurrogate(c) ? 0xFFFDu : uint(c));
            }
        }
    }
    return out;
}

Cp1250Lines page(const GridView &grid, const Page &page, const std::function<void(int)> &progress)
{
    const GridModel *model = grid.gridModel();
    DataSet &ds = *model->dataSet();
    // -1 means no grouping; a group field the data set lacks throws instead of giving an ungrouped
    // page.
    const int groupField = page.groupField.isEmpty() ? -1 : ds.fieldIndex(page.groupField);
    if (!page.groupField.isEmpty() && groupField < 0)
        throw VornError(QStringLiteral("A(z) %1 mező nem található.").arg(page.groupField));

    // Each named piece of the sum list has its own total.
    QStringList sumNames;
    // Only pieces 1 to 50 are requested, so any piece past the fiftieth gets no total; empty
    // pieces are dropped, so "ertek;;db" gives two sums.
    for (int n = 1; n <= 50; ++n) {
        const QString piece = MezoResz(QStringLiteral(";"), page.sumList, n);
        if (!piece.isEmpty())
            sumNames << piece;
    }
    // One running total per name, indexed like sumNames.
    std::vector<double> sums(size_t(sumNames.size()), 0.0);

    std::vector<Column> columns;
    const QHeaderView *header = grid.horizontalHeader();
    // Walking visual positions and mapping them to logical indexes keeps the order the user sees,
    // moved columns included; columns with no field or hidden ones are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        const GridColumn &gc = model->columns()[size_t(c)];
        if (gc.field.isEmpty() || grid.isColumnHidden(c))
            continue;
        const int field = ds.fieldIndex(gc.field);
        const Schema::Type type = field >= 0 ? ds.columns()[size_t(field)].type : Schema::Type::Text;
        // The percentage is kept as text and reused by the header, data and totals cells of the
        // column.
        const QString width = QString::number(percent(grid.columnWidth(c), grid.width()));
        columns.push_back({c, field, width, fieldAlign(type), model->headerData(c, Qt::Horizontal).toString(),
                           Kodlap::toCp1250(QStringLiteral("    <td width=\"") + width +
                                            QStringLiteral("%\">") + Font1 + fieldAlign(type)),
                           bool(gc.format)});
    }
    // Matches a column's data set field name against the sum names, ignoring case, and gives the
    // first matching index, or -1; a column with no data set field never sums.
    const auto sumSlot = [&](const Column &col) {
        if (col.field >= 0)
            for (int i = 0; i < sumNames.size(); ++i)
                if (sumNames[i].compare(ds.columns()[size_t(col.field)].name, Qt::CaseInsensitive) == 0)
                    return i;
        return -1;
    };

    Cp1250Lines out;
    Lines l{out};
    // The head declares windows-1250 to match the bytes Cp1250Lines writes; the titles are escaped
    // like every other text.
    l << QStringLiteral("<html>") << QString() << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">")
      << QStringLiteral("<title>") + escaped(page.title) + QStringLiteral("</title>")
      << QStringLiteral("<meta name=\"GENERATOR\" content=\"Kelvar Bt. Grid2Html\">")
      << QStringLiteral("</head>") << QString() << QStringLiteral("<body>")
      << QStringLiteral("<p><strong><font face=\"Verdana\" size=\"2\">") + escaped(page.title) +
             QStringLiteral("</font></strong></p>")
      << QStringLiteral("<p><strong><font face=\"Verdana\" size=\"1\">") + escaped(page.subtitle) +
             QStringLiteral("</font></strong></p>")
      << QStringLiteral("<div align=\"center\"><center>") << QString()
      << QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">");

    // Writes a grey row with one cell per column, using the data cells' widths and alignment; both
    // the title row and the totals row go through it, with different texts.
    const auto headRow = [&](const std::function<QString(const Column &)> &text) {
        l << QStringLiteral("  <tr>");
        for (const Column &col : columns)
            l << QStringLiteral("    <td width=\"") + col.width + QStringLiteral("%\" bgcolor=\"#C0C0C0\">") +
                     Font1 + QStringLiteral("<strong>") + col.align + text(col) +
                     QStringLiteral("</strong></font></td>");
        l << QStringLiteral("  </tr>");
    };
    headRow([](const Column &col) { return escaped(col.title); });

    // The group text is the field as its column shows it, when the grid has one.
    std::function<QString(const QVariant &)> groupFormat;
    // A formatted grid column bound to the group field supplies the group text's format; with
    // several, the last in model order wins, and with none fieldText is used.
    for (const GridColumn &gc : model->columns())
        if (groupField >= 0 && gc.format && ds.fieldIndex(gc.field) == groupField)
            groupFormat = gc.format;

    // The group field comes first, then one field per column in column order; sumOf holds each
    // column's total slot so the name lookup is not repeated for every row.
    std::vector<int> fields{groupField}, sumOf;
    for (const Column &col : columns) {
        fields.push_back(col.field);
        sumOf.push_back(sumSlot(col));
    }
    // Closes each data cell and ends its line with CR LF, since cell bytes are appended directly
    // and not through Lines.
    static const QByteArray CellEnd("</font></td>\r\n");
    QString groupText;
    int written = 0;
    const auto row = [&](const WalkRow &r) {
        // Calls progress with 10, 20, 30 and so on; the rows in between report nothing.
        if ((written + 1) % 10 == 0 && progress)
            progress(written + 1);
        if (groupField >= 0) {
            const QVariant value = r.value(groupField);
            const QString text = groupFormat ? groupFormat(value) : fieldText(value);
            // A group row is written only when the text differs from the previous row's, so
            // unsorted rows give a new group row at each change; groupText starts empty, so
            // leading rows with an empty group text get no group row.
            if (text != groupText) {
                groupText = text;
                l << QStringLiteral("  <tr>")
                  << QStringLiteral("    <td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\">") + Font1 +
                         QStringLiteral("<strong>") + escaped(text) + QStringLiteral("</strong></font></td>")
                  << QStringLiteral("  </tr>");
            }
        }
        l << QStringLiteral("  <tr>");
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column &col = columns[c];
            // The "  <tr>" line has already been added through Lines, so the cell bytes land after
            // it and before "  </tr>".
            out.appendCp1250(col.cellStart);
            // A stored text shown as it is, with nothing to escape, goes
            // straight from the storage's bytes into the page.
            QByteArrayView stored;
            // The fast path needs all of these: a column without its own format, a stored text
            // that exists, none of the four specials, and an exact conversion to code page 1250.
            // Otherwise the model's display text is escaped and written.
            const bool plain = !col.formatted && r.storedText(col.field, stored) && !needsEscape(stored) &&
                               out.appendUtf8Exactly(stored);
            const int slot = sumOf[c];
            if (!plain || slot >= 0) {
                const QVariant value = r.value(col.field);
                if (slot >= 0)
                    sums[size_t(slot)] += value.toDouble();
                if (!plain)
                    out.append(escaped(model->displayText(col.gridColumn, value)));
            }
            out.appendCp1250(CellEnd);
        }
        l << QStringLiteral("  </tr>");
        // Counts data rows only, not group rows; the footer reports this count.
        ++written;
        return true;
    };
    ds.walk(row, fields);
    // The totals row is written whenever a sum list is given, even if no name matches a column;
    // its unmatched cells are empty.
    if (!sumNames.isEmpty())
        headRow([&](const Column &col) {
            const int slot = sumSlot(col);
            if (slot < 0)
                return QString();
            // A number column shows its total in its own display format, as its cells.
            const double total = sums[size_t(slot)];
            // Columns that reach here have a field index, since sumSlot gives -1 for a missing
            // field.
            const Schema::Type type = ds.columns()[size_t(col.field)].type;
            const auto &format = model->columns()[size_t(col.gridColumn)].format;
            const bool number = type == Schema::Type::Integer || type == Schema::Type::Real;
            // Integer and Real columns with a display format show the total through it; AutoInc,
            // other types and unformatted columns use Formats::general.
            return number && format ? escaped(format(total)) : Formats::general(total);
        });

    // The footer holds the data row count, the current date and time, and the application name,
    // each in its own paragraph.
    l << QStringLiteral("</table>") << QStringLiteral("</center></div>") << QString()
      << QStringLiteral("<p>") + Font1 + QStringLiteral("Összesen %1 sor.</font></p>").arg(written)
      << QString()
      << QStringLiteral("<p>") + Font1 +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")) +
             QStringLiteral("</font></p>")
      << QString()
      << QStringLiteral("<p><font face=\"Courier New\" size=\"1\">") +
             escaped(QCoreApplication::applicationName()) + QStringLiteral(" 1.0.0.1</font></p>")
      << QString() << QStringLiteral("</body>") << QStringLiteral("</html>");
    return out;
}

void writePage(const QString &fileName, const Cp1250Lines &page)
{
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // throws before writing.
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw VornError(QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(folder));
    page.write(fileName);
}

} // namespace Grid2Html

namespace {

// Empty until the first accepted export; after that, Grid2HtmlExport starts new file names here
// instead of in the data root.
QString g_rememberedFolder; // of the last page saved with OK, for this run

// The dialog's decoration: a globe.
QPixmap vilaghaloKep()
{
    // 64 x 64 matches the Image1 label; the narrow ellipse and the three horizontal lines draw a
    // meridian and parallels on the circle.
    QPixmap kep(64, 64);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 150), 2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(20, 6, 24, 52));
    p.drawLine(QPointF(6, 32), QPointF(58, 32));
    p.drawLine(QPointF(10, 19), QPointF(54, 19));
    p.drawLine(QPointF(10, 45), QPointF(54, 45));
    return kep;
}

} // namespace

// The file name comes from the caller and can be changed by typing or with the browse button; the
// page settings are copied into m_page and used at each save.
Tfrm_Grid2Html::Tfrm_Grid2Html(const GridView &grid, const Grid2Html::Page &page, const QString &fileName,
                               QWidget *parent)
    : EditDialog(QStringLiteral("frm_Grid2Html"), parent), m_grid(grid), m_page(page)
{
    setWindowTitle(QStringLiteral("HTML export"));
    setFixedSize(546, 158);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *Label1 = new QLabel(QStringLiteral("Mentés helye"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 12, 200, 16);
    Edit1 = new QLineEdit(fileName, this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(12, 28, 489, 21);
    Label1->setBuddy(Edit1);

    auto *BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(504, 24, 33, 33);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn1->setIconSize({24, 24});

    auto *Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(12, 56, 64, 64);
    Image1->setPixmap(vilaghaloKep());

    CheckBox1 = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(84, 56, 300, 19);
    CheckBox1->setChecked(true);

    auto *Button3 = addButton(QStringLiteral("Button3"), QStringLiteral("E-Mail"), {84, 88, 75, 25});
    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {380, 88, 75, 25});
    Button1->setDefault(true);
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {464, 88, 75, 25});

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(0, 141, 546, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    // A cancelled save dialog returns an empty name, which leaves the field as it was.
    connect(BitBtn1, &QToolButton::clicked, this, guarded(this, [this] {
                const QString name = SaveFileName(this, {}, Edit1->text(),
                                                  QStringLiteral("HTML dokumentum (*.htm;*.html)|*.htm;*.html"),
                                                  QStringLiteral("htm"));
                if (!name.isEmpty())
                    Edit1->setText(name);
            }));
    // If save throws, accept is not reached and the dialog stays open with the typed name.
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] {
                save();
                accept();
            }));
    connect(Button3, &QPushButton::clicked, this, guarded(this, [this] {
                // Unchecking keeps the page from opening in the browser before it is mailed; the
                // dialog stays open, and the box stays unchecked for a later OK.
                CheckBox1->setChecked(false);
                save();
                MapiKuld(QStringLiteral("Html küldés"), QStringLiteral("Html küldés"), Edit1->text(), {}, {}, {},
                         {});
            }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    Edit1->setFocus();
}

QString Tfrm_Grid2Html::fileName() const
{
    return Edit1->text();
}

void Tfrm_Grid2Html::save()
{
    ProgressBar1->setValue(0);
    // The bar counts the data set's records; page reports record numbers from 1, so the callback
    // steps to record - 1.
    WalkProgress steps(ProgressBar1, m_grid.gridModel()->dataSet()->recordCount(), true);
    const Cp1250Lines page = Grid2Html::page(m_grid, m_page, [&steps](int record) { steps.at(record - 1); });
    // Reset once the page is built, before writing starts.
    ProgressBar1->setValue(0);
    Grid2Html::writePage(fileName(), page);
    // The file is opened only after writePage has returned without throwing.
    if (CheckBox1->isChecked())
        DokumentumNyit(fileName());
}

void Grid2HtmlExport(const GridView &grid, const QString &title, const QString &subtitle,
                     const QString &sumList, const QString &groupField, const QString &unused, QWidget *owner)
{
    Q_UNUSED(unused);
    // FajlNevTisztit is applied to the title and extension only, not to the folder.
    const QString folder = g_rememberedFolder.isEmpty() ? folders().dataRoot : g_rememberedFolder;
    const QString name = folder + u'/' + FajlNevTisztit(title + QStringLiteral(".htm"));
    Tfrm_Grid2Html dlg(grid, {title, subtitle, sumList, groupField}, name, owner);
    // Only an accepted dialog updates the folder, so a page saved through E-Mail and then
    // cancelled leaves it unchanged.
    if (dlg.exec() == QDialog::Accepted)
        g_rememberedFolder = QFileInfo(dlg.fileName()).absolutePath();
}
