/*
 * Exports the rows of a data set, from a modal dialog, either as delimited text written through a
 * Cp1250Lines buffer or as a spreadsheet when Spreadsheet::formatOf recognises the file name. The
 * dialog turns its radio buttons and checkboxes into a Hatarolt::Options value, and its checked
 * list items into one takesPart flag per column. The free functions headerLine and addRecordLine
 * turn those into the text lines. delimitedExport walks the data set with a callback that writes
 * each row and checks m_running, which the Megállít button sets false. During either export
 * QuietDataSet blocks the data set's signals, and placeAfterWalk leaves the cursor past the last
 * row or on the row where the walk stopped.
 */
#include "output/Hatarolt.h"

#include "foundation/Error.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/io/Spreadsheet.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WalkProgress.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using Schema::Type;

namespace Hatarolt {

namespace {

// With memo off, every memo column is written as the literal BLOB. With it on, a null value
// becomes empty text and then passes SorokOsszefuz with "|" and KarakterCsere with the delimiter
// and a comma.
QString memoText(const QVariant &v, const Options &o)
{
    return o.memo ? KarakterCsere(SorokOsszefuz(NullSzoveg(v, {}), QStringLiteral("|")), o.delimiter, u',')
                  : QStringLiteral("BLOB");
}

// Line is either a QString (the header) or Cp1250Lines (a row), so both get the same quoting
// rules.
template <typename Line> void appendQualified(Line &line, QStringView text, const Options &o)
{
    // An empty qualifier writes the value bare, even when it contains the delimiter.
    if (o.qualifier.isEmpty()) {
        line.append(text);
    } else if (text.contains(o.qualifier)) {
        // Doubling keeps the qualifier from closing the field early: with qualifier " the text 5"2
        // is written as "5""2".
        line.append(o.qualifier + text.toString().replace(o.qualifier, o.qualifier + o.qualifier) +
                    o.qualifier);
    } else {
        line.append(o.qualifier);
        line.append(text);
        line.append(o.qualifier);
    }
    // The delimiter follows every value, including the last one, so two columns a and b give a;b;
    // and not a;b.
    line.append(QStringView(&o.delimiter, 1));
}

} // namespace

// Returns the header line without a line end; the caller adds it as the first line.
QString headerLine(const DataSet &ds, const std::vector<bool> &takesPart, const Options &o)
{
    QString line;
    if (o.noHeader)
        return line;
    const auto &columns = ds.columns();
    // takesPart is indexed by column position and must have at least as many entries as the data
    // set has columns; takingPart builds it with exactly that many.
    for (size_t i = 0; i < columns.size(); ++i)
        if (takesPart[i])
            appendQualified(line, o.fieldNames ? columns[i].name : columns[i].label, o);
    return line;
}

// Unlike headerLine, this ends the line itself with endLine.
void addRecordLine(Cp1250Lines &out, const Record &row, const std::vector<bool> &takesPart, const Options &o)
{
    const auto &columns = row.dataSet().columns();
    // A text or whole number straight from the storage without the qualifier
    // in it goes from its bytes into the code page; everything else as its
    // display text.
    const char qualifier =
        o.qualifier.size() == 1 && o.qualifier[0].unicode() < 0x80 ? char(o.qualifier[0].unicode()) : 0;
    // The fast path appends the delimiter as a single char, so it is taken only when the delimiter
    // is ASCII.
    const bool plainDelimiter = o.delimiter.unicode() < 0x80;
    for (size_t i = 0; i < takesPart.size(); ++i) {
        if (!takesPart[i])
            continue;
        QByteArrayView text;
        // Memo columns always take the memoText route, whatever the fast-path conditions.
        if (columns[i].type == Type::Memo) {
            appendQualified(out, memoText(row.value(int(i)), o), o);
        } else if (plainDelimiter && (qualifier || o.qualifier.isEmpty()) && row.storedText(int(i), text) &&
                   (!qualifier || !text.contains(qualifier))) {
            // Reaching here means the stored text has no qualifier in it, so nothing needs
            // doubling and the raw bytes go through appendUtf8 between plain qualifier chars.
            if (qualifier)
                out.append(qualifier);
            out.appendUtf8(text);
            if (qualifier)
                out.append(qualifier);
            out.append(char(o.delimiter.unicode()));
        } else {
            // Used for a multi-character or non-ASCII qualifier, for a value that contains the
            // qualifier (so it can be doubled), or when storedText gives nothing.
            appendQualified(out, fieldText(row.value(int(i))), o);
        }
    }
    out.endLine();
}

} // namespace Hatarolt

namespace {

// Description and pattern alternate, separated by "|"; the .xls and .xlsx entries lead exportStart
// to the spreadsheet path.
const QString SaveFilter =
    QStringLiteral("CSV állományok (*.csv)|*.csv|Text állományok (*.txt)|*.txt|Excel munkalap (*.xls)|*.xls|"
                   "Excel munkafüzet (*.xlsx)|*.xlsx|Minden állomány (*.*)|*.*");

// The dialog's decoration: a sheet of cells.
QPixmap tablazatKep()
{
    // 72 by 72 pixels, the same size as the Image3 label that shows it.
    QPixmap kep(72, 72);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setPen(QColor(70, 110, 70));
    p.setBrush(Qt::white);
    p.drawRect(8, 6, 56, 60);
    p.fillRect(9, 7, 55, 10, QColor(60, 140, 70));
    // Horizontal rules at y = 17, 25, …, 65, below the green header strip.
    for (int y = 17; y < 66; y += 8)
        p.drawLine(8, y, 64, y);
    // x = 26 and 45 only, since 64 fails x < 64, so the sheet has three columns.
    for (int x = 26; x < 64; x += 19)
        p.drawLine(x, 17, x, 66);
    return kep;
}

// The width comes from parent->width(), so the group box must already have its geometry when this
// is called.
QRadioButton *radio(const char *name, const QString &caption, QWidget *parent, int top, bool checked = false)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(10, top, parent->width() - 20, 20);
    r->setChecked(checked);
    return r;
}

QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent, int top)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(136, top, 480, 19);
    return c;
}

// Switches a grid showing the data set off while the export walks it.
class QuietDataSet {
public:
    // blockSignals returns the earlier state; keeping it lets the destructor restore a block that
    // was already in place rather than always unblocking.
    explicit QuietDataSet(DataSet &ds) : m_ds(ds), m_blocked(ds.blockSignals(true)) {}
    ~QuietDataSet()
    {
        m_ds.blockSignals(m_blocked);
        // A single currentChanged after the walk lets listeners catch up with the final cursor
        // position that they missed while blocked. If signals were blocked before, the restored
        // block swallows it.
        emit m_ds.currentChanged();
    }

private:
    DataSet &m_ds;
    bool m_blocked;
};

// After a complete walk the data set stands past its last row; after a
// stopped one on the row where it stopped.
void placeAfterWalk(DataSet &ds, int stoppedAt)
{
    // The row count is read now, after the walk. With 10 rows, stoppedAt 10 goes to row 9 and then
    // one step past it, while stoppedAt 4 moves to row 4.
    if (stoppedAt < ds.recordCount()) {
        ds.moveTo(stoppedAt);
    } else {
        ds.last();
        ds.next();
    }
}

} // namespace

Tfrm_Hatarolt::Tfrm_Hatarolt(DataSet &ds, const QString &fileName, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Hatarolt"), parent), m_ds(ds)
{
    setWindowTitle(QStringLiteral("Határolt szöveg export"));
    setFixedSize(635, 387);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(0, 370, 635, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setGeometry(0, 0, 121, 370);
    // Every field starts checked. takingPart later matches item text back to a column through
    // fieldIndex, so the item text must stay the field name.
    for (const QString &name : ds.fieldNames()) {
        auto *item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }

    auto *Button4 = addButton(QStringLiteral("Button4"), QStringLiteral("összes"), {132, 12, 75, 25});
    auto *Button5 = addButton(QStringLiteral("Button5"), QStringLiteral("egyik sem"), {132, 44, 75, 25});

    auto *Image3 = new QLabel(this);
    Image3->setObjectName("Image3");
    Image3->setGeometry(140, 80, 72, 72);
    Image3->setPixmap(tablazatKep());

    auto *RadioGroup2 = new QGroupBox(QStringLiteral("Határoló karakter"), this);
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->setGeometry(228, 8, 209, 153);
    // The order of m_delimiters must match the delimiters array in options(): semicolon, tab,
    // comma, pipe.
    m_delimiters[0] = radio("rbPontosvesszo", QStringLiteral("Pontosvessző (;)"), RadioGroup2, 24, true);
    m_delimiters[1] = radio("rbTabulator", QStringLiteral("Tabulátor"), RadioGroup2, 54);
    m_delimiters[2] = radio("rbVesszo", QStringLiteral("Vessző (,)"), RadioGroup2, 84);
    m_delimiters[3] = radio("rbCso", QStringLiteral("Cső (|)"), RadioGroup2, 114);

    auto *RadioGroup1 = new QGroupBox(QStringLiteral("Szövegjelölő"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(444, 8, 177, 153);
    // The order of m_qualifiers must match the qualifiers array in options(): double quote,
    // apostrophe, none.
    m_qualifiers[0] = radio("rbIdezojel", QStringLiteral("Idézőjel (\")"), RadioGroup1, 24);
    m_qualifiers[1] = radio("rbAposztrof", QStringLiteral("Aposztróf (')"), RadioGroup1, 64);
    m_qualifiers[2] = radio("rbSemmi", QStringLiteral("Semmi"), RadioGroup1, 104, true);

    CheckBox1 = checkBox("CheckBox1",
                         QStringLiteral("Többsoros mezőket is kiírja (egy sorba cső karakter választással)"),
                         this, 172);
    CheckBox2 =
        checkBox("CheckBox2", QStringLiteral("Eredeti mezőneveket használja (nem a megjelenített neveket)"),
                 this, 192);
    CheckBox3 = checkBox("CheckBox3", QStringLiteral("Fejléc nem kell (az első sorban)"), this, 212);
    CheckBox4 = checkBox("CheckBox4", QStringLiteral("Export után megnyitás"), this, 232);

    auto *Label1 = new QLabel(QStringLiteral("Filenév"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(136, 260, 200, 16);
    Edit1 = new QLineEdit(fileName, this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(136, 276, 445, 21);
    Label1->setBuddy(Edit1);

    auto *SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setGeometry(584, 272, 33, 33);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setIconSize({24, 24});

    Button3 = addButton(QStringLiteral("Button3"), QStringLiteral("Megállít"), {140, 312, 75, 25});
    // The stop button is enabled only while delimitedExport runs; the spreadsheet path has no way
    // to stop.
    Button3->setEnabled(false);
    auto *Button1 =
        addButton(QStringLiteral("Button1"), QStringLiteral("Export indítás"), {412, 312, 100, 25});
    Button1->setDefault(true);
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Bezár"), {520, 312, 100, 25});

    connect(Button4, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(Qt::Checked);
    });
    connect(Button5, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &Tfrm_Hatarolt::chooseFile));
    // This only clears the flag; the walk callback reads it at the next row and stops there.
    connect(Button3, &QPushButton::clicked, this, [this] { m_running = false; });
    connect(Button1, &QPushButton::clicked, this, guarded(this, &Tfrm_Hatarolt::exportStart));
    // Closing rejects, while the open-after-export path accepts.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    CheckListBox1->setFocus();
}

std::vector<bool> Tfrm_Hatarolt::takingPart() const
{
    // A field takes part when its name is in the list and checked.
    const auto &columns = m_ds.columns();
    // Columns missing from the list stay false, and an item whose text no longer names a field
    // (fieldIndex below 0) is ignored.
    std::vector<bool> part(columns.size(), false);
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem *item = CheckListBox1->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int index = m_ds.fieldIndex(item->text());
        if (index >= 0)
            part[size_t(index)] = true;
    }
    return part;
}

Hatarolt::Options Tfrm_Hatarolt::options() const
{
    static const QChar delimiters[] = {u';', u'\t', u',', u'|'};
    static const char *qualifiers[] = {"\"", "'", ""};
    Hatarolt::Options o;
    // If no radio button is checked, the defaults from Options stay: ';' and an empty qualifier.
    for (int i = 0; i < 4; ++i)
        if (m_delimiters[i]->isChecked())
            o.delimiter = delimiters[i];
    for (int i = 0; i < 3; ++i)
        if (m_qualifiers[i]->isChecked())
            o.qualifier = QLatin1String(qualifiers[i]);
    o.memo = CheckBox1->isChecked();
    o.fieldNames = CheckBox2->isChecked();
    o.noHeader = CheckBox3->isChecked();
    return o;
}

bool Tfrm_Hatarolt::chooseFile()
{
    // "csv" is passed as the default suffix. An empty result means the dialog was cancelled, and
    // Edit1 keeps its old text.
    const QString name = SaveFileName(this, {}, Edit1->text(), SaveFilter, QStringLiteral("csv"));
    if (name.isEmpty())
        return false;
    Edit1->setText(name);
    return true;
}

void Tfrm_Hatarolt::exportStart()
{
    // With an empty file name, a cancelled file dialog ends the export before anything is written.
    if (Edit1->text().isEmpty() && !chooseFile())
        return;
    const QString fileName = Edit1->text();
    // A recognised spreadsheet suffix picks the spreadsheet writer; any other name, such as .csv
    // or .txt, gets delimited text.
    if (const auto format = Spreadsheet::formatOf(fileName))
        spreadsheetExport(fileName, *format);
    else
        delimitedExport(fileName);
    // The dialog closes only when the file is to be opened; otherwise it stays open for another
    // export.
    if (CheckBox4->isChecked()) {
        DokumentumNyit(fileName);
        accept();
    }
}

void Tfrm_Hatarolt::delimitedExport(const QString &fileName)
{
    Button3->setEnabled(true);
    const Hatarolt::Options o = options();
    const std::vector<bool> part = takingPart();
    // This must be set before the walk, because the callback stops as soon as it finds the flag
    // false.
    m_running = true;
    {
        // The inner scope makes QuietDataSet re-enable signals and emit currentChanged after
        // placeAfterWalk has placed the cursor, and before the stop button is disabled.
        QuietDataSet quiet(m_ds);
        const int count = m_ds.recordCount();
        int row = 0; // where the walk stopped; past the end when complete
        try {
            WalkProgress progress(ProgressBar1, count, true);
            Cp1250Lines lines;
            // Added even when empty, so with noHeader the file starts with an empty line.
            lines.add(Hatarolt::headerLine(m_ds, part, o));
            int written = 0;
            std::vector<int> fields;
            for (size_t i = 0; i < part.size(); ++i)
                if (part[i])
                    fields.push_back(int(i));
            bool stopped = false;
            // Called for each row the walk visits. A false return stops the walk, and the row in
            // hand when the stop was noticed is recorded but not written.
            const auto line = [&](const WalkRow &r) {
                progress.at(written++);
                row = r.row();
                stopped = !m_running;
                if (!stopped)
                    Hatarolt::addRecordLine(lines, r, part, o);
                return !stopped;
            };
            m_ds.walk(line, fields);
            // Only a complete walk sets row to count, which sends placeAfterWalk past the last
            // row.
            if (!stopped)
                row = count;
            // Written even after a stop, so the file holds the header and the rows before the
            // stopping row.
            lines.write(fileName);
            // replaced counts the characters the code page could not hold; when it is above zero,
            // the message reports the count.
            const int replaced = lines.replaced();
            ProgressBar1->setValue(0);
            QString message = fileName + QStringLiteral(" file kész.");
            if (replaced > 0)
                message +=
                    QStringLiteral(
                        "\n%1 karakter nem írható a Windows közép-európai kódlapon, helyettük \"?\" áll.")
                        .arg(replaced);
            InfoUzenet(message, this);
        } catch (const VornError &e) {
            ProgressBar1->setValue(0);
            HibaUzenet(QStringLiteral("Hiba: ") + e.message(), this);
        }
        placeAfterWalk(m_ds, row);
    }
    Button3->setEnabled(false);
}

void Tfrm_Hatarolt::spreadsheetExport(const QString &fileName, Spreadsheet::Format format)
{
    const std::vector<bool> part = takingPart();
    std::vector<int> columns;
    QStringList headers;
    for (size_t i = 0; i < part.size(); ++i)
        if (part[i]) {
            columns.push_back(int(i));
            // The spreadsheet header always uses display labels. The memo, field-name and
            // no-header checkboxes and the delimiter options have no effect on this path.
            headers << m_ds.columns()[i].label;
        }
    QuietDataSet quiet(m_ds);
    // All rows are fetched first, so count covers the whole data set and next can index rows 0 to
    // count-1.
    m_ds.fetchAll();
    const int count = m_ds.recordCount();
    WalkProgress steps(ProgressBar1, count, false);
    int row = 0;
    // The writer pulls rows through this: each call fills values in column order from row and
    // advances it, and it returns false once count rows have been handed out.
    const auto next = [&](std::vector<QVariant> &values) {
        if (row >= count)
            return false;
        values.clear();
        for (int c : columns)
            values.push_back(m_ds.valueAt(row, c));
        ++row;
        return true;
    };
    // The writer reports a count of rows written, and WalkProgress takes a zero-based step, so
    // after the first row it gets 1 and calls at(0).
    const auto progress = [&steps](int written) { steps.at(written - 1); };
    try {
        // There is no stop check here, so the cursor always ends past the last row, both on
        // success and on error.
        Spreadsheet::write(fileName, format, headers, next, progress);
    } catch (...) {
        ProgressBar1->setValue(0);
        placeAfterWalk(m_ds, count);
        throw;
    }
    ProgressBar1->setValue(0);
    placeAfterWalk(m_ds, count);
}

void HataroltExport(DataSet &ds, const QString &proposedName, QWidget *owner)
{
    QString name = proposedName;
    if (name.isEmpty()) {
        // If the documents folder is unknown, the proposal is the bare relative name File001.csv.
        const QString documents = DokumentumMappa();
        name =
            documents.isEmpty() ? QStringLiteral("File001.csv") : documents + QStringLiteral("/File001.csv");
    }
    Tfrm_Hatarolt dlg(ds, name, owner);
    // The dialog lives on the stack and exec blocks until it is accepted or rejected.
    dlg.exec();
}
