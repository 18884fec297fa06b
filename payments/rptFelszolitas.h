#pragma once
// The fee reminder letter (TqrFelszolitas): A4 portrait, one letter a page, the
// association's name and address at the top left, the member's address in the
// window of a standard Hungarian window envelope, the town and date line, the
// subject and the body from the settings with its placeholders filled in.
#include "platform/report/ReportLayout.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QRectF>

class QWidget;

// minta with each placeholder that ertekek names ({nev}, {ev} ...) replaced
// by its value; any other text in braces stays as typed.
QString FelszolitasSzoveg(const QString &minta, const QHash<QString, QString> &ertekek);

// The address window of the LC/5 and LA/4 window envelopes, in mm from the
// paper's top-left corner.
inline constexpr QRectF CimAblak{20, 45, 90, 45};

// The letters to the members tagok who exist, for the year ev, dated datum, in
// name order, laid out; keys gets the members in the order of the letters.
ReportDocument FelszolitasLevelek(const QList<int> &tagok, int ev, const QDate &datum, QList<int> *keys = nullptr);

// "Felszólító levél": the output chooser, then the preview (which records
// nothing), the print (after the printer took it, one reminder "levél" a
// letter is recorded, all in one transaction) or the letters' data as CSV.
void FelszolitasLevel(const QList<int> &tagok, int ev, QWidget *owner = nullptr);
