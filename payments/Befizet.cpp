/*
 * Manages the payments of one member in a modal list window. Tfrm_Befizet shows the ugyfel_fiz
 * rows filtered to the member. Before it adds a row, it asks for a payment type, and initNewRow
 * fills the new row from that choice. Editing opens Tfrm_Befizet_Szerkeszt on the same DataSet, so
 * the dialog works on the current row. The dialog commits its bound edits before a type change or
 * OK. The window prints the member's payments for a chosen period, and the status bar shows the
 * current year's fee reminders. BefizetMutat opens the table around the modal run.
 */
#include "payments/Befizet.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "payments/Idoszak.h"
#include "payments/Tagdij.h"
#include "payments/TorzsFiztip.h"
#include "payments/rptFizLista.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment Jobbra = Qt::AlignRight | Qt::AlignVCenter;

// The size is set in pixels, not points, so the text keeps the pixel size given here whatever the
// screen's DPI.
QFont arialBold(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// The member's name and licence number above the list, 47 pixels high.
QWidget *fejlec(const QString &nev, const QString &horgigszam, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(47);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(6, 4, 6, 4);
    box->setSpacing(2);
    // The name is drawn at 15 pixels and the ID number at 12, both in bold Arial.
    for (auto [name, text, pixels] : {std::tuple{"DBText1", nev, 15}, {"DBText2", horgigszam, 12}}) {
        auto *l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        l->setFont(arialBold(pixels));
        box->addWidget(l);
    }
    return panel;
}

// The picture of the type button: a banknote.
QIcon bankjegy()
{
    QPixmap kep(24, 24);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 100, 50), 1.5));
    p.setBrush(QColor(170, 215, 160));
    p.drawRoundedRect(QRectF(1.5, 6.5, 21, 11), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    return QIcon(kep);
}

// A read-only field in the dialog's background colour that the focus passes by.
void csakOlvas(QLineEdit *e)
{
    // NoFocus takes the field out of tabbing, so the tab order set in the dialog skips it.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
}

} // namespace

// When eves is set, the expiry is 31 December of ma's year, whatever the payment date is.
// Otherwise it is datum plus ido days, and ido 0 gives the date itself. A null or unreadable date
// gives a null expiry.
QVariant FizLejarat(const QVariant &datum, int ido, bool eves, const QDate &ma)
{
    if (eves)
        return QDate(ma.year(), 12, 31);
    const QDate d = datum.toDate();
    return datum.isNull() || !d.isValid() ? QVariant() : QVariant(d.addDays(ido));
}

Tfrm_Befizet::Tfrm_Befizet(int ugyfel, const QString &nev, const QString &horgigszam, QWidget *parent)
    : ListWindow(parent), m_fiz(new DataSet(this)), m_ugyfel(ugyfel), m_nev(nev)
{
    setObjectName("frm_Befizet");
    setWindowTitle(QStringLiteral("Befizetések"));
    resize(559, 453);
    setWindowName("frm_Befizet", true);
    setEditCaptions(QStringLiteral("Új befizetés"), QStringLiteral("Szerkesztés"), QStringLiteral("Töröl"));
    toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    m_aNyomtat = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                             QStringLiteral("Befizetések"), this);
    m_aNyomtat->setObjectName("aNyomtat");
    m_aNyomtat->setToolTip(QStringLiteral("Lista név szerint"));
    m_aNyomtat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_aNyomJogcim = new QAction(QStringLiteral("Lista fizetési jogcímenként"), this);
    m_aNyomJogcim->setObjectName("aNyomJogcim");
    m_aNyomJogcim->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    // Both print actions are wrapped with guarded like the dialog's buttons. Only the list by name
    // goes through addCommands.
    connect(m_aNyomtat, &QAction::triggered, this, guarded(this, [this] { Nyomtat(false); }));
    connect(m_aNyomJogcim, &QAction::triggered, this, guarded(this, [this] { Nyomtat(true); }));
    addCommands({m_aNyomtat});
    // The list by type stands in the context menu only, right after the list by name.
    addAction(m_aNyomJogcim);
    const QList<QAction *> menu = contextMenu()->actions();
    // When aNyomtat is the last entry, value() returns null and insertAction appends the new
    // action at the end.
    contextMenu()->insertAction(menu.value(menu.indexOf(m_aNyomtat) + 1), m_aNyomJogcim);
    addStrip(fejlec(nev, horgigszam, this));

    m_fiz->setTable("ugyfel_fiz");
    // Only this member's payments are loaded and shown.
    m_fiz->setFilter(QStringLiteral("ugyfel=%1").arg(ugyfel));
    setDataSet(m_fiz, {{"fiztip_nev", QStringLiteral("jogcím")},
                       {"datum", QStringLiteral("dátum")},
                       {"lejarat", QStringLiteral("lejárat")},
                       {"osszeg", QStringLiteral("összeg"), 0, Jobbra, OsszegSzoveg}});
    // The shares add up to 1, so the four columns split the list's width.
    setColumnShares({0.4, 0.2, 0.2, 0.2}, 44, true);
    setPosting(Posting::ByList);

    // The fee reminders of the current year, when there were any.
    const FelszolitasAllas f = Felszolitasok(ugyfel, QDate::currentDate().year());
    setStatusPanels({77, 250});
    // The panel stays empty in a year without reminders.
    if (f.db > 0)
        statusPanel(1)->setText(
            QStringLiteral("felszólítva: %1, utoljára %2").arg(f.db).arg(Formats::reportDate(f.utoljara)));
}

void Tfrm_Befizet::newRow()
{
    // The chosen type, duration, amount and yearly flag are kept in m_uj, which initNewRow reads
    // to fill the new row. A cancelled choice returns -1, and then no row is started.
    m_uj.fiztip = FiztipValaszt(-1, true, m_uj.ido, m_uj.osszeg, m_uj.eves, this);
    if (m_uj.fiztip == -1)
        return;
    ListWindow::newRow();
}

void Tfrm_Befizet::initNewRow()
{
    const QDate ma = QDate::currentDate();
    m_fiz->setValue("ugyfel", m_ugyfel);
    m_fiz->setValue("fiztip", m_uj.fiztip);
    m_fiz->setValue("datum", ma);
    // The expiry is counted from today, because today is also the payment date set just above.
    m_fiz->setValue("lejarat", FizLejarat(ma, m_uj.ido, m_uj.eves, ma));
    m_fiz->setValue("osszeg", m_uj.osszeg);
}

// An empty list has no payment to edit.
void Tfrm_Befizet::editRow()
{
    if (!m_fiz->isEmpty())
        ListWindow::editRow();
}

bool Tfrm_Befizet::execEditDialog()
{
    // The dialog gets the window's own m_fiz, so its bound edits change the current row directly.
    Tfrm_Befizet_Szerkeszt dlg(m_fiz, m_nev, this);
    return dlg.exec() == QDialog::Accepted;
}

void Tfrm_Befizet::Nyomtat(bool jogcimenkent)
{
    QDate felso = QDate::currentDate();
    QDate also = EgyHonappalKorabban(felso);
    // The period starts from EgyHonappalKorabban of today and ends today. Cancelling the period
    // dialog prints nothing.
    if (!IdoszakMegad(also, felso, {}, this))
        return;
    // Either way only this member's payments are printed, since m_ugyfel is passed to both lists.
    if (jogcimenkent)
        FizLista2Nyomtat(-1, also, felso, this, m_ugyfel);
    else
        FizListaNyomtat(m_ugyfel, also, felso, this);
}

Tfrm_Befizet_Szerkeszt::Tfrm_Befizet_Szerkeszt(DataSet *fiz, const QString &nev, QWidget *parent)
    : EditDialog("frm_Befizet_Szerkeszt", parent), m_fiz(fiz)
{
    setWindowTitle(QStringLiteral("Befizetés"));
    setFixedSize(373, 207);
    setFont(QFont("Tahoma"));

    auto *DBEdit4 = addControl<QLineEdit>("DBEdit4", QStringLiteral("tag"), {8, 24, 357, 21});
    // The member's name is plain text and is not bound to m_fiz, so it can never be written back.
    DBEdit4->setText(nev);
    auto *DBEdit5 =
        addBound<BoundLineEdit>("DBEdit5", QStringLiteral("jogcím"), {8, 70, 316, 21}, fiz, "fiztip_nev");
    for (QLineEdit *e : {static_cast<QLineEdit *>(DBEdit4), static_cast<QLineEdit *>(DBEdit5)})
        csakOlvas(e);
    auto *BitBtn1 = addButton(QStringLiteral("BitBtn1"), {}, {332, 64, 33, 33});
    BitBtn1->setIcon(bankjegy());
    BitBtn1->setIconSize(QSize(24, 24));
    BitBtn1->setToolTip(QStringLiteral("Jogcím választás"));
    DBEdit1 = addBound<BoundLineEdit>("DBEdit1", QStringLiteral("dátum"), {8, 126, 110, 21}, fiz, "datum");
    auto *DBEdit2 =
        addBound<BoundLineEdit>("DBEdit2", QStringLiteral("lejárat"), {126, 126, 110, 21}, fiz, "lejarat");
    auto *DBEdit3 =
        addBound<BoundLineEdit>("DBEdit3", QStringLiteral("összeg"), {244, 122, 121, 25}, fiz, "osszeg");
    DBEdit3->setFont(arialBold(15));
    DBEdit3->setAlignment(Qt::AlignRight);

    auto *btnOK = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {209, 170, 75, 25});
    auto *btnMegsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {290, 170, 75, 25});
    // Only the date, expiry and amount fields, the type button and the two buttons are in the tab
    // order. The read-only name and type fields are left out.
    setTabOrder({DBEdit1, DBEdit2, DBEdit3, BitBtn1, btnOK, btnMegsem});
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &Tfrm_Befizet_Szerkeszt::TipusValt));
    connect(btnOK, &QPushButton::clicked, this, guarded(this, &Tfrm_Befizet_Szerkeszt::Rendben));
    // Cancel is not guarded and commits nothing.
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
    // The dialog sees Enter first: on the type button it moves on to OK, so
    // Enter walks date, expiry and amount to OK without reopening the chooser.
    passEnterOn(BitBtn1);
    DBEdit1->setFocus();
}

void Tfrm_Befizet_Szerkeszt::TipusValt()
{
    // The expiry counts from the date as typed, even when the button was
    // pressed without leaving the date edit.
    if (!beirtakRogzitve())
        return;
    int ido = 0, osszeg = 0;
    bool eves = false;
    // The chooser opens on the row's current type, or on 0 when the type is null.
    const int fiztip = FiztipValaszt(NullEgesz(m_fiz->value("fiztip"), 0), true, ido, osszeg, eves, this);
    if (fiztip == -1)
        return;
    m_fiz->setValue("fiztip", fiztip);
    // The row's committed date is used, so a date just typed counts. The yearly case still uses
    // the current year.
    m_fiz->setValue("lejarat", FizLejarat(m_fiz->value("datum"), ido, eves, QDate::currentDate()));
    m_fiz->setValue("osszeg", osszeg);
    // Focus returns to the date so Enter can walk the fields again.
    DBEdit1->setFocus();
}

bool Tfrm_Befizet_Szerkeszt::beirtakRogzitve()
{
    // Stops at the first edit whose text cannot be committed. Edits after it are left uncommitted.
    for (BoundLineEdit *e : findChildren<BoundLineEdit *>())
        if (!e->commit())
            return false;
    return true;
}

// A date or amount that cannot be read keeps the dialog open with its message.
void Tfrm_Befizet_Szerkeszt::Rendben()
{
    if (beirtakRogzitve())
        accept();
}

void BefizetMutat(int ugyfel, const QString &nev, const QString &horgigszam, QWidget *owner)
{
    Tfrm_Befizet w(ugyfel, nev, horgigszam, owner);
    // The table is opened before the modal run and closed after it returns, so the window works on
    // live data only while it is shown.
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}
