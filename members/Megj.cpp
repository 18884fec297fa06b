/*
 * Shows and edits the documents attached to one member in a list window over the megj table,
 * filtered by the member's key. Each row holds a short name, a date and a file path. New rows get
 * the member's key and today's date in initNewRow. Editing goes through Tfrm_Megj_Szerkeszt, whose
 * bound edits work on the same DataSet's current row. CsatoltMutat opens the table, runs the
 * window modally and closes the table afterwards.
 */
#include "members/Megj.h"

#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

Tfrm_Megj::Tfrm_Megj(int ugyfel, const QString &nev, QWidget *parent)
    : ListWindow(parent), m_megj(new DataSet(this)), m_ugyfel(ugyfel), m_nev(nev)
{
    setObjectName("frm_Megj");
    setWindowTitle(QStringLiteral("Csatolt dokumentumok"));
    resize(421, 416);
    setWindowName("frm_Megj");
    setEditCaptions(QStringLiteral("Új"), QStringLiteral("Szerkeszt"), QStringLiteral("Töröl"));
    aUj()->setToolTip(QStringLiteral("Új dokumentum"));
    // Ctrl+O opens the current row's file; the action joins the window's other commands.
    auto *aMegnyit = new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Megnyit"), this);
    aMegnyit->setObjectName("aMegnyit");
    aMegnyit->setToolTip(aMegnyit->text());
    aMegnyit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(aMegnyit, &QAction::triggered, this, guarded(this, &Tfrm_Megj::Megnyit));
    addCommands({aMegnyit});

    // "  Egyesületi tag  " and the member's name in bold, in the highlight colour.
    auto *sav = new QWidget(this);
    sav->setObjectName("pnlTag");
    sav->setFixedHeight(17);
    sav->setAutoFillBackground(true);
    QPalette p = sav->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    sav->setPalette(p);
    auto *sor = new QHBoxLayout(sav);
    sor->setContentsMargins(0, 0, 0, 0);
    sor->setSpacing(0);
    auto *felirat = new QLabel(QStringLiteral("  Egyesületi tag  "), sav);
    auto *nevLabel = new QLabel(nev, sav);
    nevLabel->setObjectName("lblNev");
    QFont bold = nevLabel->font();
    bold.setBold(true);
    nevLabel->setFont(bold);
    sor->addWidget(felirat);
    sor->addWidget(nevLabel, 1);
    addStrip(sav);

    m_megj->setTable("megj", "ugyfel;doknev");
    // The key is an int, so the filter is a plain numeric literal; a null key passed to
    // CsatoltMutat gives ugyfel=0.
    m_megj->setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
    setDataSet(m_megj, {{"doknev_rovid", QStringLiteral("rövid név"), 298}, {"datum", QStringLiteral("dátum"), 81}});
    setColumnShares({0.67, 0.33}, 44);
    setStatusText(StatusText::CountSlashPos);
    setStatusPanels({100, 50});
    setPosting(Posting::ByList);
    setDeleteQuestion(QStringLiteral("Valóban töröljem a bejegyzést?"));
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr); // a double-click does nothing here
}

void Tfrm_Megj::initNewRow()
{
    // The key ties the new row to this member, the one the list's filter selects.
    m_megj->setValue("ugyfel", m_ugyfel);
    m_megj->setValue("datum", QDate::currentDate());
}

bool Tfrm_Megj::execEditDialog()
{
    // The dialog works on m_megj's current row directly and yields true only when the user pressed
    // OK.
    Tfrm_Megj_Szerkeszt dlg(m_megj, m_nev, this);
    return dlg.exec() == QDialog::Accepted;
}

void Tfrm_Megj::deleteRow()
{
    // Rows without a path are left alone.
    if (!m_megj->isEmpty() && !m_megj->value("doknev").isNull())
        ListWindow::deleteRow();
}

void Tfrm_Megj::Megnyit()
{
    // With no rows there is no path to open, so nothing happens.
    if (!m_megj->isEmpty())
        DokumentumNyit(m_megj->value("doknev").toString());
}

Tfrm_Megj_Szerkeszt::Tfrm_Megj_Szerkeszt(DataSet *megj, const QString &nev, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Megj_Szerkeszt"), parent), m_megj(megj)
{
    setWindowTitle(QStringLiteral("Csatolt dokumentum"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(412, 177);
    setFont(QFont(QStringLiteral("Tahoma")));

    // The member's name is set as plain text, not bound to a field. It is read-only, out of the
    // focus chain, frameless and painted in the window colour, so it reads as a heading.
    auto *DBEdit1 = addControl<QLineEdit>("DBEdit1", {}, {6, 8, 401, 24});
    DBEdit1->setText(nev);
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    DBEdit1->setFrame(false);
    QFont nagy(QStringLiteral("Arial"));
    nagy.setPixelSize(15);
    nagy.setBold(true);
    DBEdit1->setFont(nagy);
    QPalette p = DBEdit1->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    DBEdit1->setPalette(p);

    auto *DBEdit3 = addBound<BoundLineEdit>("DBEdit3", QStringLiteral("leírás"), {12, 56, 385, 21}, megj,
                                            "doknev_rovid");
    auto *DBEdit2 = addBound<BoundLineEdit>("DBEdit2", QStringLiteral("dokumentum"), {12, 100, 365, 21}, megj,
                                            "doknev");
    // The browse button beside the path edit; its click runs Tallozas.
    auto *BitBtn1 = addControl<QToolButton>("BitBtn1", {}, {380, 99, 23, 23});
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {240, 140, 75, 25});
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {322, 140, 75, 25});
    setTabOrder({DBEdit3, DBEdit2, BitBtn1, Button1, Button2});

    connect(BitBtn1, &QToolButton::clicked, this, guarded(this, &Tfrm_Megj_Szerkeszt::Tallozas));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this, false);
    DBEdit3->setFocus();
}

void Tfrm_Megj_Szerkeszt::Tallozas()
{
    const QString file = OpenFileName(this, {}, {}, {}, {});
    // An empty name leaves the row untouched.
    if (file.isEmpty())
        return;
    // The path is stored absolute with the platform's separators, so a relative name such as
    // docs/a.pdf becomes the full path under the current directory.
    m_megj->setValue("doknev", QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    // The short name is filled only while it is still null, so one the user already typed is kept.
    if (m_megj->value("doknev_rovid").isNull())
        m_megj->setValue("doknev_rovid", QFileInfo(file).fileName());
}

void CsatoltMutat(const QVariant &ugyfel, const QString &nev, QWidget *owner)
{
    // A null key becomes 0, whose filter matches only rows stored with key 0.
    Tfrm_Megj w(ugyfel.isNull() ? 0 : ugyfel.toInt(), nev, owner);
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}
