#pragma once
// The printed statistics: for each table of figures its title, its chart as a
// picture and its table below; one figure, or the whole year as the report
// of the general meeting ("Közgyűlési jelentés").
#include "platform/report/ReportDefinition.h"

#include <QFont>
#include <vector>

class DataSet;
class QWidget;

// The figures abrak (indexes into Abrak()) of the year ev, their rows the open
// data sets adatok (by the same index). sorok becomes the report's data: one
// row a line of the tables. The output sequence supplies the owner table (the
// club's name in the page header).
ReportDefinition StatisztikaJelentes(const QString &cim, const std::vector<int> &abrak,
                                     const std::vector<DataSet *> &adatok, int ev, const QFont &font,
                                     DataSet &sorok);

// Through the output chooser: preview, print, or the tables as CSV (one
// figure through the export dialog, several one after another in one file).
void StatisztikaNyomtat(const QString &cim, const std::vector<int> &abrak, const std::vector<DataSet *> &adatok,
                        int ev, const QFont &font, QWidget *owner = nullptr);

// The report of the general meeting: every figure of the year.
inline const QString KozgyulesiJelentes = QStringLiteral("Közgyűlési jelentés");
