#pragma once
// Code pages of the outside files: Windows 1250 (exports, settings of old
// installations) and DOS 852 (label printers). Conversions are byte-exact tables.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Kodlap {

// Code of the character in code page 1250, or -1 when it has none.
int cp1250Code(QChar c);
// Text to code page 1250; characters without a code become '?', counted in *replaced.
QByteArray toCp1250(QStringView text, int *replaced = nullptr);
// The same appended to out; the replaced characters are added to *replaced.
void appendCp1250(QByteArray &out, QStringView text, int *replaced = nullptr);
// The same from UTF-8, giving exactly what the text read into a QString
// would give; false (nothing appended) for bytes that are no UTF-8.
bool appendCp1250Utf8(QByteArray &out, QByteArrayView utf8, int *replaced = nullptr);
// The five unassigned codes (0x81, 0x83, 0x88, 0x90, 0x98) give no character.
QString fromCp1250(const QByteArray &bytes);
// Text of a file whose header names its code page (1250, 852 ...); bytes the
// code page does not know are left out.
QString fromCodePage(const QByteArray &bytes, int codePage);

} // namespace Kodlap
