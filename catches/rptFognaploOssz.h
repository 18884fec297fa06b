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

// The summary by water: the kilograms of the own waters (kg1) by the own
// water's identifier (sajatviz) and species, then those of the other kinds of
// water (kg2 ... kg5) by species; a line only where the total is not 0. Its
// column viz names the water, halfaj_nev the species, kg the total.
QString FogNaploVizSql();
void FogNaploVizLekerdezes(DataSet &query, const QDate &from, const QDate &to);
ReportDefinition FogNaploVizJelentes(const QDate &from, const QDate &to);

// Through the output chooser: preview, print, or CSV "Fogási napló összesen.csv".
void FogNaploOsszNyomtat(const QDate &from, const QDate &to, QWidget *owner = nullptr);
void FogNaploOssz2Nyomtat(const QDate &from, const QDate &to, QWidget *owner = nullptr);
void FogNaploVizNyomtat(const QDate &from, const QDate &to, QWidget *owner = nullptr);
