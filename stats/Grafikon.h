#pragma once
// The charts of the statistics (Qt Charts): drawn from a table of figures, in
// colours of distinct lightness so that they stay apart in grey print, with
// Hungarian numbers; as a picture at print resolution, a PNG or a PDF file.
#include "stats/Abrak.h"

#include <QFont>
#include <QImage>
#include <QSizeF>

class DataSet;
class QChart;

// The print resolution of the pictures, in dots per inch.
inline constexpr int NyomtatasiFelbontas = 300;

// The chart of the figure a over its open rows ds for the year ev, its texts in
// font; the caller owns it.
QChart *GrafikonKeszit(const Abra &a, const DataSet &ds, int ev, const QFont &font);

// The chart drawn on white, mm large on paper, at dpi.
QImage GrafikonKep(const Abra &a, const DataSet &ds, int ev, const QFont &font, const QSizeF &mm,
                   int dpi = NyomtatasiFelbontas);

// Saves the chart, titled with the figure and the year, as a PNG picture or,
// for a name ending in ".pdf", a PDF page of the chart alone (vector), both mm
// large. Throws VornError when the file cannot be written.
void GrafikonMent(const Abra &a, const DataSet &ds, int ev, const QFont &font, const QSizeF &mm,
                  const QString &fajl);
