/*
 * Edits the club's data held in the tulajdonos table. TulajdonosSzerkeszt opens the table, puts it
 * into edit and shows Tfrm_Tulajdonos over it. The dialog's nine edits write into that row. OK
 * refuses a blank club name and otherwise posts the row. The function returns true only when the
 * dialog was accepted.
 */
#include "admin/Tulajdonos.h"

#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"

#include <QPushButton>

// The DataSet must already be in edit; TulajdonosSzerkeszt does that before building the dialog.
Tfrm_Tulajdonos::Tfrm_Tulajdonos(DataSet *tulajdonos, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Tulajdonos"), parent), m_tulajdonos(tulajdonos)
{
    setWindowTitle(QStringLiteral("Egyesület adatai"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(404, 292);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Each field's width limits what can be typed.
    DataSet *t = tulajdonos;
    auto *DBEdit1 = addBound<BoundLineEdit>("DBEdit1", "egyesület neve", {16, 24, 373, 21}, t, "tulajdonos");
    auto *DBEdit2 = addBound<BoundLineEdit>("DBEdit2", "irsz.", {16, 72, 53, 21}, t, "irsz");
    auto *DBEdit3 = addBound<BoundLineEdit>("DBEdit3", "város", {76, 72, 181, 21}, t, "varos");
    auto *DBEdit4 = addBound<BoundLineEdit>("DBEdit4", "cím", {16, 120, 373, 21}, t, "cim");
    auto *DBEdit5 = addBound<BoundLineEdit>("DBEdit5", "telefon", {16, 168, 121, 21}, t, "telefon");
    auto *DBEdit6 = addBound<BoundLineEdit>("DBEdit6", "mobil", {142, 168, 121, 21}, t, "mobil");
    auto *DBEdit7 = addBound<BoundLineEdit>("DBEdit7", "fax", {268, 168, 121, 21}, t, "fax");
    auto *DBEdit8 = addBound<BoundLineEdit>("DBEdit8", "adószám", {16, 216, 97, 21}, t, "adoszam");
    auto *DBEdit9 =
        addBound<BoundLineEdit>("DBEdit9", "bankszámlaszám", {120, 216, 185, 21}, t, "bankszamlaszam");

    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {232, 256, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {314, 256, 75, 25});
    setTabOrder(
        {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, btnOK, btnMegsem});
    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_Tulajdonos::Rendben));
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();
}

void Tfrm_Tulajdonos::Rendben()
{
    // The name is the table's key and the reports' heading: refuse a missing or blank one plainly.
    if (NullSzoveg(m_tulajdonos->value("tulajdonos"), QString()).trimmed().isEmpty()) {
        HibaUzenet(QStringLiteral("Az egyesület nevét meg kell adni."), this);
        // The edit is found by the object name given at DBEdit1's creation; renaming one without
        // the other makes findChild return null here.
        findChild<QWidget *>(QStringLiteral("DBEdit1"))->setFocus();
        return;
    }
    if (postRow(*m_tulajdonos))
        accept();
}

bool TulajdonosSzerkeszt(QWidget *owner)
{
    // A local DataSet with no parent, living only for this call.
    DataSet tulajdonos;
    tulajdonos.setTable(QStringLiteral("tulajdonos"));
    tulajdonos.open();
    tulajdonos.edit(); // an empty table starts a new row
    Tfrm_Tulajdonos dlg(&tulajdonos, owner);
    // Accepted means Rendben posted the row; closing the dialog any other way leaves the edit
    // unposted.
    const bool ok = dlg.exec() == QDialog::Accepted;
    tulajdonos.cancel(); // nothing left to cancel after a post
    return ok;
}
