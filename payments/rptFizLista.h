#pragma once
// The payment lists over a period: by member name (TqrFizLista) and by payment
// type (TqrFizLista2), through the output chooser: preview, print or CSV export.
#include <QDate>

class QWidget;
struct ReportBand;

// The payments dated from tol to ig (both included) of the member ugyfel, or of
// every member for -1, grouped by member.
void FizListaNyomtat(int ugyfel, const QDate &tol, const QDate &ig, QWidget *owner = nullptr);
// The same grouped by payment type: of the type fiztip, or of every type for -1;
// of the member ugyfel only, unless it is -1.
void FizLista2Nyomtat(int fiztip, const QDate &tol, const QDate &ig, QWidget *owner = nullptr,
                      int ugyfel = -1);

// A payment column of the payment reports: its caption (italic) at top in
// captions, its field at 1.3 mm in detail, both size points; the amount
// right-aligned, bold and grouped by threes, the dates in the short date format.
struct FizOszlop {
    const char *caption;
    const char *field;
    double left;
    double width;
    bool osszeg;
};
void FizOszlopHozzaad(ReportBand &captions, double top, ReportBand &detail, const FizOszlop &o, double size);
