/*
 * A dialog that imports member rows from a delimited text file or a spreadsheet sheet. openFile
 * loads the file's bytes or its sheet names and guesses the encoding and delimiter. readFile
 * parses the rows and guesses whether the first one is a header. fillMapping then builds one
 * target drop-down per source column from a proposed mapping and the remembered one, and buildPlan
 * wraps a Plan in a PreviewModel. The model only holds a reference to the plan, so the grid, the
 * model and the plan are always torn down in that order. importStart saves the mapping, writes the
 * plan with a stoppable progress callback and reports any skipped rows.
 */
#include "members/Importalas.h"

#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WalkProgress.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace TagImport;

namespace {

// Used both as the dialog's settings section passed to EditDialog and as the ini section that
// holds the remembered mapping.
const QString Section = QStringLiteral("frm_Importalas");
// Background for cells that have a problem and for the action cell of a row with an error; the
// action cell of a repeated row uses DuplicateColour.
const QColor ProblemColour(255, 190, 190);
const QColor DuplicateColour(255, 236, 160);

// Label for each Action, used both for the duplicate drop-down items and for the action column of
// repeated rows; a value outside the three cases gives an empty string.
QString actionText(Action a)
{
    switch (a) {
    case Action::Skip:
        return QStringLiteral("kihagyás");
    case Action::Update:
        return QStringLiteral("frissítés");
    case Action::New:
        return QStringLiteral("felvétel újként");
    }
    return {};
}

// Wraps the text in double quotes and doubles any quote inside it, so a"b becomes "a""b" and a
// value holding ';' stays one field.
QString quotedCsv(const QString &text)
{
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

namespace TagImport {

// The preview: the row's line, what becomes of it, then the mapped fields as
// they would be stored. A cell with a problem is red, with the problem as its
// tip; a repeated row's action is yellow. Field cells take corrections.
class PreviewModel : public QAbstractTableModel {
public:
    // The plan is held by reference and must outlive the model; m_changed runs after every edit so
    // the dialog can rebuild its problem list and counts.
    explicit PreviewModel(Plan &plan, std::function<void()> changed) : m_plan(plan), m_changed(std::move(changed)) {}

    // A flat table: only the invisible root has rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_plan.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // Two fixed columns (line and action) plus one per mapped field; with 3 mapped fields this
        // gives 5 columns.
        return parent.isValid() ? 0 : int(m_plan.mapped().size()) + 2;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        if (section == 0)
            return QStringLiteral("sor");
        if (section == 1)
            return QStringLiteral("teendő");
        // section - 2 indexes mapped(), and that entry indexes targets(), so the header is the
        // label of the field the column maps to.
        return targets()[size_t(m_plan.mapped()[size_t(section - 2)])].label;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view's row index is used directly as the index into the plan's rows.
        const Plan::Row &r = m_plan.rows()[size_t(index.row())];
        const int column = index.column();
        if (column == 0)
            return role == Qt::DisplayRole ? QVariant(r.line) : QVariant();
        if (column == 1) {
            // An error outranks a duplicate: such a row is shown as skipped whatever its action,
            // and it is painted red rather than yellow.
            const bool error = r.hasError();
            if (role == Qt::DisplayRole)
                return error ? QStringLiteral("kimarad (hibás)")
                             : r.isDuplicate() ? actionText(r.action) : QStringLiteral("új tag");
            if (role == Qt::BackgroundRole && (error || r.isDuplicate()))
                return error ? ProblemColour : DuplicateColour;
            if (role == Qt::ToolTipRole && r.isDuplicate())
                return QStringLiteral("Ismétlődő sor: ") + r.duplicateOf;
            return {};
        }
        // c indexes texts, problems and mapped() in parallel.
        const int c = column - 2;
        switch (role) {
        case Qt::DisplayRole:
            // Display shows the plan's rendering of the value, while the editor below is handed
            // the raw text, so an edit starts from what was read.
            return m_plan.display(index.row(), c);
        case Qt::EditRole:
            return r.texts[c];
        case Qt::BackgroundRole:
            return r.problems[c].isEmpty() ? QVariant() : QVariant(ProblemColour);
        case Qt::ToolTipRole:
            return r.problems[c].isEmpty() ? QVariant() : QVariant(r.problems[c]);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Only the field columns take corrections; the line and action columns stay read-only.
        return index.column() >= 2 ? f | Qt::ItemIsEditable : f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() < 2)
            return false;
        // The view column is shifted back by the two fixed columns before it is stored in the
        // plan.
        m_plan.setText(index.row(), index.column() - 2, value.toString());
        // A correction may make or end a duplicate anywhere after it.
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
        // Lets the dialog refresh the problem list and the counts, which the edit may have
        // changed.
        m_changed();
        return true;
    }

    // Repaints only the action column, because changing an action touches no field cell.
    void actionsChanged() { emit dataChanged(index(0, 1), index(rowCount() - 1, 1)); }

private:
    Plan &m_plan;
    std::function<void()> m_changed;
};

} // namespace TagImport

Tfrm_Importalas::Tfrm_Importalas(QWidget *parent) : EditDialog(Section, parent)
{
    setWindowTitle(QStringLiteral("Tagok importálása"));
    setSizeGripEnabled(true);
    resize(980, 640);

    // Row 0 holds the file name across 8 columns; row 1 holds the options, and column 8 takes the
    // spare width.
    auto *top = new QGridLayout;
    m_file = new QLabel(this);
    m_file->setObjectName("lblFajl");
    top->addWidget(m_file, 0, 0, 1, 8);
    // Puts a caption at the given column of row 1 and its buddy in the next one, so the three
    // pairs fill columns 0 to 5 and the check boxes sit at 6 and 7.
    const auto caption = [&](const QString &text, QWidget *buddy, int column) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        top->addWidget(l, 1, column);
        top->addWidget(buddy, 1, column + 1);
    };
    cbHatarolo = new QComboBox(this);
    cbHatarolo->setObjectName("cbHatarolo");
    // Each item carries its delimiter character; readFile reads it back with toChar, and openFile
    // finds the detected delimiter with findData.
    cbHatarolo->addItem(QStringLiteral("pontosvessző (;)"), QChar(u';'));
    cbHatarolo->addItem(QStringLiteral("vessző (,)"), QChar(u','));
    cbHatarolo->addItem(QStringLiteral("tabulátor"), QChar(u'\t'));
    caption(QStringLiteral("&Határoló:"), cbHatarolo, 0);
    cbKodlap = new QComboBox(this);
    cbKodlap->setObjectName("cbKodlap");
    // The data is the Encoding value as an int, so findData and currentData round-trip with
    // TableFile's enum.
    cbKodlap->addItem(QStringLiteral("UTF-8"), int(TableFile::Encoding::Utf8));
    cbKodlap->addItem(QStringLiteral("1250 (közép-európai)"), int(TableFile::Encoding::Cp1250));
    caption(QStringLiteral("&Kódlap:"), cbKodlap, 2);
    cbMunkalap = new QComboBox(this);
    cbMunkalap->setObjectName("cbMunkalap");
    caption(QStringLiteral("&Munkalap:"), cbMunkalap, 4);
    chkFejlec = new QCheckBox(QStringLiteral("Az első sor &fejléc"), this);
    chkFejlec->setObjectName("chkFejlec");
    top->addWidget(chkFejlec, 1, 6);
    chkUjTipus = new QCheckBox(QStringLiteral("Új tagság típusok létrehozása"), this);
    chkUjTipus->setObjectName("chkUjTipus");
    top->addWidget(chkUjTipus, 1, 7);
    top->setColumnStretch(8, 1);

    // One row per source column: its name, its first data value, and a field drop-down that
    // fillMapping places in the third column.
    m_mapping = new QTableWidget(0, 3, this);
    m_mapping->setObjectName("tblHozzarendeles");
    m_mapping->setHorizontalHeaderLabels({QStringLiteral("oszlop"), QStringLiteral("első érték"), QStringLiteral("mező")});
    m_mapping->verticalHeader()->hide();
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mapping->setTabKeyNavigation(false);
    m_mapping->setFocusPolicy(Qt::NoFocus); // Tab walks its drop-downs instead

    m_grid = new QTableView(this);
    m_grid->setObjectName("grdElonezet");
    m_grid->setTabKeyNavigation(false);
    // Row height follows the font, with 6 pixels to spare.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();

    m_problems = new QListView(this);
    m_problems->setObjectName("lstProblemak");
    m_problems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_problems->setUniformItemSizes(true); // one line each; a long list is laid out at once
    // Row i of this list corresponds to entry i of m_problemCells, which is how showProblem finds
    // the grid cell.
    m_problemList = new QStringListModel(this);
    m_problems->setModel(m_problemList);

    auto *split = new QSplitter(Qt::Vertical, this);
    auto *upper = new QSplitter(Qt::Horizontal, split);
    upper->addWidget(m_mapping);
    upper->addWidget(m_grid);
    upper->setStretchFactor(1, 1);
    upper->setSizes({400, 580});
    split->addWidget(upper);
    split->addWidget(m_problems);
    split->setSizes({470, 110});

    auto *dup = new QHBoxLayout;
    m_counts = new QLabel(this);
    m_counts->setObjectName("lblOsszesites");
    dup->addWidget(m_counts, 1);
    cbIsmetlodo = new QComboBox(this);
    cbIsmetlodo->setObjectName("cbIsmetlodo");
    // The item data is the Action as an int, which setAction casts back.
    for (const Action a : {Action::Skip, Action::Update, Action::New})
        cbIsmetlodo->addItem(actionText(a), int(a));
    auto *dupLabel = new QLabel(QStringLiteral("Ismétlődő sorok: "), this);
    dupLabel->setBuddy(cbIsmetlodo);
    dup->addWidget(dupLabel);
    dup->addWidget(cbIsmetlodo);
    btnKijeloltre = new QPushButton(QStringLiteral("a kijelölt sorokra"), this);
    btnKijeloltre->setObjectName("btnKijeloltre");
    btnMindre = new QPushButton(QStringLiteral("mindre"), this);
    btnMindre->setObjectName("btnMindre");
    dup->addWidget(btnKijeloltre);
    dup->addWidget(btnMindre);

    auto *bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setTextVisible(false);
    bottom->addWidget(m_progress, 1);
    btnIndit = new QPushButton(QStringLiteral("Importálás indítása"), this);
    btnIndit->setObjectName("btnIndit");
    btnIndit->setToolTip(QStringLiteral("F5"));
    btnLeallit = new QPushButton(QStringLiteral("Leállítás"), this);
    btnLeallit->setObjectName("btnLeallit");
    btnLeallit->setEnabled(false);
    btnBezar = new QPushButton(QStringLiteral("Bezár"), this);
    btnBezar->setObjectName("btnBezar");
    // None of these becomes the default button when it gets focus, so Enter on a focused button
    // does not also act as a default press.
    for (QPushButton *b : {btnKijeloltre, btnMindre, btnIndit, btnLeallit, btnBezar})
        b->setAutoDefault(false);
    bottom->addWidget(btnIndit);
    bottom->addWidget(btnLeallit);
    bottom->addWidget(btnBezar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(dup);
    layout->addLayout(bottom);

    // fillMapping later threads the per-column drop-downs between chkUjTipus and the grid.
    setTabOrder(cbHatarolo, cbKodlap);
    setTabOrder(cbKodlap, cbMunkalap);
    setTabOrder(cbMunkalap, chkFejlec);
    setTabOrder(chkFejlec, chkUjTipus);
    setTabOrder(chkUjTipus, m_grid);
    setTabOrder(m_grid, m_problems);
    setTabOrder(m_problems, cbIsmetlodo);
    setTabOrder(cbIsmetlodo, btnKijeloltre);
    setTabOrder(btnKijeloltre, btnMindre);
    setTabOrder(btnMindre, btnIndit);
    setTabOrder(btnIndit, btnLeallit);
    setTabOrder(btnLeallit, btnBezar);

    // Changing the delimiter, encoding or sheet re-parses the whole file; toggling the header only
    // rebuilds the mapping, and the new-types box only rebuilds the plan.
    const auto reread = [this](int) { readFile(); };
    connect(cbHatarolo, &QComboBox::activated, this, guarded(this, reread));
    connect(cbKodlap, &QComboBox::activated, this, guarded(this, reread));
    connect(cbMunkalap, &QComboBox::activated, this, guarded(this, reread));
    connect(chkFejlec, &QCheckBox::toggled, this, guarded(this, [this](bool) { fillMapping(); }));
    connect(chkUjTipus, &QCheckBox::toggled, this, guarded(this, [this](bool) { buildPlan(); }));
    connect(btnKijeloltre, &QPushButton::clicked, this, guarded(this, [this] { setAction(true); }));
    connect(btnMindre, &QPushButton::clicked, this, guarded(this, [this] { setAction(false); }));
    connect(btnIndit, &QPushButton::clicked, this, guarded(this, &Tfrm_Importalas::importStart));
    // Only sets the flag; the progress callback in importStart reads it at each row.
    connect(btnLeallit, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(btnBezar, &QPushButton::clicked, this, &QDialog::reject);
    // Both keyboard activation and a mouse click jump to the cell behind the problem.
    connect(m_problems, &QListView::activated, this, guarded(this, &Tfrm_Importalas::showProblem));
    connect(m_problems, &QListView::clicked, this, guarded(this, &Tfrm_Importalas::showProblem));
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, guarded(this, [this] {
                // The check stops a second import from starting while events are processed during
                // a running one.
                if (!m_running)
                    importStart();
            }));
}

Tfrm_Importalas::~Tfrm_Importalas()
{
    // The view lets go of the model before the unique_ptr members that own the model and the plan
    // are destroyed.
    m_grid->setModel(nullptr);
}

void Tfrm_Importalas::openFile(const QString &path)
{
    m_path = path;
    m_file->setText(QDir::toNativeSeparators(path));
    // For text files, the delimiter and encoding can be chosen; for spreadsheets, only the sheet
    // can.
    const bool text = TableFile::kindOf(path) == TableFile::Kind::Text;
    cbHatarolo->setEnabled(text);
    cbKodlap->setEnabled(text);
    cbMunkalap->setEnabled(!text);
    // The sheet list is emptied on every call, so it stays empty for a text file.
    cbMunkalap->clear();
    if (text) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw VornError(QStringLiteral("A(z) %1 állomány nem olvasható: %2")
                                .arg(QDir::toNativeSeparators(path), f.errorString()));
        // The whole file is kept in m_bytes, so a later change of encoding or delimiter re-parses
        // it without reading the disk again.
        m_bytes = f.readAll();
        const auto encoding = TableFile::detectEncoding(m_bytes);
        cbKodlap->setCurrentIndex(cbKodlap->findData(int(encoding)));
        // The first 64 KiB tell the delimiter; the whole text is decoded once, when read.
        const QString start = TableFile::decode(m_bytes.left(64 * 1024), encoding);
        cbHatarolo->setCurrentIndex(cbHatarolo->findData(TableFile::detectDelimiter(start)));
    } else {
        cbMunkalap->addItems(TableFile::sheetNames(path));
    }
    readFile();
}

void Tfrm_Importalas::readFile()
{
    // Text is decoded again from the kept bytes with the chosen encoding; a spreadsheet is read
    // again from its path for the chosen sheet.
    if (TableFile::kindOf(m_path) == TableFile::Kind::Text) {
        const auto encoding = TableFile::Encoding(cbKodlap->currentData().toInt());
        m_rows = TableFile::parseDelimited(TableFile::decode(m_bytes, encoding), cbHatarolo->currentData().toChar());
    } else {
        // An empty sheet list gives index -1, which is clamped to the first sheet.
        m_rows = TableFile::readSheet(m_path, std::max(0, cbMunkalap->currentIndex()));
    }
    // Blocks toggled so that setting the box here does not run fillMapping twice; it is called
    // once, below.
    const QSignalBlocker quiet(chkFejlec);
    chkFejlec->setChecked(!m_rows.empty() && looksLikeHeader(m_rows.front()));
    fillMapping();
}

QString Tfrm_Importalas::columnKey(int column) const
{
    // The header cell goes through plain() before it is used as the key; without a header, or with
    // a blank header cell, the key is the 1-based place, for example "#3" for column 2.
    const QString header = chkFejlec->isChecked() && !m_rows.empty() ? plain(m_rows.front().value(column)) : QString();
    return header.isEmpty() ? QStringLiteral("#%1").arg(column + 1) : header;
}

void Tfrm_Importalas::fillMapping()
{
    // The widest row sets the column count, so short rows still get every column; value() gives an
    // empty string for a missing cell.
    qsizetype columns = 0;
    for (const QStringList &r : m_rows)
        columns = std::max(columns, r.size());
    const bool header = chkFejlec->isChecked() && !m_rows.empty();
    // The proposal comes only from a header row; it is padded with -1 (left out) to the column
    // count, and remembered choices then override it.
    std::vector<int> proposed = header ? proposeMapping(m_rows.front()) : std::vector<int>();
    proposed.resize(size_t(columns), -1);
    applyRemembered(proposed);

    m_mapping->setRowCount(int(columns));
    // Index of the first data row, whose cells are shown as samples.
    const size_t first = header ? 1 : 0;
    QWidget *before = chkUjTipus;
    for (int c = 0; c < int(columns); ++c) {
        const QString name = header ? m_rows.front().value(c) : QString();
        m_mapping->setItem(c, 0, new QTableWidgetItem(name.isEmpty() ? QStringLiteral("%1. oszlop").arg(c + 1) : name));
        m_mapping->setItem(c, 1, new QTableWidgetItem(first < m_rows.size() ? m_rows[first].value(c) : QString()));
        auto *combo = new QComboBox(m_mapping);
        combo->setObjectName(QStringLiteral("cbMezo%1").arg(c + 1));
        // Item data is -1 for left out, otherwise the index into targets(), which is the form
        // mapping() hands to Plan.
        combo->addItem(QStringLiteral("(kimarad)"), -1);
        for (int t = 0; t < int(targets().size()); ++t)
            combo->addItem(targets()[size_t(t)].label, t);
        combo->setCurrentIndex(combo->findData(proposed[size_t(c)]));
        connect(combo, &QComboBox::activated, this, guarded(this, [this](int) { buildPlan(); }));
        m_mapping->setCellWidget(c, 2, combo);
        // Each drop-down is chained after the previous one, so Tab walks the mapping between the
        // options and the grid.
        setTabOrder(before, combo);
        before = combo;
    }
    setTabOrder(before, m_grid);
    m_mapping->resizeColumnsToContents();
    // With no columns there is no drop-down to measure.
    if (columns > 0)
        m_mapping->setColumnWidth(2, m_mapping->cellWidget(0, 2)->sizeHint().width());
    // Any new mapping means a new plan and preview.
    buildPlan();
}

std::vector<int> Tfrm_Importalas::mapping() const
{
    // Entry c is the target index chosen for source column c, or -1.
    std::vector<int> m;
    for (int c = 0; c < m_mapping->rowCount(); ++c)
        m.push_back(static_cast<QComboBox *>(m_mapping->cellWidget(c, 2))->currentData().toInt());
    return m;
}

// The mapping last used, by column header (letters only) or by place.
void Tfrm_Importalas::applyRemembered(std::vector<int> &mapping) const
{
    // The setting is stored as key=field pairs joined by '|', with '-' for a column left out.
    const IniFile ini(folders().settingsFile);
    const QStringList pairs = ini.value(Section, QStringLiteral("Hozzarendeles")).split(u'|', Qt::SkipEmptyParts);
    QHash<QString, QString> remembered;
    for (const QString &p : pairs)
        remembered.insert(p.section(u'=', 0, 0), p.section(u'=', 1));
    for (size_t c = 0; c < mapping.size(); ++c) {
        const auto it = remembered.constFind(columnKey(int(c)));
        if (it == remembered.constEnd())
            continue;
        // A remembered key overrides the proposal: the column is set to the target whose field
        // matches, or left at -1 if none does.
        mapping[c] = -1;
        for (int t = 0; t < int(targets().size()); ++t)
            if (targets()[size_t(t)].field == *it)
                mapping[c] = t;
    }
}

// The stored value is overwritten with only the current file's columns, keyed the same way
// applyRemembered looks them up.
void Tfrm_Importalas::rememberMapping() const
{
    QStringList pairs;
    const std::vector<int> m = mapping();
    for (size_t c = 0; c < m.size(); ++c)
        pairs << columnKey(int(c)) + u'=' + (m[c] < 0 ? QStringLiteral("-") : targets()[size_t(m[c])].field);
    IniFile ini(folders().settingsFile);
    ini.setValue(Section, QStringLiteral("Hozzarendeles"), pairs.join(u'|'));
    ini.save();
}

void Tfrm_Importalas::buildPlan()
{
    // The view is detached and the model dropped before the plan, because the model refers to the
    // plan.
    m_grid->setModel(nullptr);
    m_model.reset();
    m_plan.reset();
    try {
        m_plan = std::make_unique<Plan>(m_rows, chkFejlec->isChecked(), mapping(), chkUjTipus->isChecked());
    } catch (const VornError &e) {
        m_problemList->setStringList({e.message()});
        m_problemCells.clear();
        m_counts->setText(QString());
        btnIndit->setEnabled(false);
        return;
    }
    // Edits in the preview call back into planChanged.
    m_model = std::make_unique<PreviewModel>(*m_plan, [this] { planChanged(); });
    m_grid->setModel(m_model.get());
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 110);
    for (int c = 2; c < m_model->columnCount(); ++c)
        m_grid->setColumnWidth(c, 110);
    btnIndit->setEnabled(true);
    // planChanged dereferences m_plan, so it is only called once a plan exists.
    planChanged();
}

void Tfrm_Importalas::planChanged()
{
    QStringList lines;
    m_problemCells.clear();
    // Lines and m_problemCells are appended in the same order, one pair per problem cell and one
    // per non-error duplicate, so list row i points at cell i.
    for (int i = 0; i < m_plan->rowCount(); ++i) {
        const Plan::Row &r = m_plan->rows()[size_t(i)];
        for (int c = 0; c < r.problems.size(); ++c)
            if (!r.problems[c].isEmpty()) {
                lines << QStringLiteral("%1. sor, %2: %3")
                             .arg(r.line)
                             .arg(targets()[size_t(m_plan->mapped()[size_t(c)])].label, r.problems[c]);
                // Field column c appears at grid column c + 2.
                m_problemCells.emplace_back(i, c + 2);
            }
        if (!r.hasError() && r.isDuplicate()) {
            lines << QStringLiteral("%1. sor: ismétlődő sor (%2)").arg(r.line).arg(r.duplicateOf);
            // A duplicate points at the action column, where its choice is made.
            m_problemCells.emplace_back(i, 1);
        }
    }
    m_problemList->setStringList(lines);
    m_counts->setText(QStringLiteral("%1 sor, ebből %2 hibás (kimarad), %3 ismétlődő")
                          .arg(m_plan->rowCount())
                          .arg(m_plan->errorCount())
                          .arg(m_plan->duplicateCount()));
}

void Tfrm_Importalas::showProblem(const QModelIndex &index)
{
    // Guards against a list row with no matching cell, such as the message shown when the plan
    // could not be built.
    if (!index.isValid() || size_t(index.row()) >= m_problemCells.size())
        return;
    const auto [row, column] = m_problemCells[size_t(index.row())];
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_model->index(row, column));
}

// With selectedOnly, only the repeated rows among the selected cells are changed; otherwise every
// duplicate gets the chosen action.
void Tfrm_Importalas::setAction(bool selectedOnly)
{
    if (!m_plan)
        return;
    const Action a = Action(cbIsmetlodo->currentData().toInt());
    if (selectedOnly) {
        // selectedIndexes lists cells, so a row with several selected cells is set once for each
        // of them.
        for (const QModelIndex &i : m_grid->selectionModel()->selectedIndexes())
            if (m_plan->rows()[size_t(i.row())].isDuplicate())
                m_plan->setAction(i.row(), a);
    } else {
        m_plan->setActionForDuplicates(a);
    }
    // Only the action column is repainted; the problem list and counts are not rebuilt.
    m_model->actionsChanged();
}

void Tfrm_Importalas::importStart()
{
    if (!m_plan)
        return;
    // The mapping is saved before writing, so it is kept even if the import fails or is stopped.
    rememberMapping();
    // While it runs only the stop button works; waiting events are handled at
    // each step of the progress bar.
    m_running = true;
    m_stop = false;
    // Every direct child except the stop button and the progress bar is disabled; restore
    // re-enables all of them on each exit path.
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : controls)
        if (w != btnLeallit && w != m_progress)
            w->setEnabled(false);
    btnLeallit->setEnabled(true);
    const auto restore = [&] {
        for (QWidget *w : controls)
            w->setEnabled(true);
        btnLeallit->setEnabled(false);
        m_progress->setValue(0);
        m_running = false;
    };
    Result result;
    try {
        // The maximum is at least 1, so an empty plan still gives a valid range.
        m_progress->setMaximum(std::max(1, m_plan->rowCount()));
        WalkProgress progress(m_progress, m_plan->rowCount(), true);
        // The callback reports progress for each row and returns false once the stop button has
        // set m_stop.
        result = m_plan->write([&](int row) {
            progress.at(row);
            return !m_stop;
        });
    } catch (const Stopped &e) {
        restore();
        InfoUzenet(e.message(), this);
        return;
    } catch (const VornError &e) {
        restore();
        HibaUzenet(QStringLiteral("Az importálás nem sikerült; egyetlen tag sem került tárolásra.\n") + e.message(),
                   this);
        return;
    }
    restore();
    // A successful import is reported and then accepted, so TagImportalas returns true.
    report(result);
    accept();
}

// The closing information, with the rows left out and why; the list can be
// saved as delimited text.
void Tfrm_Importalas::report(const Result &result)
{
    const QString text = QStringLiteral("Importálás kész: %1 új tag, %2 frissítve, %3 kihagyva.")
                             .arg(result.added)
                             .arg(result.updated)
                             .arg(result.skipped.size());
    // With nothing skipped, a plain message is enough; otherwise a modal box lists the skipped
    // rows and offers to save them.
    if (result.skipped.isEmpty()) {
        InfoUzenet(text, this);
        return;
    }
    QDialog box(this);
    box.setObjectName("frm_ImportJelentes");
    box.setWindowTitle(QStringLiteral("Üzenet"));
    box.resize(620, 360);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(text + QStringLiteral("\nKihagyott sorok:"), &box));
    auto *list = new QPlainTextEdit(&box);
    list->setObjectName("memKihagyott");
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const Skipped &s : result.skipped)
        lines << QStringLiteral("%1. sor, %2: %3")
                     .arg(s.line)
                     .arg(s.name.isEmpty() ? QStringLiteral("(név nélkül)") : s.name, s.reason);
    list->setPlainText(lines.join(u'\n'));
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(&box);
    auto *save = buttons->addButton(QStringLiteral("Mentés CSV-be..."), QDialogButtonBox::ActionRole);
    save->setObjectName("btnMentes");
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    // The lambda captures box and result by reference; both live until box.exec() returns at the
    // end of this function.
    connect(save, &QPushButton::clicked, &box, guarded(&box, [&box, &result] {
                const QString name =
                    SaveFileName(&box, QStringLiteral("Kihagyott sorok mentése"),
                                 DokumentumMappa() + QStringLiteral("/kihagyott-sorok.csv"),
                                 QStringLiteral("CSV állományok (*.csv)|*.csv|Minden állomány (*.*)|*.*"),
                                 QStringLiteral("csv"));
                if (name.isEmpty())
                    return;
                // The header row comes first; then each skipped row gives its bare line number and
                // its quoted name and reason, separated by ';'.
                Cp1250Lines out;
                out.add(QStringLiteral("sor;név;ok"));
                for (const Skipped &s : result.skipped)
                    out.add(QString::number(s.line) + u';' + quotedCsv(s.name) + u';' + quotedCsv(s.reason));
                out.write(name);
                InfoUzenet(QStringLiteral("%1 file kész.").arg(name), &box);
            }));
    ok->setFocus();
    box.exec();
}

// While an import runs, Escape and the close button do nothing.
void Tfrm_Importalas::reject()
{
    if (!m_running)
        EditDialog::reject();
}

void Tfrm_Importalas::closeEvent(QCloseEvent *e)
{
    // A close from the title bar is also refused while the import runs.
    if (m_running) {
        e->ignore();
        return;
    }
    EditDialog::closeEvent(e);
}

// Returns false if no file is chosen or the dialog is not accepted; an unreadable file throws from
// openFile before the dialog opens.
bool TagImportalas(QWidget *owner)
{
    const QString path = OpenFileName(owner, QStringLiteral("Importálandó fájl"), DokumentumMappa(),
                                      QStringLiteral("Tagok listája (*.csv;*.txt;*.xlsx;*.xls)|*.csv;*.txt;*.xlsx;*.xls|"
                                                     "Határolt szöveg (*.csv;*.txt)|*.csv;*.txt|"
                                                     "Excel munkafüzet (*.xlsx)|*.xlsx|Excel munkalap (*.xls)|*.xls|"
                                                     "Minden állomány (*.*)|*.*"),
                                      QStringLiteral("csv"));
    if (path.isEmpty())
        return false;
    Tfrm_Importalas w(owner);
    w.openFile(path);
    return w.exec() == QDialog::Accepted;
}
