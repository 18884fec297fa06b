#pragma once
// The daily-catch list: the daily-catches window's rows with their totals per
// species; and the frame the catch reports share.
#include "platform/report/ReportDefinition.h"

#include <QString>

class DataSet;
class QWidget;

// The list-report frame with Arial as the base font: the period line and the
// owner lines other than the owner's name print in Arial. Product line "VORN".
ReportBand &FogasKeret(ReportDefinition &def, const QString &title, const QString &periodLine,
                       const QString &identifier, const DataSet *owner = nullptr);

// The display formats of the catches, shared by the windows and the reports;
// null shows empty. "### ### ##0.00" of the daily weights, "### ### ##0.0" of
// the summaries, "yyyy.mm.dd" of the day, "hh:nn" of the times.
QString Suly2(const QVariant &v);
QString Suly1(const QVariant &v);
QString FogasDatum(const QVariant &v);
QString FogasIdo(const QVariant &v);
// The member's name as the daily catches show it: its first 50 characters.
QString FogasTagNev(const QVariant &v);

// TqrFogNaplo2 over napifogas (open, in its order and filter), whose rows it
// prints as they are; owner is the owner table at its row.
ReportDefinition NapiFogasJelentes(DataSet &napifogas, const QString &periodLine, const DataSet &owner);

// Prints the list at once on the current printer (print true) or opens the
// modal preview; periodLine is the text of the window's period strip.
void NapiFogasNyomtat(DataSet &napifogas, const QString &periodLine, bool print, QWidget *owner = nullptr);
