/*
 * Reads, edits and writes an INI-style settings file while keeping every line it does not
 * understand. The constructor decodes the bytes line by line and hands the joined text to setText.
 * setText splits it into Line records, each holding its raw text, the section it falls under and,
 * for Key=Value lines, the trimmed key and value. Lookups scan those records with case-insensitive
 * matching. setValue edits a record or inserts one in place, so text() can rebuild the file by
 * joining the raw lines with the line ending the input used.
 */
#include "foundation/IniFile.h"

#include "foundation/Kodlap.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file edited by hand may mix the encodings line by line: a path typed in
// UTF-8 beside an owner name an older installation wrote in code page 1250.
QString decodeLine(const QByteArray &line)
{
    // A new decoder for each line, so an error in one line never carries into the next; any
    // invalid sequence sends the whole line to the code page 1250 reading.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(line);
    return utf8.hasError() ? Kodlap::fromCp1250(line) : text;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // The byte-order mark is dropped before splitting; otherwise it would stick to the first
    // header or key and that key would never match.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines;
    // Splitting on the LF byte leaves any CR at the line ends; setText uses it to detect CR LF and
    // then strips it.
    for (const QByteArray &line : bytes.split('\n'))
        lines << decodeLine(line);
    setText(lines.join(u'\n'));
}

void IniFile::setText(const QString &text)
{
    m_lines.clear();
    // A single CR LF anywhere in the text makes text() end every line with CR LF.
    m_crlf = text.contains(u"\r\n");
    QStringList rows = text.split(u'\n');
    if (rows.last().isEmpty())  // the text ended with a line break, or was empty
        rows.removeLast();
    QString section;
    for (QString &raw : rows) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        Line line{raw, section, {}, {}};
        const QString t = raw.trimmed();
        const int close = t.indexOf(u']');
        const int eq = t.indexOf(u'=');
        // A header needs '[' first and a ']' after it; anything after the ']' is ignored. The
        // header line carries the new section name, so "[ Net ] x" opens section "Net".
        if (t.startsWith(u'[') && close > 0) {
            section = t.mid(1, close - 1).trimmed();
            line.section = section;
        } else if (eq > 0 && !t.startsWith(u';') && !t.startsWith(u'#')) {
            line.key = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
        }
        m_lines.push_back(line);
    }
}

int IniFile::find(const QString &section, const QString &key) const
{
    // A linear scan that returns the first match, so a key written twice is read from its earliest
    // line, and setValue edits only that line.
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line &l = m_lines[i];
        if (!l.key.isEmpty() && same(l.key, key) && same(l.section, section))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    const int i = find(section, key);
    return i < 0 ? def : m_lines[i].value;
}

int IniFile::intValue(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key gives an empty string, which toInt rejects, so def comes back.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : def;
}

bool IniFile::boolValue(const QString &section, const QString &key, bool def) const
{
    // def is passed on as 1 or 0, so a stored "2" is true and "yes" gives def.
    return intValue(section, key, def ? 1 : 0) != 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A line break would end the line and turn the rest into a line of its own.
    const QString v = QString(value).replace(u'\r', u' ').replace(u'\n', u' ');
    const int i = find(section, key);
    if (i >= 0) {
        Line &l = m_lines[i];
        l.value = v;
        // The raw line is rebuilt from the key as spelled in the file, so blanks around the old
        // '=' are not kept.
        l.raw = l.key + u'=' + v;
        return;
    }
    // The header of the section, then each of its keys, moves the insertion point.
    int at = -1;
    // at ends on the header when the section has no keys, otherwise on its last key. Example:
    // lines [A], x=1, ;note, [B] with section A give at = 1, so the new key goes before ";note".
    // Lines before any header belong to the empty section.
    for (int j = 0; j < int(m_lines.size()); ++j)
        if (same(m_lines[j].section, section) && (at < 0 || !m_lines[j].key.isEmpty()))
            at = j;
    if (at < 0) {
        // The new section gets a blank line before it unless the text is empty or already ends in
        // a blank line; that blank line belongs to the previous section.
        if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.push_back({QString(), m_lines.back().section, {}, {}});
        m_lines.push_back({u'[' + section + u']', section, {}, {}});
        at = int(m_lines.size()) - 1;
    }
    // The new line takes the section spelling stored at the insertion point, so a request that
    // differs only in letter case reuses the file's spelling.
    m_lines.insert(m_lines.begin() + at + 1, Line{key + u'=' + v, m_lines[at].section, key, v});
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString IniFile::text() const
{
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const Line &l : m_lines)
        out += l.raw + eol;
    return out;
}

bool IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit replaces the target only after every byte has been written, and reports whether that
    // worked.
    file.write(text().toUtf8());
    return file.commit();
}
