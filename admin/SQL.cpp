/*
 * Runs free SQL typed into a syntax-coloured editor. F5 sends the selection, or the whole text
 * when nothing is selected. A text starting with SELECT runs as a single query whose rows fill the
 * result page and can be handed to the export callback; anything else runs as a script, one
 * statement at a time, with a progress bar. A transaction left open by a script is committed or
 * rolled back as the user answers, both right after the run and again before the window may close.
 * Scripts are opened from and saved to .sql files, by default in the program's SQL folder.
 */
#include "admin/SQL.h"
#include "platform/db/History.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/io/TextFile.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MenuStyle.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlace.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// This is the question asked by tranzakcioLezar; Igen means commit.
const QString NyitottTranzakcio =
    QStringLiteral("A szkript nyitott tranzakciót hagyott. Véglegesíti a módosításokat?");

void sqlHiba(const QString &message, QWidget *owner)
{
    // The database message goes on its own line below the prefix.
    HibaUzenet(QStringLiteral("SQL hiba:") + "\r\n" + message, owner);
}

QString sqlMappa()
{
    // The open and save dialogs start in this folder.
    return ProgramMappa() + QStringLiteral("/SQL");
}

QFont courier()
{
    // 13 pixels on a 96 dpi screen; the editor takes sizes in points only.
    QFont f(QStringLiteral("Courier New"));
    // 13 pixels at 72/96 gives 9.75 points.
    f.setPointSizeF(13 * 72.0 / 96);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// The SQL colours: comments green, numbers blue, strings red, the rest black.
QsciLexerSQL *sqlLexer(QObject *parent)
{
    auto *lexer = new QsciLexerSQL(parent);
    lexer->setDefaultFont(courier());
    // A setFont with no style sets every style, so all of the SQL shares the one monospaced face.
    lexer->setFont(courier());
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                      QsciLexerSQL::CommentLineHash, QsciLexerSQL::PlusComment})
        lexer->setColor(Qt::darkGreen, style);
    lexer->setColor(Qt::blue, QsciLexerSQL::Number);
    for (int style : {QsciLexerSQL::DoubleQuotedString, QsciLexerSQL::SingleQuotedString})
        lexer->setColor(Qt::red, style);
    return lexer;
}

} // namespace

// m_result is owned by the dialog; m_export receives it only when the user chooses Export.
Tfrm_SQL::Tfrm_SQL(std::function<void(DataSet &)> exportRows, QWidget *parent)
    : QDialog(parent), m_export(std::move(exportRows)), m_result(new DataSet(this))
{
    setObjectName("frm_SQL");
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(672, 549);

    // The actions are added to the dialog itself, so their shortcuts work anywhere in the window
    // while it is active.
    const auto parancs = [this](const char *name, const QString &caption, const QString &hint,
                                const QKeySequence &key, QStyle::StandardPixmap icon) {
        auto *a = new QAction(style()->standardIcon(icon), caption, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setShortcut(key);
        addAction(a);
        return a;
    };
    auto *aUj = parancs("aUj", QStringLiteral("Új SQL file"), QStringLiteral("Új SQL"),
                        QKeySequence(Qt::CTRL | Qt::Key_N), QStyle::SP_FileIcon);
    auto *aMegnyit = parancs("aMegnyit", QStringLiteral("Megnyit"), QStringLiteral("SQL megnyitása"),
                             QKeySequence(Qt::CTRL | Qt::Key_O), QStyle::SP_DialogOpenButton);
    auto *aMent = parancs("aMent", QStringLiteral("Mentés"), QStringLiteral("SQL mentése"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), QStyle::SP_DialogSaveButton);
    m_aExport = parancs("aExport", QStringLiteral("Export"), QStringLiteral("Export"),
                        QKeySequence(Qt::CTRL | Qt::Key_E), QStyle::SP_ArrowRight);
    auto *aFuttat = parancs("aFuttat", QStringLiteral("Futtat"), QStringLiteral("SQL lekérdezés"),
                            QKeySequence(Qt::Key_F5), QStyle::SP_MediaPlay);
    auto *aBezar = parancs("aBezar", QStringLiteral("Bezár"), QStringLiteral("Bezár"), {},
                           QStyle::SP_DialogCloseButton);
    // Export is enabled only while a query's result is open; eredmenyZar turns it off again.
    m_aExport->setEnabled(false);
    connect(aUj, &QAction::triggered, this, [this] { SynEdit1->clear(); });
    connect(aMegnyit, &QAction::triggered, this, guarded(this, &Tfrm_SQL::Megnyit));
    connect(aMent, &QAction::triggered, this, guarded(this, &Tfrm_SQL::Mentes));
    connect(m_aExport, &QAction::triggered, this, guarded(this, [this] { m_export(*m_result); }));
    connect(aFuttat, &QAction::triggered, this, guarded(this, &Tfrm_SQL::Futtat));
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    auto *menu = new QMenuBar(this);
    menu->setObjectName("MainMenu1");
    QMenu *fajl = menu->addMenu(QStringLiteral("Fájl"));
    fajl->addActions({aUj, aMegnyit, aMent});
    fajl->addSeparator();
    fajl->addAction(m_aExport);
    fajl->addSeparator();
    fajl->addAction(aBezar);
    menu->addMenu(QStringLiteral("SQL"))->addAction(aFuttat);

    auto *eszkozok = new QToolBar(this);
    eszkozok->setObjectName("ToolBar1");
    eszkozok->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    eszkozok->addActions({aUj, aMegnyit, aMent});
    eszkozok->addSeparator();
    eszkozok->addAction(m_aExport);
    eszkozok->addSeparator();
    eszkozok->addAction(aFuttat);
    eszkozok->addSeparator();
    eszkozok->addAction(aBezar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The editor is created without a parent; addTab gives it the tab widget as its parent.
    SynEdit1 = new QsciScintilla;
    SynEdit1->setObjectName("SynEdit1");
    SynEdit1->setUtf8(true);
    SynEdit1->setLexer(sqlLexer(SynEdit1));
    SynEdit1->setMarginType(0, QsciScintilla::NumberMargin);
    SynEdit1->setMarginLineNumbers(0, true);
    SynEdit1->setMarginsFont(courier());
    SynEdit1->setMarginWidth(0, QStringLiteral("0000")); // three digits and a little room
    SynEdit1->setCaretLineVisible(true);
    SynEdit1->setCaretLineBackgroundColor(QColor(225, 240, 255));
    SynEdit1->setSelectionBackgroundColor(Qt::gray);
    // Enter inserts CRLF. betolt and ment both normalise line ends to a bare newline.
    SynEdit1->setEolMode(QsciScintilla::EolWindows);
    SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *szerkesztoMenu = new QMenu(SynEdit1);
    szerkesztoMenu->setObjectName("PopupMenu1");
    szerkesztoMenu->addAction(aFuttat);
    szerkesztoMenu->addSeparator();
    szerkesztoMenu->addActions({aUj, aMegnyit, aMent});
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this, szerkesztoMenu](const QPoint &p) { szerkesztoMenu->popup(SynEdit1->mapToGlobal(p)); });
    PageControl1->addTab(SynEdit1, QStringLiteral("SQL"));

    DBGrid1 = new GridView;
    DBGrid1->setObjectName("DBGrid1");
    // The model shows whatever m_result holds; lekerdezes sets its columns after each open.
    m_model = new GridModel(m_result, this);
    DBGrid1->setGridModel(m_model);
    // Clicks on the header do nothing on the result grid.
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    PageControl1->addTab(DBGrid1, QStringLiteral("Eredmény"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setFixedHeight(17);
    ProgressBar1->setTextVisible(false);
    // The bar is shown only while a script runs, and after a failed one.
    ProgressBar1->hide();

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setMenuBar(menu);
    box->addWidget(eszkozok);
    box->addWidget(PageControl1, 1);
    box->addWidget(ProgressBar1);
}

void Tfrm_SQL::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The placement and fonts are applied once, at the first show only.
    if (m_shown)
        return;
    m_shown = true;
    // The values start from the current geometry and are passed by reference for AblakMeretBetolt
    // to replace.
    int left = geometry().x(), top = geometry().y(), w = width(), h = height();
    AblakMeretBetolt(objectName(), left, top, w, h);
    placeWindow(this, QRect(left, top, w, h));
    MenuRajzolBeallit(this);
    applyProgramFontSize(DBGrid1);
    SynEdit1->setFocus();
}

// The window never closes on the connection inside a transaction: the other
// windows could not save, other workstations would wait for its lock, and the
// close of the program would drop the changes unasked.
void Tfrm_SQL::done(int result)
{
    // The loop asks again after each failed commit, so the window closes only once the transaction
    // is committed or rolled back. When runGuarded returns false, the window stays open.
    const bool lezarva = runGuarded(this, [this] {
        while (!tranzakcioLezar()) {
        }
    });
    if (!lezarva)
        return;
    // The geometry is saved and the result closed only when the close really goes ahead.
    AblakMeretMent(objectName(), geometry().x(), geometry().y(), width(), height());
    eredmenyZar();
    QDialog::done(result);
}

// "Bezár" has no shortcut: Esc would throw away the script.
void Tfrm_SQL::keyPressEvent(QKeyEvent *e)
{
    // Esc with no modifier is swallowed; with any modifier it reaches QDialog as usual.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Ends a transaction the script left open as the user answers: Igen commits,
// Nem rolls back. False when the commit failed (another workstation held the
// file too long); the transaction is then still open and the failure shown.
bool Tfrm_SQL::tranzakcioLezar()
{
    // With no open transaction there is nothing to ask.
    if (!Db::inTransaction())
        return true;
    // Any answer other than yes rolls back.
    if (!KerdesUzenet(NyitottTranzakcio, QStringLiteral("Megerősítés"), this)) {
        Db::exec(QStringLiteral("ROLLBACK"));
        return true;
    }
    try {
        Db::exec(QStringLiteral("COMMIT"));
    } catch (const DbError &e) {
        sqlHiba(e.message(), this);
        return false;
    }
    return true;
}

// The selection as the editor holds it now: the editor's own flag of a
// selection lags behind typing over a selection.
QString Tfrm_SQL::kijeloles() const
{
    // The first call, with a null buffer, returns the needed length. The second call fills the
    // buffer, and the extra zeroed byte keeps the text terminated.
    const long size =
        SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELTEXT, 0UL, static_cast<void *>(nullptr));
    QByteArray utf8(size + 1, '\0');
    SynEdit1->SendScintilla(QsciScintilla::SCI_GETSELTEXT, 0UL, static_cast<void *>(utf8.data()));
    return QString::fromUtf8(utf8.constData());
}

void Tfrm_SQL::eredmenyZar()
{
    m_result->close();
    m_aExport->setEnabled(false);
}

void Tfrm_SQL::Futtat()
{
    // The old result is closed first, so Export never offers stale rows even when the run fails.
    eredmenyZar();
    const QString selected = kijeloles();
    const QString text = selected.isEmpty() ? SynEdit1->text() : selected;
    // Leading spaces are trimmed and the case is ignored: "  select 1" goes to lekerdezes. Text
    // that starts with WITH, or with a comment before the SELECT, runs as a script.
    if (text.trimmed().left(6).toUpper() == QLatin1String("SELECT"))
        lekerdezes(text);
    else
        szkript(text.trimmed());
}

void Tfrm_SQL::lekerdezes(const QString &sql)
{
    // The result shows one statement's rows; the rest of the text would be
    // dropped unseen.
    if (Db::statements(sql).size() > 1) {
        sqlHiba(
            QStringLiteral("Egy lekérdezés csak egy utasítás lehet; a többi utasítást szkriptként futtassa."),
            this);
        return;
    }
    try {
        // When setQuery or open fails, the result stays closed and Export stays disabled.
        m_result->setQuery(sql);
        m_result->open();
    } catch (const DbError &e) {
        sqlHiba(e.message(), this);
        return;
    }
    std::vector<GridColumn> columns;
    for (const DataSet::Column &c : m_result->columns())
        columns.push_back({c.name, c.label, 64});
    m_model->setColumns(std::move(columns));
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, 64);
    // The view switches to the result page.
    PageControl1->setCurrentIndex(1);
    m_aExport->setEnabled(true);
}

void Tfrm_SQL::szkript(const QString &text)
{
    const QStringList parancsok = Db::statements(text);
    // For example, five statements give a range of 0 to 5, and each success advances the bar by
    // one.
    ProgressBar1->setRange(0, int(parancsok.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    bool kesz = true;
    for (const QString &parancs : parancsok) {
        // This keeps the window repainting between statements.
        QApplication::processEvents();
        try {
            Db::exec(parancs);
        } catch (const DbError &e) {
            sqlHiba(e.message(), this);
            kesz = false;
            // The run stops at the first failing statement; those before it have already run. The
            // bar stays visible to show how far the run got.
            break;
        }
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    // The history names what ran, in the script's own transaction when it left one open.
    if (ProgressBar1->value() > 0)
        History::writeScript(text);
    if (kesz) {
        InfoUzenet(QStringLiteral("SQL futtatás kész."), this);
        ProgressBar1->hide();
    }
    // The open transaction is asked about after a failed run too.
    tranzakcioLezar();
}

void Tfrm_SQL::Megnyit()
{
    const QString file = OpenFileName(this, QStringLiteral("SQL megnyitás"), sqlMappa(),
                                      QStringLiteral("SQL állományok (*.sql)|*.sql"), QStringLiteral("sql"));
    if (file.isEmpty())
        return;
    // m_fileName changes only after betolt returns, so an unreadable file keeps the old name.
    betolt(file);
    m_fileName = file;
}

void Tfrm_SQL::Mentes()
{
    // The save dialog starts at the last opened or saved file, otherwise at the SQL folder.
    const QString start = m_fileName.isEmpty() ? sqlMappa() : m_fileName;
    const QString file = SaveFileName(this, QStringLiteral("SQL mentése"), start,
                                      QStringLiteral("SQL file-ok (*.sql)|*.sql"), QStringLiteral("sql"));
    if (file.isEmpty())
        return;
    ment(file);
    m_fileName = file;
}

// Scripts are kept in code page 1250; one saved by another editor in UTF-8
// is read as such, so that nothing comes in garbled.
void Tfrm_SQL::betolt(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw VornError(QStringLiteral("A(z) %1 nem olvasható: %2").arg(file, f.errorString()));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A stateless decoder reports an error for any invalid UTF-8 in the whole file; only then are
    // the bytes read as CP1250. Pure ASCII decodes the same either way.
    if (utf8.hasError())
        text = Kodlap::fromCp1250(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SynEdit1->setText(text);
}

void Tfrm_SQL::ment(const QString &file)
{
    QString text = SynEdit1->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split('\n');
    // For example, "a\nb\n" splits into "a", "b" and "", and the empty last item is dropped. A
    // lone empty text stays one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // the last line's end is written with it
    int replaced = 0;
    // replaced counts the characters that CP1250 cannot hold.
    writeCp1250Lines(file, lines, &replaced);
    if (replaced > 0)
        FigyelmeztetoUzenet(QStringLiteral("%1 karakter nem írható a fájl kódlapján; helyükre \"?\" került.")
                                .arg(replaced),
                            this);
}

void SzabadLekerdezes(std::function<void(DataSet &)> exportRows, QWidget *owner)
{
    // The window is modal and lives on the stack, so the export callback is used only while exec
    // runs.
    Tfrm_SQL w(std::move(exportRows), owner);
    w.exec();
}
