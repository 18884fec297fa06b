#include "admin/Beallit.h"

#include "admin/Tulajdonos.h"
#include "foundation/Beall.h"
#include "foundation/IniFile.h"
#include "foundation/Schema.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/db/Server.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ServerConnection.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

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
    // The pages: the program's settings, the fee reminder letter, the
    // catch-log deadline and where the tables live. The tabs are switched
    // with Ctrl+Tab; Tab walks the controls of the page shown.
    auto *lapok = new QTabWidget(this);
    lapok->setObjectName(QStringLiteral("PageControl1"));
    lapok->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto *lap1 = new QWidget;
    auto *lap2 = new QWidget;
    auto *lap3 = new QWidget;
    auto *lap4 = new QWidget;
    lap1->setObjectName(QStringLiteral("tsAltalanos"));
    lap2->setObjectName(QStringLiteral("tsFelszolitas"));
    lap3->setObjectName(QStringLiteral("tsFognaplo"));
    lap4->setObjectName(QStringLiteral("tsAdatbazis"));
    lapok->addTab(lap1, QStringLiteral("Általános"));
    lapok->addTab(lap2, QStringLiteral("Felszólítás"));
    lapok->addTab(lap3, QStringLiteral("Fogási napló"));
    lapok->addTab(lap4, QStringLiteral("Adatbázis"));
    m_lapok = lapok;
    const int fulMagas = lapok->tabBar()->sizeHint().height();
    lapok->setGeometry(0, 0, 436, 384 + fulMagas);
    setFixedSize(436, 384 + fulMagas);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    CheckBox1 = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), lap1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->move(16, 16);
    Edit1 = addControl<QLineEdit>("Edit1", "alapértelmezett város", {16, 64, 269, 21}, lap1);
    korlatozottGepeles(Edit1);
    auto *DBCheckBox1 =
        addBoundCheckBox("DBCheckBox1", "Belépésnél jelszót kér", {16, 100}, beallit, "vanbelep", lap1);
    Edit2 = addControl<QLineEdit>("Edit2", "adatbázis elérési útvonala", {16, 144, 373, 21}, lap1);
    korlatozottGepeles(Edit2);
    auto *BitBtn1 = addButton(QStringLiteral("BitBtn1"), {}, {392, 140, 33, 33}, lap1);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn1->setIconSize(QSize(20, 20));

    // The captions of the six free member fields, three rows of two.
    BoundLineEdit *mezo[6];
    for (int i = 0; i < 6; ++i)
        mezo[i] = addBound<BoundLineEdit>(
            QStringLiteral("DBEdit%1").arg(i + 1), QStringLiteral("mező %1.").arg(i + 1),
            {i % 2 ? 152 : 20, 200 + 48 * (i / 2), 121, 21}, beallit, QStringLiteral("m%1").arg(i + 1), lap1);

    // How long the change history is kept, and after how many years a former
    // member who paid nothing since is offered for anonymisation.
    auto *DBEdit9 = addBound<BoundLineEdit>("DBEdit9", "változásnapló (év)", {20, 344, 121, 21}, beallit,
                                            "valtozasev", lap1);
    auto *DBEdit10 = addBound<BoundLineEdit>("DBEdit10", "volt tagok (év)", {152, 344, 121, 21}, beallit,
                                            "megorzesev", lap1);

    auto *Image1 = new QLabel(lap1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(348, 12, 64, 64);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(64, 64));

    auto *btnTulajdonos = addButton(QStringLiteral("btnTulajdonos"), QStringLiteral("Egyesület adatai..."),
                                    {286, 222, 125, 25}, lap1);
    // The fee reminder letter: its body with the placeholders, and the fee and
    // deadline it names. The bank account is the association's (its data).
    auto *DBMemo1 = addBound<BoundMemo>(QStringLiteral("DBMemo1"), QStringLiteral("a felszólító levél szövege"),
                                        {12, 28, 410, 128}, beallit, QStringLiteral("felsz_szoveg"), lap2);
    DBMemo1->setTabChangesFocus(true);
    auto *helyettesitok = new QLabel(QStringLiteral("Behelyettesíthető: {nev} {ev} {osszeg} {hatarido} {szamlaszam} "
                                                    "{sorszam} {felszolitas} (hányadik felszólítás az évben); "
                                                    "a bankszámlaszám az egyesület adataiból való."),
                                     lap2);
    helyettesitok->setObjectName(QStringLiteral("lblHelyettesitok"));
    helyettesitok->setWordWrap(true);
    helyettesitok->setGeometry(12, 160, 410, 50);
    auto *DBEdit7 = addBound<BoundLineEdit>(QStringLiteral("DBEdit7"), QStringLiteral("tagdíj összege (Ft)"),
                                            {12, 232, 121, 21}, beallit, QStringLiteral("tagdij_osszeg"), lap2);
    DBEdit7->setAlignment(Qt::AlignRight);
    auto *DBEdit8 = addBound<BoundLineEdit>(QStringLiteral("DBEdit8"), QStringLiteral("fizetési határidő"),
                                            {152, 232, 160, 21}, beallit, QStringLiteral("tagdij_hatarido"), lap2);

    // The day by which last year's catch logs are due.
    m_hatarido = addBound<BoundLineEdit>(QStringLiteral("edHatarido"), {}, {16, 36, 60, 21}, beallit,
                                         QStringLiteral("fognaplo_hatarido"), lap3);
    addCaption(QStringLiteral("lblHatarido"), QStringLiteral("Leadási határidő (hónap.nap)"), m_hatarido,
               {16, 16, 260, 16});

    // The age categories of the statistics, by the age reached in the year.
    auto *korcsoportok = new QLabel(QStringLiteral("Korcsoportok az évben betöltött életkor szerint:"), lap3);
    korcsoportok->setObjectName(QStringLiteral("lblKorcsoportok"));
    korcsoportok->setGeometry(16, 80, 400, 16);
    const struct {
        const char *nev, *felirat, *mezo;
    } korok[] = {{"seKorGyermek", "gyermek: legfeljebb", "kor_gyermek"},
                 {"seKorIfjusagi", "ifjúsági: legfeljebb", "kor_ifjusagi"},
                 {"seKorIdos", "idős: legalább", "kor_idos"}};
    for (int i = 0; i < 3; ++i) {
        const QString mezo = QLatin1String(korok[i].mezo);
        // An empty bound counts as the rule's default, so the default is what is shown.
        if (beallit->value(mezo).isNull())
            beallit->setValue(mezo, Schema::table("beallit")->field(mezo)->initial);
        const QString nev = QLatin1String(korok[i].nev);
        m_korok[i] = addBound<BoundSpinBox>(nev, {}, {16 + 136 * i, 124, 70, 21}, beallit, mezo, lap3);
        addCaption("lbl" + nev, QString::fromUtf8(korok[i].felirat), m_korok[i], {16 + 136 * i, 104, 130, 16});
        m_korok[i]->setRange(0, 120);
        m_korok[i]->setSuffix(QStringLiteral(" év"));
    }

    // Where this workstation's tables live: the data folder's own file, or a
    // PostgreSQL server. The password typed here serves only the test.
    cbMotor = addControl<QComboBox>(QStringLiteral("cbMotor"), QStringLiteral("adatbázis-kezelő"), {16, 36, 160, 21}, lap4);
    cbMotor->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")});
    auto *motorInfo = new QLabel(QStringLiteral("SQLite: az adatmappa fájlja, beállítás nélkül. PostgreSQL: "
                                                "több munkaállomás közös adatbázis-kiszolgálója."),
                                 lap4);
    motorInfo->setObjectName(QStringLiteral("lblMotor"));
    motorInfo->setWordWrap(true);
    motorInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    motorInfo->setGeometry(196, 16, 225, 64);
    edKiszolgalo = addControl<QLineEdit>(QStringLiteral("edKiszolgalo"), QStringLiteral("kiszolgáló"), {16, 92, 269, 21}, lap4);
    edKiszolgalo->setMaxLength(255);
    edPort = addControl<QLineEdit>(QStringLiteral("edPort"), QStringLiteral("port"), {296, 92, 60, 21}, lap4);
    edAdatbazis = addControl<QLineEdit>(QStringLiteral("edAdatbazis"), QStringLiteral("adatbázis"), {16, 140, 160, 21}, lap4);
    edFelhasznalo = addControl<QLineEdit>(QStringLiteral("edFelhasznalo"), QStringLiteral("felhasználó"), {196, 140, 160, 21}, lap4);
    // The server's names are at most 63 bytes.
    edAdatbazis->setMaxLength(63);
    edFelhasznalo->setMaxLength(63);
    edJelszo = addControl<QLineEdit>(QStringLiteral("edJelszo"), QStringLiteral("jelszó (csak a próbához)"), {16, 188, 160, 21}, lap4);
    edJelszo->setEchoMode(QLineEdit::Password);
    auto *jelszoInfo = new QLabel(QStringLiteral("A jelszót a program nem tárolja: induláskor a jelszófájlból "
                                                 "(~/.pgpass) veszi, vagy megkérdezi."),
                                  lap4);
    jelszoInfo->setObjectName(QStringLiteral("lblJelszo"));
    jelszoInfo->setWordWrap(true);
    jelszoInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    jelszoInfo->setGeometry(196, 172, 225, 50);
    btnProba = addButton(QStringLiteral("btnProba"), QStringLiteral("Kapcsolat próbája"), {16, 224, 160, 25}, lap4);
    lblProba = new QLabel(lap4);
    lblProba->setObjectName(QStringLiteral("lblProba"));
    lblProba->setWordWrap(true);
    lblProba->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProba->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProba->setGeometry(16, 258, 305, 90);

    const Db::ServerSettings s = Db::ServerSettings::read(IniFile(folders().settingsFile));
    cbMotor->setCurrentIndex(s.motor == Db::Engine::PostgreSQL ? 1 : 0);
    edKiszolgalo->setText(s.kiszolgalo);
    edPort->setText(QString::number(s.port));
    edAdatbazis->setText(s.adatbazis);
    edFelhasznalo->setText(s.felhasznalo);
    motorValt();
    // A result shown belongs to the values it was got with.
    for (QLineEdit *e : {edKiszolgalo, edPort, edAdatbazis, edFelhasznalo, edJelszo})
        connect(e, &QLineEdit::textEdited, lblProba, &QLabel::clear);
    connect(cbMotor, &QComboBox::currentIndexChanged, this, [this] { motorValt(); });

    // OK and Mégsem serve every page, at the same place on each.
    lapok->setCurrentIndex(0);
    auto *Button1 = addButton(QStringLiteral("Button1"), QStringLiteral("OK"), {336, 260 + fulMagas, 75, 25});
    auto *Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Mégsem"), {336, 292 + fulMagas, 75, 25});
    setTabOrder({Edit1, CheckBox1, Edit2, mezo[0], mezo[1], mezo[2], mezo[3], mezo[4], mezo[5], DBEdit9, DBEdit10, Button1,
                 Button2, BitBtn1, DBCheckBox1, btnTulajdonos, DBMemo1, DBEdit7, DBEdit8,
                 m_hatarido, m_korok[0], m_korok[1], m_korok[2], cbMotor, edKiszolgalo, edPort, edAdatbazis, edFelhasznalo, edJelszo, btnProba});

    CheckBox1->setChecked(Beall().TeljesKep);
    korlatozottSzoveg(Edit1, Beall().AlapVaros);
    korlatozottSzoveg(Edit2, Beall().Utvonal);
    Edit1->setFocus();

    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &Tfrm_Beallit::Tallozas));
    connect(btnTulajdonos, &QPushButton::clicked, this, guarded(this, [this] { TulajdonosSzerkeszt(this); }));
    connect(btnProba, &QPushButton::clicked, this, guarded(this, &Tfrm_Beallit::Proba));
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
    // A number still being typed goes into the row first; a refused one keeps the dialog open.
    if (!commitEdits())
        return;
    // With the login on and nobody holding a password, nobody could start the program again.
    if (m_beallit->value("vanbelep").toString() == QLatin1String("I") &&
        Db::scalar(QStringLiteral("SELECT count(*) FROM felhasznalo WHERE jelszo_hash IS NOT NULL OR jelszo IS NOT NULL")).toInt() == 0) {
        HibaUzenet(QStringLiteral("A belépés nem kérhető, amíg nincs jelszóval rendelkező felhasználó."), this);
        return;
    }
    // An empty deadline is the default one.
    const QString hatarido = m_beallit->value("fognaplo_hatarido").toString();
    if (!hatarido.isEmpty() && !HonapNapErvenyes(hatarido)) {
        m_lapok->setCurrentWidget(m_hatarido->parentWidget());
        m_hatarido->setFocus();
        HibaUzenet(QStringLiteral("A leadási határidő hónap.nap alakú nap legyen, például 02.28."), this);
        return;
    }
    // The categories follow one another: a child is younger than a junior, a junior than the elderly.
    const int gyermek = m_korok[0]->value(), ifjusagi = m_korok[1]->value(), idos = m_korok[2]->value();
    if (gyermek >= ifjusagi || ifjusagi >= idos) {
        m_lapok->setCurrentWidget(m_korok[0]->parentWidget());
        m_korok[gyermek >= ifjusagi ? 0 : 1]->setFocus();
        HibaUzenet(QStringLiteral("A korhatárok növekvő sorrendben legyenek: gyermek < ifjúsági < idős."), this);
        return;
    }
    Db::ServerSettings s;
    if (!kiszolgalo(s))
        return;
    IniFile ini(folders().settingsFile);
    s.write(ini);
    if (!ini.save()) {
        HibaUzenet(QStringLiteral("A beállítások nem írhatók ide: %1").arg(QDir::toNativeSeparators(ini.path())), this);
        return;
    }
    accept();
}

void Tfrm_Beallit::motorValt()
{
    const bool kiszolgalos = cbMotor->currentIndex() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{edKiszolgalo, edPort, edAdatbazis, edFelhasznalo, edJelszo, btnProba})
        w->setEnabled(kiszolgalos);
    lblProba->clear();
}

bool Tfrm_Beallit::kiszolgalo(Db::ServerSettings &s)
{
    s.motor = cbMotor->currentIndex() == 1 ? Db::Engine::PostgreSQL : Db::Engine::SQLite;
    bool szam = false;
    const int port = edPort->text().trimmed().toInt(&szam);
    // The port is checked only where it can be typed: with SQLite it is kept
    // for later, and one that is no port gives way to the default.
    if (szam && port >= 1 && port <= 65535) {
        s.port = port;
    } else if (s.motor == Db::Engine::PostgreSQL) {
        m_lapok->setCurrentWidget(edPort->parentWidget());
        edPort->setFocus();
        HibaUzenet(QStringLiteral("A port 1 és 65535 közötti egész szám legyen."), this);
        return false;
    }
    s.kiszolgalo = edKiszolgalo->text().trimmed();
    s.adatbazis = edAdatbazis->text().trimmed();
    s.felhasznalo = edFelhasznalo->text().trimmed();
    return true;
}

void Tfrm_Beallit::Proba()
{
    Db::ServerSettings s;
    if (!kiszolgalo(s))
        return;
    s.jelszo = edJelszo->text();
    const QString hiba = testConnectionWaiting(s);
    lblProba->setText(hiba.isEmpty() ? QStringLiteral("Kapcsolat rendben.") : hiba);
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
