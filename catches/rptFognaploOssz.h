#pragma once
// The catch-log summaries over a period: by fish species, and by member and species.
#include "platform/report/ReportDefinition.h"

#include <QDate>

class DataSet;
class QWidget;

// The statements of the summaries, by species or by member, with the
// parameters :d1 and :d2; an empty weight counts as 0 in the row's total "kg",
// as in the catch log.
QString FogNaploOsszSql(bool tagonkent);

// The queries of the summaries with their period set; from and to both count.
void FogNaploOsszLekerdezes(DataSet &query, const QDate &from, const QDate &to);
void FogNaploOssz2Lekerdezes(DataSet &query, const QDate &from, const QDate &to);

// The reports TqrFogNaploOssz and TqrFogNaploOssz2 (data and owner supplied by
// the output sequence).
ReportDefinition FogNaploOsszJelentes(const QDate &from, const QDate &to);
ReportDefinition FogNaploOssz2Jelentes(const QDate &from, const QDate &to);

// Through the output chooser: preview, print, or CSV "Fogási napló összesen.csv".
void FogNaploOsszNyomtat(const QDate &from, const QDate &to, QWidget *owner = nullptr);
void FogNaploOssz2Nyomtat(const QDate &from, const QDate &to, QWidget *owner = nullptr);
