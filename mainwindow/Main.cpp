/*
 * Runs the member register's main window. Its left side is a grid of the members from the ugyfel
 * table with alphabet jump tabs, and its right side is a scrolling detail panel of labels bound to
 * the same DataSet, with the member's photo. The constructor only builds widgets and actions.
 * Inditas must then run the start: settings, the data folder (created on a first installed run),
 * the server password, and finally megnyit, which opens the database, reads the captions, runs the
 * optional login and opens the member list in name order. After that, sorting, the jump tabs,
 * searching and type filtering either reopen or filter m_ugyfel, and each change of the current
 * row refreshes the status panel, photo and fee line. closeEvent saves the window's geometry into
 * the settings and closes the list and the database.
 */
#include "mainwindow/Main.h"
#include "mainwindow/Splash.h"

#include "admin/Login.h"
#include "admin/TorzsMe.h"
#include "foundation/Beall.h"
#include "foundation/Error.h"
#include "foundation/Folders.h"
#include "foundation/Formats.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "members/Szerkeszt.h"
#include "payments/Tagdij.h"
#include "platform/db/DataFolder.h"
#include "platform/db/DataSet.h"
#include "platform/db/Server.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MenuStyle.h"
#include "catches/Leadas.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/ServerConnection.h"
#include "platform/ui/WindowPlace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The three sortable columns: field, and the label the status bar names it by.
struct SortColumn {
    // A column's index in SortColumns is its index in the grid, which is the section number that
    // Rendez receives from a header click.
    const char *field;
    const char *label;
};
const SortColumn SortColumns[] = {{"Sorszam", "sorszám"}, {"Ugyfel_nev", "tag"}, {"Horgigszam", "horg.ig.sz"}};

// Grey text for an inactive member. The selected row's lighter grey and the background of
// unselected inactive rows follow.
const QColor Inaktiv(0x80, 0x80, 0x80);
const QColor InaktivKijelolt(0xC0, 0xC0, 0xC0);
const QColor InaktivHatter(0xF5, 0xF5, 0xF5);

// A grey head-and-shoulders silhouette. At 96 by 96 it is smaller than the 132 by 100 photo box in
// both directions, so FotoHely centres it without scaling.
QPixmap nincsFoto()
{
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xB8, 0xC4));
    p.drawEllipse(QRect(30, 10, 36, 40));
    p.drawRoundedRect(QRect(14, 54, 68, 42), 18, 18);
    return pm;
}

// A server that wants a password neither Vorn.ini nor libpq's password file
// gives gets it typed, for this run only; false when the user gave none.
bool kiszolgaloJelszo(Db::ServerSettings &s, QWidget *owner)
{
    // Only PostgreSQL can need a password. When one is needed and still missing, the result is
    // whether the user typed one.
    return s.motor != Db::Engine::PostgreSQL || !Db::needsPassword(s) || askDatabasePassword(s, owner);
}

} // namespace

// The picture area of the detail panel: the member's photo placed by the
// scaling rule, or the placeholder; a click chooses a photo.
class PhotoBox : public QWidget {
public:
    static constexpr int W = 132;
    static constexpr int H = 100;

    explicit PhotoBox(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(W, H);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Kép választása"));
    }
    std::function<void()> clicked;

    // The old image is dropped first, so a missing or unreadable file leaves the placeholder
    // instead of the previous member's photo. Auto-transform turns the picture upright by its
    // orientation metadata.
    void show(const QString &file)
    {
        m_image = QImage();
        if (QFileInfo::exists(file)) {
            QImageReader reader(file);
            reader.setAutoTransform(true);
            m_image = reader.read();
        }
        update();
    }
    bool hasPhoto() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_image.isNull()) {
            // The placeholder is drawn once, on the first paint without a photo, and is reused
            // after that.
            static const QPixmap placeholder = nincsFoto();
            p.drawPixmap(Tfrm_Main::FotoHely(placeholder.size(), size()), placeholder);
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(Tfrm_Main::FotoHely(m_image.size(), size()), m_image);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The callback is set by buildDetail, so it is checked for being empty before it is
        // called.
        if (e->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    QImage m_image;
};

// The DataSet is made in the initialiser list because buildList's detail labels bind to it while
// they are built.
Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent), m_ugyfel(new DataSet(this))
{
    setObjectName("frm_Main");
    buildActions();
    buildList();
    buildMenus();
}

Tfrm_Main::~Tfrm_Main() = default;

QRect Tfrm_Main::FotoHely(const QSize &image, const QSize &area)
{
    // An image smaller than the area in both directions keeps its own size and is centred. Only
    // one that reaches the area's width or height is scaled.
    if (image.width() < area.width() && image.height() < area.height())
        return QRect(QPoint((area.width() - image.width()) / 2, (area.height() - image.height()) / 2), image);
    // The smaller ratio keeps the image's proportions and fits it inside. For example, 200×100 in
    // 132×100 gives a scale of min(0.66, 1.0) = 0.66, which draws 132×66 at offset (0, 17).
    const double scale = std::min(double(area.width()) / image.width(), double(area.height()) / image.height());
    const int w = qRound(image.width() * scale);
    const int h = qRound(image.height() * scale);
    return QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

QString Tfrm_Main::fotoUtvonal(int ugyfel)
{
    // The key is zero-padded to at least five digits, so member 42 becomes "00042.jpg". Keys above
    // 99999 simply get more digits.
    return QDir(folders().pictures()).filePath(QStringLiteral("%1.jpg").arg(ugyfel, 5, 10, QChar('0')));
}

void Tfrm_Main::buildList()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title panel: the search box at its left, the version text in bold Arial 15 px.
    auto *title = new QWidget(central);
    title->setObjectName("pnlCim");
    title->setFixedHeight(33);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 4, 8, 4);
    m_kereso = new QLineEdit(title);
    m_kereso->setObjectName("edtKereso");
    m_kereso->setFixedWidth(121);
    m_kereso->setToolTip(QStringLiteral("Sorrend szerinti keresés"));
    m_kereso->setStatusTip(QStringLiteral("Sorrend szerinti keresés"));
    QFont searchFont("Tahoma");
    searchFont.setBold(true);
    m_kereso->setFont(searchFont);
    m_cimPanel = new QLabel(title);
    m_cimPanel->setObjectName("lblCim");
    QFont titleFont("Arial");
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    m_cimPanel->setFont(titleFont);
    m_cimPanel->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(m_kereso);
    titleLayout->addWidget(m_cimPanel, 1);
    layout->addWidget(title);

    auto *large = new QToolBar(central);
    large->setObjectName("tbNagy");
    layout->addWidget(large);

    // The list area: grid and jump tabs on the left, the detail panel on the right.
    auto *area = new QWidget(central);
    auto *areaLayout = new QHBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(2);
    auto *left = new QWidget(area);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);

    m_grid = new GridView(left);
    m_grid->setObjectName("grdUgyfel");
    m_model = new GridModel(m_ugyfel, this);
    // Row colours: the type's colour, replaced by grey for inactive members;
    // the selected row keeps the selection colours, with silver text when inactive.
    const auto inaktiv = [this](int row) {
        // Only "N" counts as inactive. Any other value, including null, leaves the row drawn as
        // active.
        return m_ugyfel->valueAt(row, "Aktiv").toString() == QLatin1String("N");
    };
    // The current row returns no colour, so the view's selection colours win. A stored szin of 0
    // or 1 also leaves the default background, and only larger values are turned into a colour.
    const auto hatter = [this, inaktiv](int row) {
        if (row == m_ugyfel->currentRow())
            return QColor();
        if (inaktiv(row))
            return InaktivHatter;
        const int szin = m_ugyfel->valueAt(row, "szin").toInt();
        return szin > 1 ? colorFromBgr(szin) : QColor();
    };
    // Active rows keep the default text colour. An inactive row's text is silver when selected, so
    // it can be read on the selection colour, and grey otherwise.
    const auto betu = [this, inaktiv](int row) {
        if (!inaktiv(row))
            return QColor();
        return row == m_ugyfel->currentRow() ? InaktivKijelolt : Inaktiv;
    };
    // Widths are given as 0 here because oszlopSzelessegek sets the real ones from the grid's
    // width.
    m_model->setColumns({
        {"Sorszam", QStringLiteral("sorszám"), 0, Qt::AlignCenter, Formats::serial, hatter, betu},
        {"Ugyfel_nev", QStringLiteral("egyesületi tag"), 0, Qt::AlignLeft | Qt::AlignVCenter, {}, hatter, betu},
        {"Horgigszam", QStringLiteral("állami horg.ig"), 0, Qt::AlignLeft | Qt::AlignVCenter, {}, hatter, betu},
    });
    m_grid->setGridModel(m_model);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rendez ignores any section outside 0–2, so it only acts on the three sortable columns.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded(this, &Tfrm_Main::Rendez));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, guarded(this, &Tfrm_Main::UgyfelSzerkeszt));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // m_gridMenu is read only when the menu is asked for, so it can be built after this, in
    // buildMenus.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(p)); });
    leftLayout->addWidget(m_grid, 1);
    // Text typed into the search box is looked up in the current sort order by Keres.
    installSearchBox(m_grid, m_kereso, guarded(this, [this](const QString &text) { Keres(text); }));

    m_fulek = new QTabBar(left);
    m_fulek->setObjectName("tabUgras");
    m_fulek->setShape(QTabBar::RoundedSouth);
    m_fulek->setExpanding(false);
    m_fulek->setDrawBase(false);
    // UgrasFul uses only a tab's first letter and the two letters after it.
    for (const char *c : {"A-C", "D-F", "G-I", "J-L", "M-O", "P-R", "S-U", "V-Z"})
        m_fulek->addTab(QString::fromLatin1(c));
    m_fulek->setStyleSheet("QTabBar::tab { min-width: 30px; }");
    connect(m_fulek, &QTabBar::tabBarClicked, this, guarded(this, &Tfrm_Main::UgrasFul));
    leftLayout->addWidget(m_fulek);
    areaLayout->addWidget(left, 1);
    // A low window scrolls the detail panel rather than growing past its height.
    auto *detail = new QScrollArea(area);
    detail->setObjectName("sbAdatok");
    detail->setWidget(buildDetail());
    detail->setWidgetResizable(true);
    detail->setFrameShape(QFrame::NoFrame);
    // The panel's 428 width plus the scroll bar's width, so a shown vertical bar never covers the
    // panel. The horizontal bar is turned off.
    detail->setFixedWidth(428 + detail->verticalScrollBar()->sizeHint().width());
    detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaLayout->addWidget(detail);
    layout->addWidget(area, 1);
    setCentralWidget(central);

    // Status bar: position, sort text, hint of the control under the mouse, empty.
    for (int width : {77, 150, 200, 50}) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(m_panels.size()));
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
    m_panels[0]->setAlignment(Qt::AlignCenter);
    // Every move of the current row refreshes the position text, the photo and the fee line
    // through soronAll.
    connect(m_ugyfel, &DataSet::currentChanged, this, guarded(this, &Tfrm_Main::soronAll));
    // An edit of the member (Aktiv) or a payment written elsewhere changes the fee line.
    connect(m_ugyfel, &DataSet::valuesChanged, this, guarded(this, &Tfrm_Main::tagdijSor));
}

QWidget *Tfrm_Main::buildDetail()
{
    auto *panel = new QFrame(this);
    panel->setObjectName("pnlAdatok");
    panel->setFixedWidth(428);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);

    // Each bound label is named lbl_ followed by its field and shows that field of the current
    // member. The text can be selected for copying.
    const auto value = [this, panel](const QString &field) {
        auto *v = new BoundLabel(panel);
        v->setObjectName("lbl_" + field);
        v->bind(m_ugyfel, field);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return v;
    };
    // The row counter is shared by reference with the line helper, so lines stack in the order
    // they are added here.
    int row = 0;
    auto *nev = value("Ugyfel_nev");
    QFont big("Arial");
    big.setBold(true);
    big.setPixelSize(15);
    nev->setFont(big);
    grid->addWidget(nev, row++, 0, 1, 3);
    // The caption goes in column 0. A single value spans columns 1 and 2, while two values take
    // one column each; for example, Szulhely goes in column 1 and Dat_szul in column 2.
    const auto line = [&](QLabel *caption, std::initializer_list<QWidget *> values) {
        caption->setStyleSheet("color: #808080;");
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        int col = 1;
        for (QWidget *v : values)
            grid->addWidget(v, row, col++, 1, values.size() == 1 ? 2 : 1);
        ++row;
    };
    const auto caption = [panel](const QString &text) { return new QLabel(text, panel); };
    auto *sorszam = value("Sorszam");
    sorszam->setDisplayFormat(Formats::serial);
    line(caption(QStringLiteral("sorszám")), {sorszam});
    line(caption(QStringLiteral("aktív?")), {value("aktiv_nev")});
    line(caption(QStringLiteral("típus")), {value("tipus_nev")});
    line(caption(QStringLiteral("horg.ig")), {value("Horgigszam")});
    line(caption(QStringLiteral("horg.vizsga")), {value("Horgvizsga")});
    line(caption(QStringLiteral("horgászjegy")), {value("Horgaszjegy")});
    line(caption(QStringLiteral("tagság dat.")), {value("Dat_tag")});
    m_tagdij = new QLabel(panel);
    m_tagdij->setObjectName("lbl_tagdij");
    line(caption(QStringLiteral("tagdíj")), {m_tagdij});
    line(caption(QStringLiteral("ter.eng.sz")), {value("Tereng")});
    line(caption(QStringLiteral("belép.dat")), {value("Dat_belep")});
    line(caption(QStringLiteral("született")), {value("Szulhely"), value("Dat_szul")});
    // The state category of this year by the age reached in it.
    auto *kategoria = new QLabel(panel);
    kategoria->setObjectName("lbl_kategoria");
    // The category depends on the birth date and the current year, using the age limits that
    // megnyit reads. For an empty list the label is blank.
    const auto kategoriaFrissit = guarded(this, [this, kategoria] {
        kategoria->setText(m_ugyfel->isEmpty() ? QString()
                                               : Kategoria(m_ugyfel->value("Dat_szul").toDate(),
                                                           QDate::currentDate().year(), m_korHatarok));
    });
    // Both signals are needed: currentChanged for moving to another member, and valuesChanged for
    // an edited birth date.
    connect(m_ugyfel, &DataSet::currentChanged, kategoria, kategoriaFrissit);
    connect(m_ugyfel, &DataSet::valuesChanged, kategoria, kategoriaFrissit);
    line(caption(QStringLiteral("kategória")), {kategoria});
    line(caption(QStringLiteral("cím")), {value("Cim_irsz"), value("Cim_varos")});
    // The street line sits under the postcode and town without a caption of its own, spanning both
    // value columns.
    grid->addWidget(value("Cim_cim"), row++, 1, 1, 2);
    line(caption(QStringLiteral("szig.szám")), {value("Szigszam")});
    // These captions stand only until megnyit replaces them with the settings' m values.
    // m_szabadCimkek keeps them in the order used here, indexes 0 to 4.
    const QStringList design{QStringLiteral("anyja neve"), QStringLiteral("MOHOSZ lap"), QStringLiteral("cs.kikötő"),
                             QStringLiteral("fogási napló"), QStringLiteral("horg.hely")};
    const auto free = [&](int i) {
        auto *c = caption(design[i]);
        c->setObjectName(QStringLiteral("lblSzabad%1").arg(i));
        m_szabadCimkek << c;
        return c;
    };
    line(free(0), {value("anya")});
    line(caption(QStringLiteral("telefon")), {value("Telefon")});
    line(free(1), {value("taglap")});
    line(free(2), {value("csonak")});
    line(free(3), {value("fognaplo")});
    line(free(4), {value("horgaszhely")});
    line(caption(QStringLiteral("horg.hely m2")), {value("horgaszhelym2")});
    // Last year's log as the register of returns has it (the flag while the register is empty).
    auto *naplo = new QLabel(panel);
    naplo->setObjectName("lbl_fognaplo_allapot");
    // The log status comes from the member key and the fognaplead flag, measured against today's
    // date. For an empty list the label is blank.
    const auto naploFrissit = guarded(this, [this, naplo] {
        naplo->setText(m_ugyfel->isEmpty() ? QString()
                                           : TavalyiNaploSzoveg(m_ugyfel->value("Ugyfel"), m_ugyfel->value("fognaplead"),
                                                                QDate::currentDate()));
    });
    connect(m_ugyfel, &DataSet::currentChanged, naplo, naploFrissit);
    connect(m_ugyfel, &DataSet::valuesChanged, naplo, naploFrissit);
    line(caption(QStringLiteral("fog.naplót leadta?")), {naplo});
    line(caption(QStringLiteral("körny.véd.nap?")), {value("korvednap_nev")});

    // Read-only, with the grid's context menu, so the member commands can be reached from the note
    // as well.
    auto *megjegyzes = new BoundMemo(panel);
    megjegyzes->setObjectName("memMegjegyzes");
    megjegyzes->bind(m_ugyfel, "Megjegyzes");
    megjegyzes->setReadOnly(true);
    megjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier("Courier New");
    courier.setPointSize(9);
    megjegyzes->setFont(courier);
    megjegyzes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(megjegyzes, &QWidget::customContextMenuRequested, this,
            [this, megjegyzes](const QPoint &p) { m_gridMenu->popup(megjegyzes->mapToGlobal(p)); });
    grid->addWidget(megjegyzes, row++, 0, 1, 3);
    // The note's row takes all the spare height, which keeps the photo at the bottom.
    grid->setRowStretch(row - 1, 1);

    m_foto = new PhotoBox(panel);
    m_foto->setObjectName("imgFoto");
    m_foto->clicked = guarded(this, [this] { FotoValaszt(); });
    // The photo takes the last row on its own, aligned to the right edge.
    grid->addWidget(m_foto, row++, 0, 1, 3, Qt::AlignRight);
    // Column 2 takes the spare width, so a single value spanning columns 1–2 can grow, while the
    // captions keep their width.
    grid->setColumnStretch(2, 1);
    return panel;
}

bool Tfrm_Main::fotoLathato() const { return m_foto->hasPhoto(); }

QLabel *Tfrm_Main::statusPanel(int i) const { return m_panels.value(i); }

QAction *Tfrm_Main::parancs(const QString &name) const { return findChild<QAction *>(name); }

QString Tfrm_Main::beallitOlvas()
{
    TBeall &b = Beall();
    DataSet beallit;
    beallit.setTable("beallit");
    beallit.open();
    // Only the first row of beallit is read. An empty table turns the login off and leaves m1 to
    // m6 empty.
    b.vanbelep = !beallit.isEmpty() && beallit.value("vanbelep").toString() == QLatin1String("I");
    for (int i = 0; i < 6; ++i)
        b.m[size_t(i)] = beallit.isEmpty() ? QString() : NullSzoveg(beallit.value(QStringLiteral("m%1").arg(i + 1)), {});
    beallit.close();

    DataSet tulajdonos;
    // The second argument orders the table by its tulajdonos field. The first row's name is
    // returned for the window title, or an empty string if the table is empty.
    tulajdonos.setTable("tulajdonos", "tulajdonos");
    tulajdonos.open();
    const QString nev = tulajdonos.isEmpty() ? QString() : NullSzoveg(tulajdonos.value("tulajdonos"), {});
    tulajdonos.close();
    return nev;
}

bool Tfrm_Main::Inditas()
{
    Folders &f = folders();
    // A Vorn.ini next to the program makes both the data root and the settings file local to the
    // program folder. This must happen before BeallitasOlvas, which reads through these folders.
    if (QFileInfo::exists(QDir(f.program).filePath("Vorn.ini"))) {
        f.dataRoot = f.program;
        f.settingsFile = QDir(f.program).filePath("Vorn.ini");
    }
    QDir().mkpath(f.pictures());  // a failure only means photos never appear
    // −1 means no type filter, which is the state TipusSzures checks.
    m_tipusSzuro = -1;
    BeallitasOlvas(Beall(), f);
    const TBeall &b = Beall();
    // The server settings are read after the general settings, from the same settings file. A
    // non-empty hiba stops the start with its text.
    Db::ServerSettings kiszolgalo = Db::ServerSettings::read(IniFile(f.settingsFile));
    if (!kiszolgalo.hiba.isEmpty()) {
        HibaUzenet(kiszolgalo.hiba, this);
        return false;
    }
    // Only the first installed run gets a new folder made for it. Any other folder that is missing
    // stops the start.
    if (elsoIndulas(f, b, kiszolgalo.motor)) {
        if (!ujAdatmappa(b.Adatmappa))
            return false;
    } else if (!QFileInfo(b.Adatmappa).isDir()) {
        HibaUzenet(QStringLiteral("Nem létező adatbázis mappa."), this);
        return false;
    }
    // Working on another folder than the one set must never go unnoticed: on
    // a share that is offline it would be a second, stale database.
    if (b.Adatmappa != b.Utvonal)
        FigyelmeztetoUzenet(QStringLiteral("A beállított adatmappa nem érhető el: %1. "
                                           "A program az alapértelmezett mappát használja: %2.")
                                .arg(QDir::toNativeSeparators(b.Utvonal), QDir::toNativeSeparators(b.Adatmappa)),
                            this);
    // The password is asked before anything is opened, so cancelling leaves no connection.
    if (!kiszolgaloJelszo(kiszolgalo, this))
        return false;
    // Whatever fails from here on ends the start in the error box, never in an
    // exception leaving the program.
    try {
        // On failure, the member list and the connection are both closed, so the start ends with
        // nothing half open. The error box has no owner.
        return megnyit(kiszolgalo);
    } catch (const std::exception &e) {
        HibaUzenet(QStringLiteral("Adatbázis megnyitása sikertelen") + "\r\n" + QString::fromUtf8(e.what()), nullptr);
        m_ugyfel->close();
        Db::close();
        return false;
    }
}

bool Tfrm_Main::elsoIndulas(const Folders &f, const TBeall &b, Db::Engine motor)
{
    // Only an installed program (its data in the user's application-data
    // folder) with no other folder set: an unreachable folder that was set
    // must never be replaced by a new, empty one.
    // A workstation of a server keeps its tables there.
    return f.dataRoot != f.program && b.Utvonal == f.defaultDataFolder() &&
           !QFileInfo::exists(Db::databaseFile(b.Adatmappa)) && motor == Db::Engine::SQLite;
}

bool Tfrm_Main::ujAdatmappa(const QString &folder)
{
    try {
        // The connection left open by creating the folder is closed. megnyit opens the folder
        // again through the normal path.
        DataFolder::create(folder);
        Db::close();
    } catch (const VornError &e) {
        HibaUzenet(QStringLiteral("Az adatmappa nem hozható létre: %1\r\n%2")
                       .arg(QDir::toNativeSeparators(folder), e.message()),
                   this);
        return false;
    }
    // The message names the folder and the default user and password, so the first login can be
    // made.
    InfoUzenet(QStringLiteral("Új adatmappa készült: %1\r\n"
                              "Belépés: %2 felhasználó, jelszó: %3.\r\n"
                              "Közös (hálózati) adatmappát a Beállításokban lehet választani.")
                   .arg(QDir::toNativeSeparators(folder), QLatin1String(DataFolder::DefaultUser),
                        QLatin1String(DataFolder::DefaultPassword)),
               this);
    return true;
}

bool Tfrm_Main::megnyit(const Db::ServerSettings &kiszolgalo)
{
    // Workstations sharing the data folder coordinate through the database
    // file's own locks, so the lock information lives in the data folder itself;
    // on a database server through the server's own locks.
    Db::open(Beall().Adatmappa, kiszolgalo);
    // A new database on a server gets what a new data folder gets, when the user says so.
    if (kiszolgalo.motor == Db::Engine::PostgreSQL && Db::isEmpty()) {
        // Declining leaves the empty server database as it is.
        if (!KerdesUzenet(QStringLiteral("Az adatbázis üres. Létrehozzam a táblákat?"), QStringLiteral("Megerősítés"),
                          this)) {
            Db::close();
            return false;
        }
        DataFolder::createLayout();
    }
    // Both reads need the open database and must come before the login, so the captions are
    // already set when the window appears.
    const QString tulajdonos = beallitOlvas();
    m_korHatarok = KorHatarokBeolvas();
    // The free-field captions of the detail panel: m1, m2, m3, m4 and m6.
    const int szabad[] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 5; ++i)
        m_szabadCimkek[i]->setText(Beall().m[size_t(szabad[i])]);
    // The login dialog runs only when the settings ask for it. Its rights are applied only after a
    // successful login.
    if (Beall().vanbelep) {
        Tfrm_Login login;
        if (login.exec() != QDialog::Accepted) {
            Db::close();
            return false;
        }
        JogokAlkalmaz();
    }
    setWindowTitle(QStringLiteral("Vorn V5.0.1.158: [") + tulajdonos + "]");
    m_sorrendMezo = "Ugyfel_nev";
    // The list always opens in name order. This matches setSortColumn(1) at the first show and the
    // "név" text in panel 1.
    m_ugyfel->setTable("ugyfel", m_sorrendMezo);
    m_ugyfel->open();
    m_panels[1]->setText(QStringLiteral("Sorrend: név"));

    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, colorFromBgr(11918079));
    tip.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tip);
    m_cimPanel->setText(QString::fromLatin1(Verzio));
    return true;
}

bool Tfrm_Main::event(QEvent *e)
{
    // The hint of the control under the mouse goes to the third status panel.
    if (e->type() == QEvent::StatusTip) {
        m_panels[2]->setText(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void Tfrm_Main::soronAll()
{
    // The text is the row count followed by the current record number, for example "120 / 7".
    m_panels[0]->setText(QStringLiteral("%1 / %2").arg(m_ugyfel->recordCount()).arg(m_ugyfel->recNo()));
    const QVariant key = m_ugyfel->isEmpty() ? QVariant() : m_ugyfel->value("Ugyfel");
    // An empty list or a null key gives 0, which looks for "00000.jpg". A missing file just shows
    // the placeholder.
    m_foto->show(fotoUtvonal(NullEgesz(key, 0)));
    m_grid->viewport()->update();  // the selected row's colours follow the current row
    tagdijSor();
}

void Tfrm_Main::tagdijSor()
{
    // Only an active member's fee is shown.
    const bool aktiv = m_ugyfel->isOpen() && !m_ugyfel->isEmpty() &&
                       m_ugyfel->value("Aktiv").toString() == QLatin1String("I");
    const int ev = QDate::currentDate().year();
    const TagdijAllapot a = aktiv ? TagdijAllapota(NullEgesz(m_ugyfel->value("Ugyfel"), 0), ev) : TagdijAllapot{};
    // A valid settled-until date shows in the default colour. Otherwise the text is red, and it is
    // non-empty only when the member owes this year's fee.
    if (a.rendezveIg.isValid()) {
        m_tagdij->setText(QStringLiteral("rendezve %1-ig").arg(Formats::reportDate(a.rendezveIg)));
        m_tagdij->setStyleSheet({});
    } else {
        m_tagdij->setText(a.tartozik ? QStringLiteral("nincs rendezve (%1)").arg(ev) : QString());
        m_tagdij->setStyleSheet(QStringLiteral("color: red;"));
    }
}

void Tfrm_Main::setSortColumn(int column)
{
    m_sortColumn = column;
    // The model gets the column together with the highlight colour from the settings' SorrendSzin.
    m_model->setSortColumn(column, colorFromBgr(Beall().SorrendSzin));
}

void Tfrm_Main::Rendez(int column)
{
    if (column < 0 || column > 2)
        return;
    // The current member's key is saved before reopening, so the same member stays selected under
    // the new order. An empty list has no key, and the new order starts at its first row.
    const QVariant key = m_ugyfel->isEmpty() ? QVariant() : m_ugyfel->value("Ugyfel");
    m_sorrendMezo = QString::fromLatin1(SortColumns[column].field);
    m_ugyfel->setTable("ugyfel", m_sorrendMezo);
    m_ugyfel->open();
    if (key.isValid())
        m_ugyfel->locate("Ugyfel", key);
    m_panels[1]->setText(QStringLiteral("Sorrend: ") + QString::fromUtf8(SortColumns[column].label));
    setSortColumn(column);
    // Focus goes to the search box, so typed text is searched in the order just chosen.
    m_kereso->setFocus();
}

bool Tfrm_Main::Keres(const QString &text)
{
    // An empty text or a closed list finds nothing and leaves the current row where it is.
    if (text.isEmpty() || !m_ugyfel->isOpen())
        return false;
    return searchInOrder(*m_ugyfel, m_sorrendMezo, text);
}

void Tfrm_Main::UgrasFul(int tab)
{
    // A click outside every tab gives a negative index, which is ignored.
    if (tab < 0)
        return;
    m_fulek->setCurrentIndex(tab);
    // Jumping by letter only works in name order, so any other order is switched back first. The
    // current member is kept the same way Rendez keeps it.
    if (m_sorrendMezo != QLatin1String("Ugyfel_nev")) {
        const QVariant key = m_ugyfel->isEmpty() ? QVariant() : m_ugyfel->value("Ugyfel");
        m_sorrendMezo = "Ugyfel_nev";
        m_ugyfel->setTable("ugyfel", m_sorrendMezo);
        m_ugyfel->open();
        if (key.isValid())
            m_ugyfel->locate("Ugyfel", key);
    }
    m_panels[1]->setText(QStringLiteral("Sorrend: név"));
    const QChar first = m_fulek->tabText(tab).at(0);
    // The tab's first letter and the two letters after it are tried in turn. For example, "D-F"
    // tries D, then E, then F, and stops at the first name found. If none is found, the current
    // row stays.
    for (int i = 0; i < 3; ++i)
        if (m_ugyfel->seekPrefix("Ugyfel_nev", QString(QChar(first.unicode() + i))))
            return;
}

void Tfrm_Main::TipusSzures()
{
    QAction *a = parancs("aSzur");
    // A second press clears the active filter. The action's check mark always follows whether a
    // filter is set.
    if (m_tipusSzuro != -1) {
        m_tipusSzuro = -1;
        m_ugyfel->setFilter(QString());
        a->setChecked(false);
        return;
    }
    const int tipus = TipusValaszt(-1, true, this);
    // −1 means no type was chosen, so the list stays unfiltered and the action unchecked.
    if (tipus == -1) {
        a->setChecked(false);
        return;
    }
    m_tipusSzuro = tipus;
    m_ugyfel->setFilter(QStringLiteral("tipus=%1").arg(tipus));
    a->setChecked(true);
}

void Tfrm_Main::szerkesztoDialog()
{
    // One committed transaction: other workstations see the member at once.
    postAfterDialog(*m_ugyfel, this, [this] {
        Tfrm_Szerkeszt dlg(m_ugyfel, this);
        return dlg.exec() == QDialog::Accepted;
    });
}

void Tfrm_Main::UjUgyfel()
{
    // Both numbers are taken before insert, so the new row starts with its key and serial already
    // set.
    const int key = KovetkezoAzon("ugyfel", "ugyfel");
    const int serial = KovetkezoAzon("ugyfel", "sorszam");
    m_ugyfel->insert();
    m_ugyfel->setValue("Ugyfel", key);
    m_ugyfel->setValue("Sorszam", serial);
    m_ugyfel->setValue("Cim_varos", Beall().AlapVaros);
    // The birth date stays empty until typed: a guessed one would make every age wrong.
    const QDate today = QDate::currentDate();
    m_ugyfel->setValue("Dat_tag", today);
    m_ugyfel->setValue("Dat_belep", today);
    // New members start as active. The town comes from the settings' default, and both the
    // membership and entry dates are today.
    m_ugyfel->setValue("Aktiv", "I");
    szerkesztoDialog();
}

void Tfrm_Main::UgyfelSzerkeszt()
{
    // The row is put into edit mode before the dialog, which then works on the current row.
    m_ugyfel->edit();
    szerkesztoDialog();
}

void Tfrm_Main::UgyfelTorol()
{
    if (m_ugyfel->isEmpty())
        return;
    // Nothing is removed without a "yes".
    if (KerdesUzenet(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        m_ugyfel->remove();
}

bool Tfrm_Main::UgyfelPozicional(int ugyfel) { return m_ugyfel->locate("Ugyfel", ugyfel); }

void Tfrm_Main::BetumeretValt(int delta)
{
    int &size = Beall().Betumeret;
    // The size stays between 8 and 10. For example, from 10 an increase is refused, and from 8 a
    // decrease is refused.
    if ((delta > 0 && size >= 10) || (delta < 0 && size <= 8))
        return;
    size += delta;
    applyProgramFontSize(this);
}

// The new photo is written beside the old one and takes its place in one
// rename, so a copy that fails leaves the old photo as it was.
void Tfrm_Main::fotoCsere(const QString &forras, const QString &cel)
{
    QFile in(forras);
    QSaveFile out(cel);
    // The message names the file that failed to open: the source if it could not be read,
    // otherwise the target.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw VornError(QStringLiteral("A kép nem másolható: %1").arg(in.isOpen() ? out.errorString() : in.errorString()));
    char buf[65536];
    // A short write stops the copy. The check below then reports it, because commit fails and the
    // old photo stays in place.
    for (qint64 n; (n = in.read(buf, sizeof buf)) > 0;)
        if (out.write(buf, n) != n)
            break;
    if (in.error() != QFileDevice::NoError || !out.commit())
        throw VornError(QStringLiteral("A kép nem másolható: %1")
                            .arg(in.error() != QFileDevice::NoError ? in.errorString() : out.errorString()));
}

void Tfrm_Main::FotoValaszt()
{
    // A member without a key has no photo name, so nothing is chosen.
    if (m_ugyfel->isEmpty() || m_ugyfel->value("Ugyfel").isNull())
        return;
    const QString target = fotoUtvonal(m_ugyfel->value("Ugyfel").toInt());
    const QString file = OpenFileName(this, QStringLiteral("Kép választása (max 160*160px)"), folders().pictures(),
                                      QStringLiteral("JPEG kép (*.jpg)|*.jpg|JPEG kép (*.jpeg)|*.jpeg"),
                                      QStringLiteral("jpg"));
    // Choosing the member's own photo file skips the copy, because it would read and replace the
    // same file.
    if (!file.isEmpty() && QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        fotoCsere(file, target);
    // The photo box is refreshed with the member's picture.
    soronAll();
}

void Tfrm_Main::oszlopSzelessegek()
{
    // Halves go to the even neighbour (the default rounding mode of nearbyint).
    const double w = m_grid->width() - 33;
    const double share[] = {0.2, 0.5, 0.29};
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnWidth(c, int(std::nearbyint(w * share[c])));
}

void Tfrm_Main::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    oszlopSzelessegek();
}

void Tfrm_Main::showPosition()
{
    const TBeall &b = Beall();
    if (b.TeljesKep) {
        // The window's own screen is preferred, then the primary screen, and then the work area
        // stored in the folders.
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : folders().workArea;
        setGeometry(0, 0, area.x() + area.width(), area.y() + area.height());
        // Filling the work area is what a maximized window does; the window
        // manager then keeps the frame and its caption on the screen.
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // Without full screen, the saved left, top, width and height are passed to placeWindow.
        placeWindow(this, QRect(b.Bal, b.Felul, b.Szeles, b.Magas));
    }
    applyProgramFontSize(this);
}

void Tfrm_Main::showEvent(QShowEvent *e)
{
    // Only the first show positions the window, sets the sort mark to the name column, styles the
    // menus and opens the splash. Later shows just pass through.
    if (m_elsoMegjelenes) {
        m_elsoMegjelenes = false;
        setSortColumn(1);
        showPosition();
        MenuRajzolBeallit(this);
        QMainWindow::showEvent(e);
        // Column widths are set after the window has been shown at its size, because they are
        // worked out from the grid's width.
        oszlopSzelessegek();
        auto *splash = new Tfrm_Splash(this);
        splash->show();
        return;
    }
    QMainWindow::showEvent(e);
}

void Tfrm_Main::closeEvent(QCloseEvent *e)
{
    // The geometry is saved while the window still has it, before the list and the database are
    // closed.
    runGuarded(this, [this] { BeallitasIr(Beall(), folders(), geometry()); });
    // The member list is closed before the database it reads from.
    m_ugyfel->close();
    Db::close();
    QMainWindow::closeEvent(e);
}
