/*
 * Runs the label list over the cimke table, its edit dialog, and CimkeValaszt, which picks a label
 * from that list. Tfrm_TorzsCimke and Tfrm_TorzsCimke_Szerkeszt share one DataSet, so the dialog
 * edits and posts the list's current row. CimkeValaszt opens the list modally on a given label
 * name and, once it is accepted, copies the current row's fields into a TCimke.
 */
#include "admin/TorzsCimke.h"

#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QPushButton>

Tfrm_TorzsCimke::Tfrm_TorzsCimke(QWidget *parent) : ListWindow(parent), m_cimke(new DataSet(this))
{
    setObjectName("frm_TorzsCimke");
    setWindowTitle(QStringLiteral("Címkék"));
    resize(353, 324);
    setWindowName("frm_TorzsCimke");
    aTorol()->setText(QStringLiteral("Töröl"));
    aTorol()->setToolTip(QStringLiteral("Sor törlése"));
    m_cimke->setTable("cimke", "cimke");
    setReferenceList();
    // The single column starts 307 wide; resizeEvent below then keeps it filling the grid.
    setDataSet(m_cimke, {{"cimke", QStringLiteral("cimke"), 307}});
    setSortColumn(0);
    setStatusText(StatusText::CountSlashPos);
    setStatusPanels({100, 50});
    // With posting by dialog, new and edited rows go through execEditDialog below rather than the
    // grid.
    setPosting(Posting::ByDialog);
}

// The dialog works on m_cimke itself, so the row it posts is the list's current row; true only
// when OK both committed and posted.
bool Tfrm_TorzsCimke::execEditDialog()
{
    Tfrm_TorzsCimke_Szerkeszt dlg(m_cimke, this);
    return dlg.exec() == QDialog::Accepted;
}

void Tfrm_TorzsCimke::resizeEvent(QResizeEvent *e)
{
    ListWindow::resizeEvent(e);
    // Column 0 takes the grid's width less 44 pixels: a grid 351 pixels wide gets a 307-pixel
    // column, as the constructor set it.
    grid()->setColumnWidth(0, grid()->width() - 44);
}

Tfrm_TorzsCimke_Szerkeszt::Tfrm_TorzsCimke_Szerkeszt(DataSet *cimke, QWidget *parent)
    : EditDialog("frm_TorzsCimke_Szerkeszt", parent), m_cimke(cimke)
{
    setWindowTitle(QStringLiteral("Címke szerkesztés"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(292, 188);
    setFont(QFont("Tahoma"));

    DataSet *c = cimke;
    // Each edit is bound to a field of the list's DataSet, so typing changes the row that Rendben
    // posts.
    auto *DBEdit1 = addBound<BoundLineEdit>("DBEdit1", "címke", {12, 28, 265, 21}, c, "cimke");
    auto *DBEdit2 = addBound<BoundLineEdit>("DBEdit2", "felső margó", {12, 72, 125, 21}, c, "felsomargo");
    auto *DBEdit4 = addBound<BoundLineEdit>("DBEdit4", "szélső margó", {152, 72, 125, 21}, c, "szelsomargo");
    auto *DBEdit3 = addBound<BoundLineEdit>("DBEdit3", "címke magasság", {12, 116, 125, 21}, c, "cimkemagas");
    auto *DBEdit5 = addBound<BoundLineEdit>("DBEdit5", "oszlopok száma", {152, 116, 125, 21}, c, "oszlop");
    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {108, 152, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {192, 152, 75, 25});
    // The buttons come between the top margin and the side margin.
    setTabOrder({DBEdit1, DBEdit2, btnOK, btnMegsem, DBEdit4, DBEdit3, DBEdit5});

    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_TorzsCimke_Szerkeszt::Rendben));
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();
}

void Tfrm_TorzsCimke_Szerkeszt::Rendben()
{
    // A number still being typed goes into the row first; a refused one keeps the dialog open.
    if (commitEdits() && postRow(*m_cimke))
        accept();
}

TCimke CimkeValaszt(const QString &cimke, bool elfogad, QWidget *owner)
{
    Tfrm_TorzsCimke w(owner);
    w.setAcceptMode(elfogad);
    DataSet *t = w.Tbl();
    // The table is opened here rather than in the window's constructor; it is closed below, before
    // the window is destroyed.
    t->open();
    if (!cimke.isEmpty())
        t->locate("cimke", cimke, DataSet::CaseInsensitive);
    TCimke result;
    // On cancel, or when the table has no rows, result keeps its default values.
    if (w.exec() == QDialog::Accepted && !t->isEmpty()) {
        // Null fields become an empty text or 0.
        result.cimke = NullSzoveg(t->value("cimke"), {});
        result.felsomargo = NullValos(t->value("felsomargo"), 0);
        result.szelsomargo = NullValos(t->value("szelsomargo"), 0);
        result.cimkemagas = NullValos(t->value("cimkemagas"), 0);
        result.oszlop = NullEgesz(t->value("oszlop"), 0);
    }
    t->close();
    return result;
}
