#include "admin/Beallit.h"

#include "admin/Tulajdonos.h"
#include "foundation/Beall.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

const int Gepelheto = 42; // characters that can be typed into the town and the folder

// A longer text given by the program (a folder path) is kept whole; typing never
// makes the text longer than Gepelheto characters or than it already is.
void korlatozottSzoveg(QLineEdit *e, const QString &text)
{
    e->setMaxLength(qMax(Gepelheto, int(text.length())));
    e->setText(text);
}

// Typing keeps the limit at Gepelheto characters or at what the text already has.
void korlatozottGepeles(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e,
                     [e] { e->setMaxLength(qMax(Gepelheto, int(e->text().length()))); });
}

} // namespace

Tfrm_Beallit::Tfrm_Beallit(DataSet *beallit, QWidget *parent)
    : EditDialog(QStringLiteral("frm_Beallit"), parent), m_beallit(beallit)
{
    setWindowTitle(QStringLiteral("Beállítások"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(436, 380);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    CheckBox1 = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(16, 16);
    Edit1 = addControl<QLineEdit>("Edit1", "alapértelmezett város", {16, 64, 269, 21});
    korlatozottGepeles(Edit1);
    auto *DBCheckBox1 =
        addBoundCheckBox("DBCheckBox1", "Belépésnél jelszót kér", {16, 100}, beallit, "vanbelep");
    Edit2 = addControl<QLineEdit>("Edit2", "adatbázis elérési útvonala", {16, 144, 373, 21});
    korlatozottGepeles(Edit2);
    auto *BitBtn1 = addButton(QStringLiteral("BitBtn1"), {}, {392, 140, 33, 33});
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn1->setIconSize(QSize(20, 20));

    // The captions of the six free member fields, three rows of two.
    BoundLineEdit *mezo[6];
    for (int i = 0; i < 6; ++i)
        mezo[i] = addBound<BoundLineEdit>(
            QStringLiteral("DBEdit%1").arg(i + 1), QStringLiteral("mező %1.").arg(i + 1),
            {i % 2 ? 152 : 20, 200 + 48 * (i / 2), 121, 21}, beallit, QStringLiteral("m%1").arg(i + 1));

    // How long the change history is kept, and after how many years a former
    // member who paid nothing since is offered for anonymisation.
    auto *DBEdit7 = addBound<BoundLineEdit>("DBEdit7", "változásnapló (év)", {20, 344, 121, 21}, beallit,
                                            "valtozasev");
    auto *DBEdit8 = addBound<BoundLineEdit>("DBEdit8", "volt tagok (év)", {152, 344, 121, 21}, beallit,
                                            "megorzesev");

    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(348, 12, 64, 64);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(64, 64));

    auto *btnTulajdonos = addButton(QStringLiteral("btnTulajdonos"), QStringLiteral("Egyesület adatai..."),
                                    {286, 222, 125, 25});
    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {336, 260, 75, 25});
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {336, 292, 75, 25});
    setTabOrder({Edit1, CheckBox1, Edit2, mezo[0], mezo[1], mezo[2], mezo[3], mezo[4], mezo[5], DBEdit7, DBEdit8, Button1,
                 Button2, BitBtn1, DBCheckBox1, btnTulajdonos});

    CheckBox1->setChecked(Beall().TeljesKep);
    korlatozottSzoveg(Edit1, Beall().AlapVaros);
    korlatozottSzoveg(Edit2, Beall().Utvonal);
    Edit1->setFocus();

    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &Tfrm_Beallit::Tallozas));
    connect(btnTulajdonos, &QPushButton::clicked, this, guarded(this, [this] { TulajdonosSzerkeszt(this); }));
    connect(Button1, &QPushButton::clicked, this, guarded(this, &Tfrm_Beallit::Rendben));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
}

void Tfrm_Beallit::Atir(TBeall &b) const
{
    b.TeljesKep = CheckBox1->isChecked();
    b.AlapVaros = Edit1->text();
    b.Utvonal = Edit2->text();
}

void Tfrm_Beallit::Tallozas()
{
    const QString mappa = FolderName(this, QString(), Edit2->text());
    if (!mappa.isEmpty())
        korlatozottSzoveg(Edit2, mappa);
}

void Tfrm_Beallit::Rendben()
{
    // With the login on and nobody holding a password, nobody could start the program again.
    if (m_beallit->value("vanbelep").toString() == QLatin1String("I") &&
        Db::scalar(QStringLiteral("SELECT count(*) FROM felhasznalo WHERE jelszo_hash IS NOT NULL OR jelszo IS NOT NULL")).toInt() == 0) {
        HibaUzenet(QStringLiteral("A belépés nem kérhető, amíg nincs jelszóval rendelkező felhasználó."), this);
        return;
    }
    accept();
}

void BeallitasokSzerkeszt(QWidget *owner)
{
    {
        DataSet beallit;
        beallit.setTable(QStringLiteral("beallit"));
        beallit.open();
        beallit.edit(); // an empty table starts a first row
        Tfrm_Beallit dlg(&beallit, owner);
        // The row first: when the storage refuses it, the settings record stays as it was too.
        if (postAfterDialog(beallit, owner, [&dlg] { return dlg.exec() == QDialog::Accepted; }))
            dlg.Atir(Beall());
    }
    FigyelmeztetoUzenet(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez!"),
                        owner);
}
