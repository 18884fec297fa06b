#pragma once
// The prints of the catch-log returns: the receipt of a log handed in, the
// list of a year's members in one state, and the register of the logs taken.
#include "platform/report/ReportDefinition.h"

#include <QDate>

class DataSet;
class QWidget;

// "Átvételi elismervény" of the row fognaplo_leadas of the register: two A5
// landscape copies on one A4 sheet, "példány a horgásznak" above and
// "példány az egyesületnek" below; data is the row twice (ElismervenyAdat).
void ElismervenyAdat(DataSet &data, int fognaploLeadas);
ReportDefinition ElismervenyJelentes(DataSet &data, const DataSet &owner);
// Printed at once on the current printer (print true) or previewed.
void ElismervenyNyomtat(int fognaploLeadas, bool print, QWidget *owner = nullptr);

// "Fogási naplók <ev>": the members of the year in state allapot (all when
// empty; szuroNev names the choice under the title), through the output
// chooser; the CSV is "Fogási naplók <ev>.csv".
ReportDefinition LeadasListaJelentes(int ev, const QString &szuroNev);
void LeadasListaNyomtat(int ev, const QString &szuroNev, const QString &allapot, const QDate &ma,
                        QWidget *owner = nullptr);

// "Fogási napló átvételi nyilvántartás <ev>": every log of the year handed
// in, in the order handed in, with a running number, then the counts of each
// state on the day ma; through the output chooser.
void NyilvantartasLekerdezes(DataSet &query, int ev, const QDate &ma);
ReportDefinition NyilvantartasJelentes(int ev, const QDate &ma);
void NyilvantartasNyomtat(int ev, const QDate &ma, QWidget *owner = nullptr);
