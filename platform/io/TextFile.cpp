#include "platform/io/TextFile.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDir>
#include <QSaveFile>

void writeCp1250Lines(const QString &path, const QStringList &lines, int *replaced)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    int count = 0;
    for (const QString &line : lines) {
        Kodlap::appendCp1250(bytes, line, &count);
        bytes += "\r\n";
    }
    if (replaced)
        *replaced = count;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw VornError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
}
