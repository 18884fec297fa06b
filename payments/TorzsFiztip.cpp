/*
 * Shows the fiztip table as a sortable four-column list, adds and changes its rows through a modal
 * edit dialog, and lets a caller pick a type from it. The list window owns the DataSet. The dialog
 * gets that same DataSet and edits and posts its current row in place. FiztipValaszt opens the
 * data, moves to the requested key and runs the window modally. It reads the current row back only
 * when the window closes with OK, and closes the data on either outcome.
 */
#include "payments/TorzsFiztip.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QPushButton>

namespace {

// Right and vertically centred; used for the ido and osszeg columns of the list.
constexpr Qt::Alignment Jobbra = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QString OsszegSzoveg(const QVariant &osszeg)
{
    // A null amount gives an empty cell rather than "0", so a type without an amount shows blank
    // in the list and the reports.
    return osszeg.isNull() ? QString() : Formats::grouped(osszeg.toLongLong());
}

Tfrm_TorzsFiztip::Tfrm_TorzsFiztip(QWidget *parent) : ListWindow(parent), m_fiztip(new DataSet(this))
{
    setObjectName("frm_TorzsFiztip");
    setWindowTitle(QStringLiteral("Jogcímek"));
    resize(439, 415);
    setWindowName("frm_TorzsFiztip");
    setTitleStrip(QStringLiteral("Jogcímek  "));
    m_fiztip->setTable("fiztip");
    setReferenceList();
    // Each entry names a field and its caption; the osszeg column goes through OsszegSzoveg, so
    // amounts read the same here as on the reports.
    setDataSet(m_fiztip, {{"fiztip_nev", QStringLiteral("jogcím")},
                          {"ido", QStringLiteral("időtartam"), 0, Jobbra},
                          {"osszeg", QStringLiteral("összeg"), 0, Jobbra, OsszegSzoveg},
                          {"tagdij_nev", QStringLiteral("tagdíj")}});
    setSortColumn(0);
    // The four shares add up to 0.45 + 0.2 + 0.2 + 0.15 = 1.0, one per column of setDataSet, in
    // the same order.
    setColumnShares({0.45, 0.2, 0.2, 0.15}, 44, true);
    setStatusText(StatusText::CountSlashPos);
    // With posting by dialog, execEditDialog below supplies the editor, and its result tells the
    // list whether the row was posted.
    setPosting(Posting::ByDialog);
    // A double-click closes the window with OK in either mode: with accept mode
    // off the caller ignores the result, so it simply closes the list.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    connect(grid(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

void Tfrm_TorzsFiztip::initNewRow()
{
    // Defaults for a new row: a 365 term and both flags "N". The chooser counts only "I" as
    // annual.
    m_fiztip->setValue("ido", 365);
    m_fiztip->setValue("eves", QStringLiteral("N"));
    m_fiztip->setValue("tagdij", QStringLiteral("N"));
}

bool Tfrm_TorzsFiztip::execEditDialog()
{
    // The dialog edits the list's own DataSet, so on OK the row is already posted when true is
    // returned.
    Tfrm_TorzsFiztip_Szerkeszt dlg(m_fiztip, this);
    return dlg.exec() == QDialog::Accepted;
}

Tfrm_TorzsFiztip_Szerkeszt::Tfrm_TorzsFiztip_Szerkeszt(DataSet *fiztip, QWidget *parent)
    : EditDialog("frm_TorzsFiztip_Szerkeszt", parent), m_fiztip(fiztip)
{
    setWindowTitle(QStringLiteral("Fizetési típus szerkesztése"));
    setFixedSize(276, 207);
    setFont(QFont("Tahoma"));

    DataSet *f = fiztip;
    auto *DBEdit1 = addBound<BoundLineEdit>("DBEdit1", {}, {16, 26, 245, 21}, f, "fiztip_nev");
    auto *DBEdit2 = addBound<BoundLineEdit>("DBEdit2", {}, {16, 72, 93, 21}, f, "ido");
    auto *DBEdit3 = addBound<BoundLineEdit>("DBEdit3", {}, {124, 68, 137, 25}, f, "osszeg");
    QFont osszegBetu("Arial");
    osszegBetu.setPixelSize(15);
    osszegBetu.setBold(true);
    DBEdit3->setFont(osszegBetu);
    DBEdit2->setAlignment(Qt::AlignRight);
    DBEdit3->setAlignment(Qt::AlignRight);
    addCaption("Label1", "jogcím", DBEdit1, {16, 8, 200, 16});
    addCaption("Label2", "időtartam", DBEdit2, {16, 52, 93, 16});
    addCaption("Label3", "összeg", DBEdit3, {124, 52, 137, 16});
    auto *DBCheckBox1 = addBoundCheckBox("DBCheckBox1", "Éves díj? (tárgyévre)", {16, 110}, f, "eves");
    auto *DBCheckBox2 = addBoundCheckBox("DBCheckBox2", "Tagdíjnak számít", {16, 132}, f, "tagdij");

    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {105, 168, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {186, 168, 75, 25});
    setTabOrder({DBEdit1, DBEdit2, DBEdit3, DBCheckBox1, DBCheckBox2, btnOK, btnMegsem});
    // Rendben runs inside the guard, so a commit or post that throws ends there and the dialog is
    // neither accepted nor closed.
    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_TorzsFiztip_Szerkeszt::Rendben));
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();
}

void Tfrm_TorzsFiztip_Szerkeszt::Rendben()
{
    // A number still being typed goes into the row first; a refused one keeps the dialog open.
    for (BoundLineEdit *e : findChildren<BoundLineEdit *>())
        if (!e->commit())
            return;
    m_fiztip->post(); // a refusal ends in the button's guard, the dialog staying open
    accept();
}

int FiztipValaszt(int fiztip, bool elfogad, int &ido, int &osszeg, bool &eves, QWidget *owner)
{
    Tfrm_TorzsFiztip w(owner);
    // This only sets the accept mode; the constructor makes a double-click close with OK either
    // way.
    w.setAcceptMode(elfogad);
    DataSet *t = w.Tbl();
    t->open();
    // When no row has this key, the window opens on the first type.
    t->locate("fiztip", fiztip);
    // Stays -1 when the window is cancelled or closed, and then ido, osszeg and eves are not
    // written.
    int result = -1;
    if (w.exec() == QDialog::Accepted) {
        // An empty list has no row: every value reads as empty.
        auto ertek = [t](const char *field) { return t->isEmpty() ? QVariant() : t->value(field); };
        // OK on an empty list gives 0 as the key and 0 for ido and osszeg, with eves false.
        result = NullEgesz(ertek("fiztip"), 0);
        ido = NullEgesz(ertek("ido"), 0);
        osszeg = NullEgesz(ertek("osszeg"), 0);
        // Only "I" counts as annual; "N", null or any other text gives false.
        eves = ertek("eves").toString() == QLatin1String("I");
    }
    // The values are read before closing because they come from the current row.
    t->close();
    return result;
}
