/*
 * Gives the period dialog its five quick ranges, each computed by a free function from a reference
 * day, and builds the dialog itself: two date editors, five range buttons, a drawn calendar image
 * and OK and Cancel. A range button passes its function to Beallit, which computes one span from
 * m_ma or today and writes both editors. IdoszakMegad puts the caller's two dates in a dialog on
 * the stack, runs it modally and copies the editors back only after OK.
 */
#include "payments/Idoszak.h"

#include "foundation/Beall.h"
#include "foundation/Formats.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

Idokoz EzAHet(const QDate &ma)
{
    // A Wednesday (dayOfWeek 3) moves back 2 days to its Monday, and a Sunday (7) moves back 6, so
    // Sunday closes the week and never opens the next one.
    const QDate hetfo = ma.addDays(1 - ma.dayOfWeek()); // dayOfWeek: Monday 1 ... Sunday 7
    return {hetfo, hetfo.addDays(6)};
}

Idokoz EzAHonap(const QDate &ma)
{
    // daysInMonth follows the month of ma, so February ends on the 28th or 29th as the year
    // demands.
    return {QDate(ma.year(), ma.month(), 1), QDate(ma.year(), ma.month(), ma.daysInMonth())};
}

Idokoz MultHonap(const QDate &ma)
{
    // The first of ma's month moved back one month always lands in the previous month, and January
    // goes to December of the year before.
    return EzAHonap(QDate(ma.year(), ma.month(), 1).addMonths(-1));
}

Idokoz Iden(const QDate &ma)
{
    return {QDate(ma.year(), 1, 1), QDate(ma.year(), 12, 31)};
}

Idokoz Tavaly(const QDate &ma)
{
    // Only the year of the shifted day is used, so a 29 February that addYears moves to 28
    // February still gives the right year.
    return Iden(ma.addYears(-1));
}

// addMonths keeps the day where the month has it and takes the month's last day otherwise.
QDate EgyHonappalKorabban(const QDate &d)
{
    return d.addMonths(-1);
}

namespace {

// The dialog's decoration: a calendar sheet.
QPixmap naptarKep()
{
    // Drawn on a transparent 64 by 64 pixmap; the .5 offsets put the 1-pixel outline on pixel
    // centres so the antialiased edges stay sharp.
    QPixmap kep(64, 64);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 8.5, 55, 51));
    p.setBrush(QColor(192, 40, 40));
    p.drawRect(QRectF(4.5, 8.5, 55, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    // Four rows of five grey cells form the day grid below the red band drawn at the top of the
    // sheet.
    for (int sor = 0; sor < 4; ++sor)
        for (int oszlop = 0; oszlop < 5; ++oszlop)
            p.drawRect(QRectF(10 + oszlop * 10, 27 + sor * 8, 6, 5));
    p.setBrush(QColor(60, 60, 60));
    // Two dark rounded bars at x 16 and 44 reach from y 4 to 13, above the sheet's top edge at
    // 8.5.
    for (int x : {16, 44})
        p.drawRoundedRect(QRectF(x, 4, 4, 9), 2, 2);
    return kep;
}

} // namespace

Tfrm_Idoszak::Tfrm_Idoszak(QWidget *parent) : EditDialog("frm_Idoszak", parent)
{
    setWindowTitle(QStringLiteral("Időszak megadása"));
    setFixedSize(258, 321);
    setFont(QFont("Tahoma"));

    auto *idoszak = new QGroupBox(QStringLiteral("Időszak"), this);
    idoszak->setObjectName("GroupBox1");
    idoszak->setGeometry(8, 8, 242, 82);
    eAlso = addControl<QDateEdit>("eAlso", {}, {18, 22, 205, 21}, idoszak);
    eFelso = addControl<QDateEdit>("eFelso", {}, {18, 50, 205, 21}, idoszak);
    // Both editors use the program's short date format and open a calendar popup.
    for (QDateEdit *e : {eAlso, eFelso}) {
        e->setDisplayFormat(QString::fromLatin1(Formats::ShortDate));
        e->setCalendarPopup(true);
    }

    auto *intervallum = new QGroupBox(QStringLiteral("Intervallum"), this);
    intervallum->setObjectName("GroupBox2");
    intervallum->setGeometry(8, 98, 242, 149);
    auto *Button3 =
        addButton(QStringLiteral("Button3"), QStringLiteral("Ez a hét"), {18, 20, 205, 23}, intervallum);
    auto *Button4 =
        addButton(QStringLiteral("Button4"), QStringLiteral("Ez a hónap"), {18, 45, 205, 23}, intervallum);
    auto *Button5 =
        addButton(QStringLiteral("Button5"), QStringLiteral("Múlt hónap"), {18, 70, 205, 23}, intervallum);
    auto *Button6 =
        addButton(QStringLiteral("Button6"), QStringLiteral("Idén"), {18, 95, 205, 23}, intervallum);
    auto *Button7 =
        addButton(QStringLiteral("Button7"), QStringLiteral("Tavaly"), {18, 120, 205, 23}, intervallum);

    auto *Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 253, 64, 64);
    Image1->setPixmap(naptarKep());

    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {94, 289, 75, 25});
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {175, 289, 75, 25});

    // The two dates come first, then OK and Cancel, so Tab from the to day goes straight to OK;
    // the quick buttons come last.
    setTabOrder({eAlso, eFelso, Button1, Button2, Button3, Button4, Button5, Button6, Button7});

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Each button passes its range function by pointer; none of these lambdas computes a date
    // itself.
    connect(Button3, &QPushButton::clicked, this, [this] { Beallit(EzAHet); });
    connect(Button4, &QPushButton::clicked, this, [this] { Beallit(EzAHonap); });
    connect(Button5, &QPushButton::clicked, this, [this] { Beallit(MultHonap); });
    connect(Button6, &QPushButton::clicked, this, [this] { Beallit(Iden); });
    connect(Button7, &QPushButton::clicked, this, [this] { Beallit(Tavaly); });
    enableDialogBehaviour(this);
    eAlso->setFocus();
}

void Tfrm_Idoszak::Beallit(Idokoz (*valasztas)(const QDate &))
{
    // A single span is computed and then written to both editors, so the from and to days always
    // come from the same reference day.
    const Idokoz k = valasztas(m_ma.isValid() ? m_ma : QDate::currentDate());
    eAlso->setDate(k.also);
    eFelso->setDate(k.felso);
}

bool IdoszakMegad(QDate &also, QDate &felso, const QString &felirat, QWidget *owner)
{
    Tfrm_Idoszak dlg(owner);
    dlg.also()->setDate(also);
    dlg.felso()->setDate(felso);
    if (!felirat.isEmpty())
        dlg.setWindowTitle(felirat);
    // also and felso are only read back after an accepted exec, so a cancel returns before either
    // is assigned.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    also = dlg.also()->date();
    felso = dlg.felso()->date();
    return true;
}
