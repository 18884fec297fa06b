#pragma once
// Reading tables that other programs wrote: delimited text (UTF-8 or code page
// 1250, the double quote as qualifier with doubled quotes inside, line breaks
// allowed inside quotes), .xlsx and .xls spreadsheets. Every cell comes as
// text: numbers in the general form with a decimal point ("12", "2.5"), dates
// of a spreadsheet as "yyyy-MM-dd" (with " HH:mm:ss" when they have a time).
// A file that cannot be read throws VornError with a Hungarian message naming it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace TableFile {

using Rows = std::vector<QStringList>;

enum class Kind { Text, Xlsx, Xls };
enum class Encoding { Utf8, Cp1250 };

// By the file's name: ".xlsx", ".xls" in any letter case; anything else is text.
Kind kindOf(const QString &fileName);

// Valid UTF-8 (a byte-order mark allowed) is UTF-8, anything else code page 1250.
Encoding detectEncoding(const QByteArray &bytes);
// The text of the bytes, without a byte-order mark.
QString decode(const QByteArray &bytes, Encoding encoding);
// Of ';', ',' and tab, the one that splits the first lines (quotes heeded)
// into the most fields alike; ';' when none splits them.
QChar detectDelimiter(const QString &text);
// The rows of delimited text; a line end closing the text makes no empty row.
Rows parseDelimited(const QString &text, QChar delimiter);

// The names of the sheets of a spreadsheet, in order.
QStringList sheetNames(const QString &path);
// The rows of a sheet (0 for the first); cells past the last one of a row are
// left off, empty cells before it are empty texts.
Rows readSheet(const QString &path, int sheet);

// A spreadsheet's day number as a date: 1 is 1900-01-01, 61 is 1900-03-01
// (the spreadsheets count a 29 February 1900 that never was).
QString dayNumberText(double days);

} // namespace TableFile
