/*
 * Runs the membership type list over the tipus table, its edit dialog with a colour swatch, and
 * TipusValaszt, which picks a type. A colour is stored as one integer in BGR order (blue·65536 +
 * green·256 + red). The dialog shows the stored colour when it opens, lets the user change it
 * through a colour dialog, and Rendben writes it back before posting the shared row.
 */
#include "admin/TorzsMe.h"

#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Example: pure red (255, 0, 0) gives 255, pure blue (0, 0, 255) gives 16711680, white gives
// 16777215.
int bgrFromColor(const QColor &c)
{
    return c.blue() * 65536 + c.green() * 256 + c.red();
}

// A label that acts like a link: a click runs the given function.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A click counts only when the left button is released inside the label, so pressing and
        // dragging off it does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

Tfrm_TorzsMe::Tfrm_TorzsMe(QWidget *parent) : ListWindow(parent), m_tipus(new DataSet(this))
{
    setObjectName("frm_TorzsMe");
    setWindowTitle(QStringLiteral("Tagság típusok"));
    resize(441, 465);
    setWindowName("frm_TorzsMe");
    setTitleStrip(QStringLiteral("Tagság típusok  "), "Tipus_nev");
    m_tipus->setTable("tipus", "Tipus_nev");
    setReferenceList();
    setDataSet(m_tipus, {{"Tipus_nev", QStringLiteral("típus")}});
    setSortColumn(0);
    setFirstColumnFill(40);
    setStatusText(StatusText::CountColonPos);
    setPosting(Posting::ByDialog);
}

void Tfrm_TorzsMe::initNewRow()
{
    // A new row gets its Tipus key here, because the dialog has no field for it.
    m_tipus->setValue("Tipus", KovetkezoAzon("tipus", "tipus"));
}

bool Tfrm_TorzsMe::execEditDialog()
{
    Tfrm_TorzsMe_Szerkeszt dlg(m_tipus, this);
    return dlg.exec() == QDialog::Accepted;
}

Tfrm_TorzsMe_Szerkeszt::Tfrm_TorzsMe_Szerkeszt(DataSet *tipus, QWidget *parent)
    : EditDialog("frm_TorzsMe_Szerkeszt", parent), m_tipus(tipus)
{
    setWindowTitle(QStringLiteral("Tagság típusok"));
    setFixedSize(274, 142);
    setFont(QFont("Tahoma"));

    auto *Label1 = new QLabel(QStringLiteral("típus"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 8, 100, 16);
    auto *DBEdit1 = new BoundLineEdit(this);
    DBEdit1->setObjectName("DBEdit1");
    DBEdit1->setGeometry(16, 24, 241, 21);
    DBEdit1->bind(tipus, "Tipus_nev");
    Label1->setBuddy(DBEdit1);

    // The frame fills its background from its palette; setSzin changes that palette to show the
    // chosen colour.
    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(16, 56, 105, 65);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    auto *Label2 = new LinkLabel(QStringLiteral("Szín választás"), Shape1, [this] { SzinValaszt(); });
    Label2->setObjectName("Label2");
    QFont link("Tahoma");
    link.setPixelSize(13);
    link.setUnderline(true);
    Label2->setFont(link);
    // A transparent background lets the frame's colour show around the centred text.
    Label2->setStyleSheet("color: blue; background: transparent;");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(1, 1, 103, 63);

    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {182, 64, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {182, 96, 75, 25});
    setTabOrder(DBEdit1, btnOK);
    setTabOrder(btnOK, btnMegsem);
    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_TorzsMe_Szerkeszt::Rendben));
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    DBEdit1->setFocus();

    // A null szin counts as 0, so null, 0, 1 and negative values all show white.
    const int szin = NullEgesz(tipus->value("szin"), 0);
    if (szin > 1)
        setSzin(colorFromBgr(szin));
    else
        setSzin(Qt::white);
}

void Tfrm_TorzsMe_Szerkeszt::setSzin(const QColor &c)
{
    // m_szin is the value that Rendben stores, so the swatch and the stored colour always agree.
    m_szin = c;
    QPalette p = Shape1->palette();
    p.setColor(QPalette::Window, c);
    Shape1->setPalette(p);
}

void Tfrm_TorzsMe_Szerkeszt::SzinValaszt()
{
    const QColor c = QColorDialog::getColor(m_szin, this);
    // getColor returns an invalid colour when the user cancels, which leaves the colour as it was.
    if (c.isValid())
        setSzin(c);
}

void Tfrm_TorzsMe_Szerkeszt::Rendben()
{
    // The colour is written even when unchanged, so a row whose white swatch came from 0 or 1 is
    // stored as 16777215.
    m_tipus->setValue("szin", bgrFromColor(m_szin));
    if (postRow(*m_tipus))
        accept();
}

int TipusValaszt(int tipus, bool elfogad, QWidget *owner)
{
    Tfrm_TorzsMe w(owner);
    w.setAcceptMode(elfogad);
    // choose starts on the row whose Tipus equals tipus and returns its result.
    return w.choose("Tipus", tipus);
}
