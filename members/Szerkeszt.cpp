/*
 * Edits one member's record in the DataSet row handed in by the caller, on two tabs: general data
 * and a free-text note. Nearly every field is a bound edit that works on the row directly. The
 * three date pickers are unbound: firstShow fills them from the row, and Rendben writes them back
 * only after every bound edit has committed its pending text. Leaving the postal code field may
 * fill in the town from the irsz table, and the type button sets Tipus through a stored picker
 * callback. The captions of six free fields come from the settings on first show.
 */
#include "members/Szerkeszt.h"

#include "admin/TorzsMe.h"
#include "foundation/Beall.h"
#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/WidgetBehaviour.h"
#include "platform/ui/Guard.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Arial, 15 pixels and bold, used for the name, serial number and DBEdit12 edits.
QFont nagyBetu()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

} // namespace

Tfrm_Szerkeszt::Tfrm_Szerkeszt(DataSet *ugyfel, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Szerkeszt"), parent), m_ugyfel(ugyfel),
      m_tipusValaszto([this](int tipus) { return TipusValaszt(tipus, true, this); })
{
    setWindowTitle(QStringLiteral("Szerkesztés"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(552, 533);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *lapok = new QTabWidget(this);
    lapok->setObjectName(QStringLiteral("PageControl1"));
    lapok->setGeometry(0, 0, 552, 481);
    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("TabSheet1"));
    auto *megj = new QWidget;
    megj->setObjectName(QStringLiteral("TabSheet2"));
    lapok->addTab(alt, style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                  QStringLiteral("Általános adatok"));
    lapok->addTab(megj, style()->standardIcon(QStyle::SP_FileDialogContentsView),
                  QStringLiteral("Megjegyzés"));

    DataSet *u = ugyfel;
    // The check boxes' widths follow their captions, fitted when the dialog is first shown.
    auto *DBCheckBox1 = addBoundCheckBox("DBCheckBox1", "aktív?", {464, 4}, u, "Aktiv", alt);
    DBEdit2 = addBound<BoundLineEdit>("DBEdit2", "tag neve", {12, 36, 353, 24}, u, "Ugyfel_nev", alt);
    // The type name is shown, not typed: it is read-only here and changes only through the type
    // button.
    auto *tipusNev = addBound<BoundLineEdit>("DBEdit4", "típus", {372, 36, 129, 21}, u, "tipus_nev", alt);
    auto *btnUgyfelValaszt = addButton("btnUgyfelValaszt", {}, {504, 36, 25, 21}, alt);
    DBEdit3 = addBound<BoundLineEdit>("DBEdit3", "sorszám", {12, 84, 93, 24}, u, "Sorszam", alt);
    auto *DBEdit11 = addBound<BoundLineEdit>("DBEdit11", "szig.sz.", {112, 84, 101, 21}, u, "Szigszam", alt);
    auto *DBEdit7 = addBound<BoundLineEdit>("DBEdit7", "telefon", {220, 84, 145, 21}, u, "Telefon", alt);
    // Edits created with no caption get theirs from the free-field loop below.
    auto *DBEdit6 = addBound<BoundLineEdit>("DBEdit6", {}, {372, 84, 157, 21}, u, "torvkep", alt);
    auto *DBEdit5 = addBound<BoundLineEdit>("DBEdit5", "szül.hely", {12, 128, 181, 21}, u, "Szulhely", alt);
    Dat_szul = addControl<BoundDateEdit>("Dat_szul", "szül.dat.", {200, 128, 125, 21}, alt);
    auto *DBEdit19 = addBound<BoundLineEdit>("DBEdit19", {}, {332, 128, 197, 21}, u, "anya", alt);
    DBEdit8 = addBound<BoundLineEdit>("DBEdit8", "irsz.", {12, 172, 53, 21}, u, "Cim_irsz", alt);
    auto *DBEdit9 = addBound<BoundLineEdit>("DBEdit9", "város", {72, 172, 100, 21}, u, "Cim_varos", alt);
    auto *DBEdit10 = addBound<BoundLineEdit>("DBEdit10", "cím", {180, 172, 349, 21}, u, "Cim_cim", alt);
    auto *DBEdit12 =
        addBound<BoundLineEdit>("DBEdit12", "horg.ig.sz", {12, 216, 145, 24}, u, "Horgigszam", alt);
    auto *DBEdit1 =
        addBound<BoundLineEdit>("DBEdit1", "horg.vizsga", {164, 216, 137, 21}, u, "Horgvizsga", alt);
    auto *DBEdit13 =
        addBound<BoundLineEdit>("DBEdit13", "állami horgászjegy", {308, 216, 221, 21}, u, "Horgaszjegy", alt);
    auto *DBEdit14 = addBound<BoundLineEdit>("DBEdit14", "ter.eng", {12, 260, 197, 21}, u, "Tereng", alt);
    auto *DBEdit20 = addBound<BoundLineEdit>("DBEdit20", {}, {220, 260, 309, 21}, u, "taglap", alt);
    auto *DBEdit21 = addBound<BoundLineEdit>("DBEdit21", {}, {12, 304, 169, 21}, u, "csonak", alt);
    auto *DBEdit15 = addBound<BoundLineEdit>("DBEdit15", {}, {188, 304, 185, 21}, u, "horgaszhely", alt);
    auto *DBEdit16 =
        addBound<BoundLineEdit>("DBEdit16", "horgászhely m2", {380, 304, 149, 21}, u, "horgaszhelym2", alt);
    Dat_tag = addControl<BoundDateEdit>("Dat_tag", "tagság dat.", {12, 348, 121, 21}, alt);
    Dat_belep = addControl<BoundDateEdit>("Dat_belep", "belép.dat.", {140, 348, 133, 21}, alt);
    auto *DBEdit17 =
        addBound<BoundLineEdit>("DBEdit17", "kilép.dat", {280, 348, 105, 21}, u, "Dat_kilep", alt);
    // The small button beside the exit date; it empties that date through KilepesTorles.
    auto *BitBtn1 = addButton("BitBtn1", {}, {388, 348, 25, 21}, alt);
    auto *DBEdit22 = addBound<BoundLineEdit>("DBEdit22", {}, {12, 392, 121, 21}, u, "fognaplo", alt);
    auto *DBEdit18 =
        addBound<BoundLineEdit>("DBEdit18", "kizáró hat.", {140, 392, 273, 21}, u, "Kizarohat", alt);
    auto *DBCheckBox2 =
        addBoundCheckBox("DBCheckBox2", "Fogási naplót leadta?", {12, 424}, u, "fognaplead", alt);
    auto *DBCheckBox3 =
        addBoundCheckBox("DBCheckBox3", "Könyv.véd.napon megjelent?", {236, 424}, u, "korvednap", alt);
    // When the member signed the club's data-handling notice.
    auto *DBEdit23 = addBound<BoundLineEdit>("DBEdit23", "adatkezelési nyilatkozat", {12, 468, 121, 21}, u,
                                             "adatkezeles", alt);
    // The free fields m1 ... m6; their captions come from the settings on show.
    const std::pair<QWidget *, const char *> szabad[6] = {
        {DBEdit19, "anyja neve"},   {DBEdit20, "MOHOSZ tagsági lap"}, {DBEdit21, "csónakkikötő"},
        {DBEdit22, "fogási napló"}, {DBEdit6, "törvényes képviselő"}, {DBEdit15, "horgászhely"}};
    // Pairs each free field with its default caption in order: m1 goes to DBEdit19, m2 to
    // DBEdit20, and so on through m6 to DBEdit15. Index i is the caption's number minus one, and
    // firstShow later replaces the text with Beall().m[i].
    for (int i = 0; i < 6; ++i)
        m_caption[i] = addCaption(QStringLiteral("m%1").arg(i + 1), szabad[i].second, szabad[i].first);

    for (BoundLineEdit *e : {DBEdit2, DBEdit3, DBEdit12})
        e->setFont(nagyBetu());
    for (BoundLineEdit *e : {DBEdit11, DBEdit12, DBEdit1, DBEdit13, DBEdit14, DBEdit20, DBEdit21, DBEdit15})
        e->setUpperCase(true);
    for (QCheckBox *c : {DBCheckBox1, DBCheckBox2, DBCheckBox3})
        c->setLayoutDirection(Qt::RightToLeft); // the captions at the left of the boxes
    // The date pickers are not bound: they reach the record only on OK.
    for (BoundDateEdit *d : {Dat_szul, Dat_tag, Dat_belep})
        d->setCalendarPopup(false);
    tipusNev->setReadOnly(true);
    // ClickFocus and the field's absence from setTabOrder keep Tab from stopping on the read-only
    // type name. The window-coloured base marks it as not editable.
    tipusNev->setFocusPolicy(Qt::ClickFocus);
    QPalette p = tipusNev->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    tipusNev->setPalette(p);
    btnUgyfelValaszt->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    for (QPushButton *b : {btnUgyfelValaszt, BitBtn1})
        b->setIconSize(QSize(14, 14));
    // Every digit of the short date has its place; the separators are typed over.
    QString maszk = QString::fromLatin1(Formats::ShortDate);
    maszk.replace(QRegularExpression(QStringLiteral("[yMd]")), QStringLiteral("0"));
    for (BoundLineEdit *e : {DBEdit17, DBEdit23})
        e->setInputMask(maszk + QStringLiteral(";_"));

    auto *Image1 = new QLabel(alt);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(464, 372, 64, 64);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(64, 64));

    // The note memo fills the second tab; Tab leaves it instead of inserting a tab character.
    auto *DBMemo1 = new BoundMemo(megj);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPixelSize(12);
    DBMemo1->setFont(courier);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->bind(u, "Megjegyzes");
    auto *memoHely = new QVBoxLayout(megj);
    memoHely->setContentsMargins(0, 0, 0, 0);
    memoHely->addWidget(DBMemo1);

    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {368, 496, 75, 25});
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {456, 496, 75, 25});

    // The order runs through the general tab row by row, then OK and Cancel, then the tab bar and
    // the memo.
    setTabOrder({DBEdit2, btnUgyfelValaszt, DBEdit3,  DBEdit11, DBEdit7,  DBEdit6,     DBCheckBox1,
                 DBEdit5, Dat_szul,         DBEdit19, DBEdit8,  DBEdit9,  DBEdit10,    DBEdit12,
                 DBEdit1, DBEdit13,         DBEdit14, DBEdit20, DBEdit21, DBEdit15,    DBEdit16,
                 Dat_tag, Dat_belep,        DBEdit17, DBEdit22, DBEdit18, DBCheckBox2, DBCheckBox3,
                 BitBtn1, DBEdit23,         Button1,  Button2,  lapok,    DBMemo1});

    // Leaving the postal code field triggers the town lookup in eventFilter.
    DBEdit8->installEventFilter(this);
    connect(btnUgyfelValaszt, &QPushButton::clicked, this, guarded(this, &Tfrm_Szerkeszt::TipusValasztas));
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &Tfrm_Szerkeszt::KilepesTorles));
    // OK runs Rendben rather than accept, so pending text and the dates are written first.
    connect(Button1, &QPushButton::clicked, this, guarded(this, &Tfrm_Szerkeszt::Rendben));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
}

// On the first show the name edit takes the focus, the unbound pickers get the row's dates, and
// the six free-field captions take the settings' texts.
void Tfrm_Szerkeszt::firstShow()
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    Dat_szul->setDateValue(m_ugyfel->value("Dat_szul"));
    Dat_tag->setDateValue(m_ugyfel->value("Dat_tag"));
    Dat_belep->setDateValue(m_ugyfel->value("Dat_belep"));
    for (int i = 0; i < 6; ++i)
        m_caption[i]->setText(Beall().m[size_t(i)]);
}

bool Tfrm_Szerkeszt::eventFilter(QObject *obj, QEvent *e)
{
    // Switching to another window or opening a menu is not leaving the field.
    if (obj == DBEdit8 && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        // Any other reason, such as Tab or a click elsewhere, runs the lookup; the event itself is
        // still passed on.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runGuarded(this, [this] { IrszKeres(); });
    }
    return QDialog::eventFilter(obj, e);
}

// Example: the town is empty or equal to the settings' default town, and postal code 1234 is
// stored twice, under Id 3 and Id 5. The town then becomes the one stored under Id 3. When no row
// has the code, the town is left as it was.
void Tfrm_Szerkeszt::IrszKeres()
{
    // A town the user typed is never overwritten; the default town is only a proposal.
    const QString varos = NullSzoveg(m_ugyfel->value("Cim_varos"), QString());
    if (!varos.isEmpty() && varos != Beall().AlapVaros)
        return;
    Db::Statement st(QStringLiteral("SELECT varos FROM irsz WHERE irsz = ? ORDER BY Id LIMIT 1"));
    // A null postal code is looked up as an empty text.
    st.bind(QVariantList{NullSzoveg(m_ugyfel->value("Cim_irsz"), QString())});
    if (st.step())
        m_ugyfel->setValue("Cim_varos", st.column(0));
}

void Tfrm_Szerkeszt::TipusValasztas()
{
    // A member without a type starts the picker at 0.
    const int tipus = m_tipusValaszto(NullEgesz(m_ugyfel->value("Tipus"), 0));
    if (tipus != -1)
        m_ugyfel->setValue("Tipus", tipus);
    // The focus moves on to the serial number whether or not a type was chosen.
    DBEdit3->setFocus(Qt::OtherFocusReason);
}

void Tfrm_Szerkeszt::KilepesTorles()
{
    // A null QVariant stores no exit date at all, rather than an empty text.
    m_ugyfel->setValue("Dat_kilep", QVariant());
}

void Tfrm_Szerkeszt::Rendben()
{
    // A number or date still being typed goes into the row first; a refused one keeps the dialog open.
    for (BoundLineEdit *e : findChildren<BoundLineEdit *>())
        if (!e->commit())
            return;
    // Only now do the pickers' dates reach the row, so Cancel leaves the row's three dates as they
    // were.
    m_ugyfel->setValue("Dat_szul", Dat_szul->dateValue());
    m_ugyfel->setValue("Dat_tag", Dat_tag->dateValue());
    m_ugyfel->setValue("Dat_belep", Dat_belep->dateValue());
    accept();
}
