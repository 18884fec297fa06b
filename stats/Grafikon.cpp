/*
 * Draws one figure's open rows as a Qt Charts chart and renders it to an image or file.
 * GrafikonKeszit chooses a pie, line or bar series by the figure's tipus. It takes category names
 * from column 0, or Roman month numbers, and values from the columns in sorozatok, then adds a
 * category axis and a value axis scaled by ertekTengely. rajzol places the chart in a temporary
 * scene at paper size, forces its layout and hands the scene to a painting callback. GrafikonKep
 * paints it into a QImage; GrafikonMent paints it into a PNG or a one-page PDF and throws when
 * writing fails.
 */
#include "stats/Grafikon.h"

#include "foundation/Error.h"
#include "foundation/Formats.h"
#include "platform/db/DataSet.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// Dark to light, so that neighbours differ in grey too.
const QColor Szinek[] = {QColor(25, 55, 105), QColor(225, 140, 50), QColor(60, 150, 140), QColor(190, 60, 45),
                         QColor(245, 215, 120), QColor(130, 130, 130)};
// One dash style per line series, cycled, so lines stay apart without colour.
const Qt::PenStyle Vonalak[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};

// Cycles through the six colours; i must not be negative.
QColor szin(int i)
{
    return Szinek[i % int(std::size(Szinek))];
}

// The months as Hungarian dates write them short: "I." ... "XII.".
QString HonapRomai(int honap)
{
    // honap must be 1 to 12.
    static const char *const romai[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return QLatin1String(romai[honap - 1]) + u'.';
}

// A null or non-numeric cell reads as 0.0.
double ertek(const DataSet &ds, int sor, int oszlop)
{
    return ds.valueAt(sor, oszlop).toDouble();
}

// The value axis from 0 to a round number above the largest value.
QValueAxis *ertekTengely(double legnagyobb, Forma forma, const QFont &font)
{
    // The chart takes ownership once the axis is added to it.
    auto *t = new QValueAxis;
    // The step runs 1, 2, 5, 10, 20, 50 and so on, because only a step written with a leading 2 is
    // multiplied by 2.5. The step grows until at most eight steps cover the largest value.
    double lepes = 1;
    while (legnagyobb / lepes > 8)
        lepes *= (QString::number(lepes).startsWith(u'2') ? 2.5 : 2);
    // For a largest value of 730 the step ends at 100, so db is 8 and the axis runs 0 to 800 with
    // 9 ticks. The floor of 1 gives an all-zero chart the range 0 to 1.
    const int db = std::max(1, int(std::ceil(legnagyobb / lepes)));
    t->setRange(0, db * lepes);
    t->setTickCount(db + 1);
    t->setLabelFormat(forma == Forma::Kg && lepes < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    t->setLabelsFont(font);
    return t;
}

} // namespace

// The caller owns the returned chart.
QChart *GrafikonKeszit(const Abra &a, const DataSet &ds, int ev, const QFont &font)
{
    auto *chart = new QChart;
    // Numbers are written with the Hungarian locale.
    chart->setLocalizeNumbers(true);
    chart->setLocale(Formats::hungarian());
    chart->setBackgroundVisible(false);
    chart->setFont(font);
    chart->legend()->setFont(font);
    // Without animation the chart is in its final state at once, which matters when it is rendered
    // off-screen right after building.
    chart->setAnimationOptions(QChart::NoAnimation);
    const int sorok = ds.recordCount();
    QStringList nevek;
    // For monthly figures the row position gives the month, so the rows must run January to
    // December.
    for (int r = 0; r < sorok; ++r)
        nevek << (a.honapok ? HonapRomai(r + 1) : ds.valueAt(r, 0).toString());
    // The first shown column's format decides the value axis labels; sorozatok must not be empty.
    const Forma forma = a.formak[size_t(a.sorozatok.front())];

    // The total is summed first for the percentages. For values 30 and 10, the labels read 75 %
    // and 25 %; a zero total gives 0 %.
    if (a.tipus == AbraTipus::Kor) {
        auto *pie = new QPieSeries;
        double osszes = 0;
        for (int r = 0; r < sorok; ++r)
            osszes += ertek(ds, r, a.sorozatok.front());
        for (int r = 0; r < sorok; ++r) {
            const double v = ertek(ds, r, a.sorozatok.front());
            QPieSlice *s = pie->append(nevek[r], v);
            s->setColor(szin(r));
            s->setBorderColor(Qt::white);
            s->setLabelFont(font);
            // The figures stand in the table; the slice gives its name and share.
            s->setLabel(QStringLiteral("%1 (%2 %)").arg(nevek[r], Formats::groupedFixed(osszes > 0 ? v * 100 / osszes : 0, 0)));
            // Empty slices show no label, so their names do not pile up at one point.
            s->setLabelVisible(v > 0);
        }
        pie->setPieSize(0.5);
        chart->addSeries(pie);
        // The labels at the slices name them, so the room of a legend goes to the labels.
        chart->legend()->setVisible(false);
        return chart;
    }

    const bool sav = a.tipus == AbraTipus::Sav;
    double legnagyobb = 0;  // the top of the value axis: the largest bar, stack or point
    // One line series per shown column, with the row index as x; the category axis maps indices to
    // names.
    if (a.tipus == AbraTipus::Vonal) {
        int i = 0;
        for (int oszlop : a.sorozatok) {
            auto *line = new QLineSeries;
            line->setName(AbraFelirat(a, oszlop, ev));
            // Colours are taken three apart (0, 3, ...), so two lines differ clearly in lightness.
            QPen pen(szin(i * 3), 2.5, Vonalak[i % 4]);
            line->setPen(pen);
            line->setPointsVisible(true);
            for (int r = 0; r < sorok; ++r) {
                line->append(r, ertek(ds, r, oszlop));
                legnagyobb = std::max(legnagyobb, ertek(ds, r, oszlop));
            }
            chart->addSeries(line);
            ++i;
        }
    } else {
        // Stacked columns, horizontal bars for long names, or side-by-side columns.
        QAbstractBarSeries *bar = a.tipus == AbraTipus::Halmozott ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                  : sav                           ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                                  : static_cast<QAbstractBarSeries *>(new QBarSeries);
        // The height each category reaches: the sum of the sets when stacked, otherwise the
        // tallest bar.
        std::vector<double> halom(size_t(sorok), 0);
        int i = 0;
        for (int oszlop : a.sorozatok) {
            auto *set = new QBarSet(AbraFelirat(a, oszlop, ev));
            // With exactly two sets, the second takes the light colour 4 against the dark first
            // one.
            set->setColor(szin(a.sorozatok.size() == 2 && i == 1 ? 4 : i));
            set->setBorderColor(szin(0).darker(150));
            // Bars run top down in the table's order.
            for (int r = 0; r < sorok; ++r) {
                // A horizontal bar chart draws the first category at the bottom. Values are added
                // in reverse here, and the names reversed below, so the table's first row ends up
                // on top.
                const int sor = sav ? sorok - 1 - r : r;
                set->append(ertek(ds, sor, oszlop));
                halom[size_t(r)] = a.tipus == AbraTipus::Halmozott ? halom[size_t(r)] + ertek(ds, sor, oszlop)
                                                                    : std::max(halom[size_t(r)], ertek(ds, sor, oszlop));
            }
            bar->append(set);
            ++i;
        }
        for (double h : halom)
            legnagyobb = std::max(legnagyobb, h);
        // Keeps the names aligned with the reversed values.
        if (sav)
            std::reverse(nevek.begin(), nevek.end());
        chart->addSeries(bar);
    }
    // The category axis runs along the left for horizontal bars and along the bottom otherwise;
    // the value axis takes the other side.
    auto *kategoriak = new QBarCategoryAxis;
    kategoriak->append(nevek);
    kategoriak->setLabelsFont(font);
    // The points of a line stand closer than bars do: their years stand
    // upright, so that none is cut short.
    if (a.tipus == AbraTipus::Vonal)
        kategoriak->setLabelsAngle(-90);
    QValueAxis *ertekek = ertekTengely(legnagyobb, forma, font);
    chart->addAxis(kategoriak, sav ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(ertekek, sav ? Qt::AlignBottom : Qt::AlignLeft);
    // Every series is attached to both axes, so bars and points share one scale.
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(kategoriak);
        s->attachAxis(ertekek);
    }
    // A legend only when there is more than one series to tell apart.
    chart->legend()->setVisible(a.sorozatok.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

namespace {

// The chart laid out at mm on paper (1/96 inch a pixel), with its title when
// not empty, painted by paint.
void rajzol(const Abra &a, const DataSet &ds, int ev, const QFont &font, const QSizeF &mm, const QString &cim,
            const std::function<void(QGraphicsScene &, const QRectF &)> &paint)
{
    // The scene owns the chart and deletes it on return, so all painting must happen inside the
    // callback.
    QGraphicsScene scene;
    QChart *chart = GrafikonKeszit(a, ds, ev, font);
    if (!cim.isEmpty()) {
        QFont cimBetu(font);
        cimBetu.setBold(true);
        chart->setTitleFont(cimBetu);
        chart->setTitle(cim);
    }
    scene.addItem(chart);  // the scene owns it
    // Millimetres become pixels at 96 per inch: 190 mm gives about 718 px.
    const QRectF terulet(0, 0, mm.width() / 25.4 * 96, mm.height() / 25.4 * 96);
    scene.setSceneRect(terulet);
    // The axes measure their labels by the room of the layout before, so the
    // chart is laid out at its size twice, as a view being resized does.
    for (const QRectF &r : {terulet.adjusted(0, 0, 1, 1), terulet}) {
        chart->setGeometry(r);
        // Handles pending layout requests at once, without waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    paint(scene, terulet);
}

// The scene drawn on white at dpi.
QImage kep(QGraphicsScene &scene, const QRectF &terulet, int dpi)
{
    // The scene is scaled from 96 dpi; at 300 dpi the factor is 3.125, so 190 by 110 mm becomes
    // about 2244 by 1299 pixels.
    const double arany = dpi / 96.0;
    QImage out((terulet.size() * arany).toSize(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // Stores the resolution in the file: 300 dpi is about 11811 dots per metre.
    out.setDotsPerMeterX(qRound(dpi / 0.0254));
    out.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(arany, arany);
    scene.render(&p, terulet, terulet);
    return out;
}

} // namespace

// The picture carries no title, unlike a saved file.
QImage GrafikonKep(const Abra &a, const DataSet &ds, int ev, const QFont &font, const QSizeF &mm, int dpi)
{
    QImage out;
    rajzol(a, ds, ev, font, mm, {}, [&](QGraphicsScene &scene, const QRectF &terulet) { out = kep(scene, terulet, dpi); });
    return out;
}

// jo records the outcome inside the callback, since rajzol returns nothing.
void GrafikonMent(const Abra &a, const DataSet &ds, int ev, const QFont &font, const QSizeF &mm, const QString &fajl)
{
    bool jo = true;
    const QString cim = QStringLiteral("%1, %2").arg(a.cim).arg(ev);
    if (fajl.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        rajzol(a, ds, ev, font, mm, cim, [&](QGraphicsScene &scene, const QRectF &terulet) {
            QPdfWriter pdf(fajl);
            // A page exactly the chart's size with no margins holds the chart alone, drawn as
            // vectors scaled from 96 to the print resolution.
            pdf.setResolution(NyomtatasiFelbontas);
            pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
            pdf.setPageMargins({0, 0, 0, 0});
            pdf.setTitle(a.cim);
            QPainter p;
            // When the painter cannot start on the file, nothing is drawn and the error is raised
            // below.
            if (!p.begin(&pdf)) {
                jo = false;
                return;
            }
            const double arany = NyomtatasiFelbontas / 96.0;
            p.scale(arany, arany);
            scene.render(&p, terulet, terulet);
            // QPainter::end reports whether the page was finished.
            jo = p.end();
        });
    } else {
        rajzol(a, ds, ev, font, mm, cim, [&](QGraphicsScene &scene, const QRectF &terulet) {
            // QImage::save returns false when the file cannot be written.
            jo = kep(scene, terulet, NyomtatasiFelbontas).save(fajl, "PNG");
        });
    }
    if (!jo)
        throw VornError(QStringLiteral("A kép nem menthető: %1").arg(QDir::toNativeSeparators(fajl)));
}
