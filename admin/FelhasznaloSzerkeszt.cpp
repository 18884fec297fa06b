/*
 * Builds the users edit dialog over the list's felhasznalo data set. The code, the two rights and
 * the name are bound to the data set's fields, while the two password boxes are plain controls
 * that never show a stored value. Rendben is run by OK through guarded and posts the row itself;
 * Cancel only rejects. firstShow evens out the widths of the two check boxes.
 */
#include "admin/FelhasznaloSzerkeszt.h"

#include "foundation/Schema.h"
#include "foundation/Seged.h"
#include "admin/Felhasznalo.h"
#include "platform/db/Session.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The dialog's decoration: a person in front of a key.
QPixmap felhasznaloKep()
{
    QPixmap kep(48, 48);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    // The key, drawn in brown: a ring at the top, a shaft down x 33, and two teeth to its right at
    // y 33 and y 38.
    p.setPen(QPen(QColor(150, 110, 20), 3));
    p.drawEllipse(QRectF(27, 5, 12, 12));
    p.drawLine(QPointF(33, 17), QPointF(33, 40));
    p.drawLine(QPointF(33, 33), QPointF(38, 33));
    p.drawLine(QPointF(33, 38), QPointF(38, 38));
    // The person is drawn in blue with no outline: a round head, then a body that is a dome from x
    // 2 to x 29, closed along its base at y 46.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 100, 160));
    p.drawEllipse(QRectF(8, 10, 15, 15));
    QPainterPath torzs;
    torzs.moveTo(2, 46);
    torzs.cubicTo(2, 26, 29, 26, 29, 46);
    torzs.closeSubpath();
    p.drawPath(torzs);
    return kep;
}

} // namespace

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(DataSet *felhasznalo, QWidget *parent)
    : EditDialog("frm_FelhasznaloSzerkeszt", parent), m_felhasznalo(felhasznalo)
{
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(302, 257);
    setFont(QFont("Tahoma"));

    auto *Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(felhasznaloKep());
    Image1->setGeometry(240, 12, 48, 48);

    DataSet *f = felhasznalo;
    // Each addBound control is bound to the field named last, on the data set f; the rectangle
    // gives design pixels.
    auto *DBEdit1 = addBound<BoundLineEdit>("DBEdit1", "kód", {12, 28, 150, 21}, f, "felhasznalo");
    auto *DBCheckBox1 = addBoundCheckBox("DBCheckBox1", "Rendszergazda", {12, 62}, f, "rendszergazda");
    auto *DBCheckBox2 =
        addBoundCheckBox("DBCheckBox2", "Törzsadat szerkesztés", {12, 86}, f, "torzsszerkeszt");
    auto *DBEdit3 =
        addBound<BoundLineEdit>("DBEdit3", "felhasználó", {12, 128, 277, 21}, f, "felhasznalo_nev");
    // The dialog never holds a stored password: both boxes start empty, and
    // left empty they keep the password as it is.
    DBEdit2 = addControl<QLineEdit>("DBEdit2", "Jelszó", {12, 172, 130, 21});
    Edit1 = addControl<QLineEdit>("Edit1", "Jelszó még egyszer", {159, 172, 130, 21});
    for (QLineEdit *e : {DBEdit2, Edit1}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(Password::MaxLength);
    }
    // The check boxes are kept so that firstShow can size them after they have their real fonts.
    m_jelolok = {DBCheckBox1, DBCheckBox2};
    for (QCheckBox *c : m_jelolok)
        c->setLayoutDirection(Qt::RightToLeft); // the caption at the left of the box

    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {130, 220, 75, 25});
    auto *btnCancel = addButton(QStringLiteral("btnCancel"), QStringLiteral("Mégsem"), {214, 220, 75, 25});

    setTabOrder({DBEdit1, DBCheckBox1, DBCheckBox2, DBEdit3, DBEdit2, Edit1, btnOK, btnCancel});

    // Cancel rejects straight away and writes nothing to the data set.
    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_FelhasznaloSzerkeszt::Rendben));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();
}

void Tfrm_FelhasznaloSzerkeszt::firstShow()
{
    // Both boxes stand at the right of the wider caption, whatever the font size.
    int w = 0;
    for (QCheckBox *c : m_jelolok)
        w = qMax(w, c->sizeHint().width());
    // For example, captions that need 110 and 140 pixels give both boxes a width of 140. With
    // right-to-left layout this lines both boxes up at the same x.
    for (QCheckBox *c : m_jelolok)
        c->resize(w, c->sizeHint().height());
}

// Every check runs before any value is written, so a refused OK leaves the fields as the user
// typed them.
void Tfrm_FelhasznaloSzerkeszt::Rendben()
{
    const QString jelszo = DBEdit2->text();
    // A row counts as having a password when either its hash or an older plain password is not
    // null. A new row has neither.
    const bool vanTarolt =
        !m_felhasznalo->value("jelszo_hash").isNull() || !m_felhasznalo->value("jelszo").isNull();
    // Both boxes are empty and nothing is stored, so the user would be left with no password at
    // all.
    if (jelszo.isEmpty() && Edit1->text().isEmpty() && !vanTarolt) {
        HibaUzenet(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    // This also catches one box filled and the other left empty.
    if (jelszo != Edit1->text()) {
        HibaUzenet(QStringLiteral("Hibás jelszó megadás"), this);
        return;
    }
    if (RendszergazdaElveszne(*m_felhasznalo)) {
        HibaUzenet(QString::fromUtf8(LastAdministratorMessage), this);
        return;
    }
    // A typed password replaces the hash and nulls the plain column. Empty boxes leave both
    // columns as stored.
    if (!jelszo.isEmpty()) {
        m_felhasznalo->setValue("jelszo_hash", Password::hash(jelszo));
        m_felhasznalo->setValue("jelszo", QVariant());
    }
    // A VornError from the post is shown as incomplete data and the dialog stays open. Any other
    // exception leaves this method without accepting.
    try {
        m_felhasznalo->post();
    } catch (const VornError &) {
        HibaUzenet(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    accept();
}
