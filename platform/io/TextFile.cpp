#include "platform/io/TextFile.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDir>
#include <QSaveFile>

void Cp1250Lines::add(QStringView line)
{
    Kodlap::appendCp1250(m_bytes, line, &m_replaced);
    m_bytes += "\r\n";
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
