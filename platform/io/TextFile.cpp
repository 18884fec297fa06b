/*
 * Cp1250Lines gathers a file's bytes in code page 1250 as each piece is added. Kodlap does the
 * conversion and counts the characters that become '?'. write hands the whole buffer to QSaveFile.
 * writeCp1250Lines follows this path for a list of lines.
 */
#include "platform/io/TextFile.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDir>
#include <QSaveFile>

void Cp1250Lines::add(QStringView line)
{
    append(line);
    endLine();
}

void Cp1250Lines::append(QStringView text)
{
    Kodlap::appendCp1250(m_bytes, text, &m_replaced);
}

void Cp1250Lines::appendUtf8(QByteArrayView text)
{
    if (!Kodlap::appendCp1250Utf8(m_bytes, text, &m_replaced))
        append(QString::fromUtf8(text)); // broken bytes: as a QString reads them
}

// Converts with a local counter and cuts the buffer back to its old size on any replacement, so a
// refused text leaves neither bytes nor a count behind.
bool Cp1250Lines::appendUtf8Exactly(QByteArrayView text)
{
    const qsizetype size = m_bytes.size();
    int replaced = 0;
    if (Kodlap::appendCp1250Utf8(m_bytes, text, &replaced) && replaced == 0)
        return true;
    m_bytes.truncate(size);
    return false;
}

QStringList Cp1250Lines::lines() const
{
    // Text after the last CR LF, a line never ended, is dropped too; an empty buffer gives an
    // empty list.
    QStringList lines = Kodlap::fromCp1250(m_bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    return lines;
}

void Cp1250Lines::write(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size() || !file.commit())
        throw VornError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
}

void writeCp1250Lines(const QString &path, const QStringList &lines, int *replaced)
{
    Cp1250Lines text;
    for (const QString &line : lines)
        text.add(line);
    text.write(path);
    if (replaced)
        *replaced = text.replaced();
}
