/*
 * A dialog of the statistics with one tab per Lapok() entry, each holding the list of its figures,
 * a chart view and a table. One DataSet per figure is reopened for the chosen year whenever the
 * year changes. Mutat rebuilds the chart and table of a tab's selected figure. The buttons print
 * the current figure, save its picture, or print all figures as the report, each handler wrapped
 * by guarded.
 */
#include "stats/Statisztika.h"

#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"
#include "stats/Abrak.h"
#include "stats/Grafikon.h"
#include "stats/rptStatisztika.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>

namespace {

// A saved chart is as large on paper as in the printed report's width.
const QSizeF KepMeret{190, 110};

// One grid column per format of the figure, matched to the data columns by position, with numbers
// right-aligned and written by AbraErtek.
std::vector<GridColumn> oszlopok(const Abra &a, const DataSet &ds, int ev)
{
    std::vector<GridColumn> out;
    for (int i = 0; i < int(a.formak.size()); ++i) {
        GridColumn c;
        c.field = ds.columns()[size_t(i)].name;
        c.title = AbraFelirat(a, i, ev);
        const Forma f = a.formak[size_t(i)];
        if (f != Forma::Szoveg)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.format = [f](const QVariant &v) { return AbraErtek(v, f); };
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

// Order matters here. The DataSets are made before Megnyit opens them, while the lists still have
// no current item, so its Mutat calls return at once. Selecting the first row afterwards draws
// each tab through currentRowChanged. The spin box is connected last, so setting the starting year
// triggers no refresh.
Tfrm_Statisztika::Tfrm_Statisztika(int ev, QWidget *parent) : EditDialog(QStringLiteral("frm_Statisztika"), parent)
{
    setWindowTitle(QStringLiteral("Statisztika"));
    resize(1180, 640);
    auto *layout = new QVBoxLayout(this);
    auto *felso = new QHBoxLayout;
    auto *evFelirat = new QLabel(QStringLiteral("év:"), this);
    m_ev = new QSpinBox(this);
    m_ev->setObjectName("seEv");
    m_ev->setRange(1900, 2999);
    m_ev->setValue(ev);
    evFelirat->setBuddy(m_ev);
    felso->addWidget(evFelirat);
    felso->addWidget(m_ev);
    felso->addStretch(1);
    const auto gomb = [&](const char *nev, const QString &felirat, auto munka) {
        auto *b = new QPushButton(felirat, this);
        b->setObjectName(QLatin1String(nev));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, guarded(this, munka));
        felso->addWidget(b);
        return b;
    };
    gomb("btnNyomtat", QStringLiteral("Nyomtatás"), [this] { Nyomtat(); });
    gomb("btnKep", QStringLiteral("Kép mentése"), [this] { KepMentes(); });
    gomb("btnJelentes", KozgyulesiJelentes, [this] { Jelentes(); });
    gomb("btnBezar", QStringLiteral("Bezár"), [this] { reject(); });
    layout->addLayout(felso);

    m_lapok = new QTabWidget(this);
    m_lapok->setObjectName("pcLapok");
    layout->addWidget(m_lapok, 1);
    for (int lap = 0; lap < Lapok().size(); ++lap) {
        auto *oldal = new QSplitter(m_lapok);
        auto *lista = new QListWidget(oldal);
        lista->setObjectName(QStringLiteral("lbAbrak%1").arg(lap));
        lista->setWordWrap(true);
        for (size_t i = 0; i < Abrak().size(); ++i)
            if (Abrak()[i].lap == lap) {
                auto *elem = new QListWidgetItem(Abrak()[i].cim, lista);
                // The item keeps the figure's index in Abrak(), which also indexes m_adatok.
                elem->setData(Qt::UserRole, int(i));
                elem->setToolTip(Abrak()[i].cim);
            }
        auto *grafikon = new QChartView(oldal);
        grafikon->setObjectName(QStringLiteral("chGrafikon%1").arg(lap));
        grafikon->setRenderHint(QPainter::Antialiasing);
        grafikon->setMinimumWidth(420);
        grafikon->setFocusPolicy(Qt::NoFocus);  // Tab goes from the list of figures to the table
        auto *tabla = new GridView(oldal);
        tabla->setObjectName(QStringLiteral("grTabla%1").arg(lap));
        oldal->addWidget(lista);
        oldal->addWidget(grafikon);
        oldal->addWidget(tabla);
        oldal->setStretchFactor(1, 1);
        oldal->setSizes({200, 560, 460});
        m_lapok->addTab(oldal, Lapok()[lap]);
        m_listak.push_back(lista);
        m_grafikonok.push_back(grafikon);
        m_tablak.push_back(tabla);
        // Each list redraws only its own tab.
        connect(lista, &QListWidget::currentRowChanged, this, guarded(this, [this, lap] { Mutat(lap); }));
    }
    // One DataSet per figure, indexed like Abrak().
    for (size_t i = 0; i < Abrak().size(); ++i)
        m_adatok.push_back(std::make_unique<DataSet>());
    Megnyit();
    for (QListWidget *lista : m_listak)
        lista->setCurrentRow(0);
    connect(m_ev, &QSpinBox::valueChanged, this, guarded(this, [this] { Megnyit(); }));
    setTabOrder({m_ev, findChild<QPushButton *>("btnNyomtat"), findChild<QPushButton *>("btnKep"),
                 findChild<QPushButton *>("btnJelentes"), findChild<QPushButton *>("btnBezar"), m_lapok});
}

Tfrm_Statisztika::~Tfrm_Statisztika() = default;

// Redraws every tab when the dialog is first shown.
void Tfrm_Statisztika::firstShow()
{
    for (int lap = 0; lap < int(m_listak.size()); ++lap)
        Mutat(lap);
}

int Tfrm_Statisztika::ev() const
{
    return m_ev->value();
}

// -1 when the tab's list has no current item; every caller checks it.
int Tfrm_Statisztika::abraLapon(int lap) const
{
    const QListWidgetItem *elem = m_listak[size_t(lap)]->currentItem();
    return elem ? elem->data(Qt::UserRole).toInt() : -1;
}

// The pointers belong to m_adatok and live as long as the dialog.
std::vector<DataSet *> Tfrm_Statisztika::adatok() const
{
    std::vector<DataSet *> out;
    for (const auto &ds : m_adatok)
        out.push_back(ds.get());
    return out;
}

// The settings are read once per refresh and used for every figure. All figures are reopened, not
// only the visible ones, because printing the report needs all of them.
void Tfrm_Statisztika::Megnyit()
{
    const AbraBeallitas b = AbraBeallitasBeolvas();
    for (size_t i = 0; i < Abrak().size(); ++i)
        AbraMegnyit(*m_adatok[i], Abrak()[i], ev(), b);
    for (int lap = 0; lap < int(m_listak.size()); ++lap)
        Mutat(lap);
}

// QChartView::setChart releases the previous chart without deleting it, so the old one is deleted
// here after the swap. The grid model is likewise swapped before the old one is deleted, so the
// view never holds a deleted model.
void Tfrm_Statisztika::Mutat(int lap)
{
    const int i = abraLapon(lap);
    if (i < 0)
        return;
    const Abra &a = Abrak()[size_t(i)];
    DataSet &ds = *m_adatok[size_t(i)];
    QChartView *nezet = m_grafikonok[size_t(lap)];
    QChart *regi = nezet->chart();
    QChart *chart = GrafikonKeszit(a, ds, ev(), font());
    chart->setTitle(a.cim);
    QFont cimBetu = font();
    cimBetu.setBold(true);
    chart->setTitleFont(cimBetu);
    nezet->setChart(chart);
    delete regi;
    GridView *tabla = m_tablak[size_t(lap)];
    auto *model = new GridModel(&ds, tabla);
    model->setColumns(oszlopok(a, ds, ev()));
    GridModel *regiModel = tabla->gridModel();
    tabla->setGridModel(model);
    delete regiModel;
    tabla->resizeColumnsToContents();
}

void Tfrm_Statisztika::Nyomtat()
{
    // The selected figure of the current tab.
    const int i = abraLapon(m_lapok->currentIndex());
    if (i >= 0)
        StatisztikaNyomtat(Abrak()[size_t(i)].cim, {i}, adatok(), ev(), font(), this);
}

void Tfrm_Statisztika::KepMentes()
{
    const int i = abraLapon(m_lapok->currentIndex());
    if (i < 0)
        return;
    const Abra &a = Abrak()[size_t(i)];
    // Offers PNG or PDF in the documents folder, named by the figure's title and the year;
    // GrafikonMent chooses the format by the extension.
    const QString fajl = SaveFileName(this, QStringLiteral("Kép mentése"),
                                      DokumentumMappa() + u'/' + a.cim + QStringLiteral(" %1.png").arg(ev()),
                                      QStringLiteral("PNG kép (*.png)|*.png|PDF dokumentum (*.pdf)|*.pdf"),
                                      QStringLiteral("png"));
    if (!fajl.isEmpty())
        GrafikonMent(a, *m_adatok[size_t(i)], ev(), font(), KepMeret, fajl);
}

// The report prints every figure, in the order of Abrak().
void Tfrm_Statisztika::Jelentes()
{
    std::vector<int> mind;
    for (size_t i = 0; i < Abrak().size(); ++i)
        mind.push_back(int(i));
    StatisztikaNyomtat(KozgyulesiJelentes, mind, adatok(), ev(), font(), this);
}

// Opens the dialog modally for the current calendar year.
void StatisztikaMutat(QWidget *owner)
{
    Tfrm_Statisztika w(QDate::currentDate().year(), owner);
    w.exec();
}
