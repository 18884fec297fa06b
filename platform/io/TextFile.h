#pragma once
// Text files for other programs: lines in code page 1250, each ended by CR LF.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The lines of such a file, each put in the code page as it is added, so a
// long export keeps one byte a character.
class Cp1250Lines {
public:
    void add(QStringView line);
    // A line may also be put together piece by piece, then ended.
    void append(QStringView text);
    void append(char ascii) { m_bytes += ascii; }
    void appendCp1250(QByteArrayView bytes) { m_bytes += bytes; } // already in the code page
    void appendUtf8(QByteArrayView text);                         // UTF-8, as the storage holds texts
    // Appends only when every character has its code; false otherwise.
    bool appendUtf8Exactly(QByteArrayView text);
    void endLine() { m_bytes += "\r\n"; }
    // Characters without a code in the code page became '?'; how many.
    int replaced() const { return m_replaced; }
    // The text back, line by line, without line ends.
    QStringList lines() const;
    // Writes the file beside the target and puts it in place only when
    // complete, so a failure leaves the old file (or none). Throws VornError
    // naming the file and the system's reason.
    void write(const QString &path) const;

private:
    QByteArray m_bytes;
    int m_replaced = 0;
};

// The same for lines at hand; the characters replaced are counted in *replaced.
void writeCp1250Lines(const QString &path, const QStringList &lines, int *replaced = nullptr);
