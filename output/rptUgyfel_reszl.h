#pragma once
// The data sheet of one member.
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;
class QWidget;
struct ReportBand;
struct ReportDefinition;

// The serial number as the member reports print it: five digits, zero-padded
// ("00042"); null is empty.
QString SorszamSzoveg(const QVariant &sorszam);

// Shows the data sheet of the member ugyfel in the modal preview; returns when
// it closes. The four renamable captions are m1 ... m4 of the settings. A member
// id that matches no row gives the page header and footer only.
void AdatlapNyomtat(int ugyfel, QWidget *owner = nullptr);

// The pieces the data sheets share. AdatlapMutat shows a data sheet of the
// member ugyfel in the modal preview: tag (a query not yet opened, whose rows
// have the member's fields) is filtered to the member and opened with the
// owner table; the report gets the page header (the owner block at the left,
// "Adatlap" in the middle, the initial of the member's name at the right), the
// bands torzs adds, their values fitted to their boxes in the band it returns,
// and the common footer. The data are closed when the preview closes.
void AdatlapMutat(DataSet &tag, int ugyfel, const QString &identifier, const QString &productLine,
                  const std::function<ReportBand &(ReportDefinition &)> &torzs, QWidget *owner);
// The member block, rows 4.0 mm to 79.4 mm, without the remark; the items
// designed at the band's left edge stand at bal mm.
void AdatlapTagBlokk(ReportBand &band, double bal);
// A section label, 9 pt italic centred in 189.5 mm from left, with silver lines above and below.
void AdatlapSzakasz(ReportBand &band, double left, double top, const QString &text);
