/*
 * Turns delimited text, .xlsx packages and .xls workbooks into rows of cell texts. Text is first
 * classified by detectEncoding and decoded to a QString. detectDelimiter then samples it with
 * parseDelimited before the full parse. Spreadsheets are dispatched on the file suffix. An .xlsx
 * is read with libzip and QXmlStreamReader: the sheet list, shared strings and date styles are
 * gathered first, then the chosen sheet's XML is read in one pass. An .xls goes through a
 * libfreexl handle. XlsxFile and XlsFile own the library handles and release them when unreadable
 * throws VornError.
 */
#include "platform/io/TableFile.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <memory>
#include <zip.h>

namespace TableFile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Every read failure ends here; the message names the path with native separators and appends
// reason.
[[noreturn]] void unreadable(const QString &path, const QString &reason)
{
    throw VornError(QStringLiteral("A(z) %1 állomány nem olvasható: %2").arg(native(path), reason));
}

// A number as the general form writes it: whole numbers without a fraction.
QString numberText(double v)
{
    // Whole values below 1e15 print as integers (3.0 gives "3"); others use 15 significant digits
    // (2.5 gives "2.5", 1e15 gives "1e+15").
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

} // namespace

Kind kindOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Only the suffix after the last dot counts, so "a.xlsx.bak" is Text and "B.XLS" is Xls.
    return suffix == u"xlsx" ? Kind::Xlsx : suffix == u"xls" ? Kind::Xls : Kind::Text;
}

Encoding detectEncoding(const QByteArray &bytes)
{
    // The whole buffer is decoded only to see whether any sequence is invalid UTF-8; one bad byte
    // anywhere makes it Cp1250, and empty input stays Utf8. A byte-order mark is valid UTF-8 and
    // passes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Encoding::Cp1250 : Encoding::Utf8;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1250)
        return Kodlap::fromCp1250(bytes);
    // Only UTF-8 input loses a leading EF BB BF; code page 1250 bytes go to Kodlap unchanged.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

Rows parseDelimited(const QString &text, QChar delimiter)
{
    Rows rows;
    QStringList row;
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    const auto endsField = [delimiter](QChar c) { return c == delimiter || c == u'\r' || c == u'\n'; };
    // Each pass reads one field and what ends it. Example: "x""y"z;1 followed by CR LF gives the
    // row [x"yz, 1]: the doubled quote becomes one, the closing quote ends the quoted part, and z
    // after it joins the field.
    while (p < end) {
        QString field;
        if (*p == u'"') {
            // Qualified: up to the quote that is not doubled; text after it stays in the field.
            ++p;
            // Delimiters and line breaks inside quotes stay in the field; a quote that is never
            // closed takes the rest of the text.
            while (p < end) {
                const QChar *q = p;
                while (q < end && *q != u'"')
                    ++q;
                field.append(p, q - p);
                p = q;
                if (p + 1 < end && p[1] == u'"') {
                    field += u'"';
                    p += 2;
                } else {
                    ++p;
                    break;
                }
            }
        }
        // Unquoted text, or text after a closing quote, runs to the next delimiter, CR or LF.
        const QChar *q = p;
        while (q < end && !endsField(*q))
            ++q;
        field.append(p, q - p);
        p = q;
        row << field;
        // Text without a final line end still closes its last field here; that row is pushed after
        // the loop.
        if (p == end)
            break;
        // So "a;" gives [a, ""], while in "a;b" the b is read on the next pass.
        if (*p == delimiter) {
            ++p;
            if (p == end)
                row << QString(); // a delimiter closing the text ends an empty field
            continue;
        }
        // A line end: CR LF, CR or LF.
        p += (*p == u'\r' && p + 1 < end && p[1] == u'\n') ? 2 : 1;
        // A blank line gives a row of one empty field, not an empty row.
        rows.push_back(row);
        row.clear();
    }
    // Empty text gives no rows, and text ended by a line end leaves row empty here, so no empty
    // row is added.
    if (!row.isEmpty())
        rows.push_back(row);
    return rows;
}

QChar detectDelimiter(const QString &text)
{
    // The order is the tie-break: a later candidate must score strictly higher, so ';' wins ties,
    // then tab.
    static const QChar candidates[] = {u';', u'\t', u','};
    QChar best = u';';
    int bestScore = 0;
    for (const QChar d : candidates) {
        // Each candidate parses only the first 64 Ki characters and keeps at most 10 rows.
        Rows rows = parseDelimited(text.left(64 * 1024), d);
        if (rows.size() > 10)
            rows.resize(10);
        if (rows.size() > 1 && text.size() > 64 * 1024)
            rows.pop_back(); // the sample may end inside a line
        if (rows.empty())
            continue;
        // Fields of the first line, counted only when the other lines agree.
        const qsizetype fields = rows.front().size();
        int agreeing = 0;
        for (const QStringList &r : rows)
            agreeing += r.size() == fields ? 1 : 0;
        // A candidate that leaves the first line whole scores 0. Ten lines of a;b;c give ';' 3 ×
        // 10 = 30 and ',' 0; if one of them had four fields, ';' would score 3 × 9 = 27.
        const int score = fields > 1 ? int(fields) * agreeing : 0;
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    // When every score is 0, ';' is returned.
    return best;
}

QString dayNumberText(double days)
{
    // Up to 59 counts from 1899-12-31 (1 gives 1900-01-01); from 60 on from 1899-12-30, so 61
    // gives 1900-03-01 and 60 gives 1900-02-28, the same as 59.
    const qint64 whole = qint64(std::floor(days));
    // Day 60 is the 29 February 1900 the spreadsheets count; it has no date.
    const QDate date = whole < 60 ? QDate(1899, 12, 31).addDays(whole) : QDate(1899, 12, 30).addDays(whole);
    // The fraction is a share of the day rounded to whole seconds: 45000.5 gives 12:00:00 after
    // the date. No seconds, or a fraction that rounds up to a full 86400, prints the date alone,
    // still that of the whole day.
    const qint64 seconds = qint64(std::llround((days - double(whole)) * 86400.0));
    if (seconds == 0 || seconds >= 86400)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd ")) +
           QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// ---- .xlsx: a ZIP of XML parts ----

class XlsxFile {
public:
    // Owns the archive opened read-only for the object's life; parts are read from it on demand,
    // and copying is deleted so the handle is discarded once.
    explicit XlsxFile(const QString &path) : m_path(path)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!m_zip)
            unreadable(path, QStringLiteral("nem Excel munkafüzet (.xlsx)."));
    }
    ~XlsxFile() { zip_discard(m_zip); }
    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    // A part of the package; empty when it is missing and may be.
    QByteArray part(const QString &name, bool required = true) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        // zip_stat comes first, so a name not in the archive counts as missing without an open;
        // failure of either lookup makes the part missing.
        zip_file_t *f = zip_stat(m_zip, n.constData(), 0, &st) == 0 ? zip_fopen(m_zip, n.constData(), 0) : nullptr;
        if (!f) {
            if (required)
                unreadable(m_path, QStringLiteral("hiányzik belőle a(z) %1 rész.").arg(name));
            return {};
        }
        QByteArray bytes;
        char buffer[65536];
        zip_int64_t got;
        // Chunks of 64 KiB are read until zip_fread returns 0 at the end, or a negative value on
        // an error, which is checked after the file is closed.
        while ((got = zip_fread(f, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(got));
        zip_fclose(f);
        if (got < 0)
            unreadable(m_path, QStringLiteral("sérült a(z) %1 rész.").arg(name));
        return bytes;
    }

    struct Sheet {
        QString name;
        QString part;
    };
    std::vector<Sheet> sheets() const
    {
        // Relationship id -> part, then the workbook's sheets in order.
        QHash<QString, QString> targets;
        // Relationship ids map to part paths: a leading '/' means the package root, anything else
        // is relative to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        QXmlStreamReader rels(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!rels.atEnd()) {
            rels.readNext();
            if (rels.isStartElement() && rels.name() == u"Relationship") {
                QString target = rels.attributes().value(QLatin1String("Target")).toString();
                if (target.startsWith(u'/'))
                    target = target.mid(1);
                else
                    target = QStringLiteral("xl/") + target;
                targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
        std::vector<Sheet> list;
        QXmlStreamReader wb(part(QStringLiteral("xl/workbook.xml")));
        while (!wb.atEnd()) {
            wb.readNext();
            if (wb.isStartElement() && wb.name() == u"sheet") {
                QString id;
                // The id attribute is matched by local name whatever its namespace prefix (r:id);
                // an id with no relationship leaves the part name empty.
                for (const QXmlStreamAttribute &a : wb.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                list.push_back({wb.attributes().value(QLatin1String("name")).toString(), targets.value(id)});
            }
        }
        // Only the workbook part is checked for XML errors; a workbook without sheets is refused
        // too.
        if (wb.hasError() || list.empty())
            unreadable(m_path, QStringLiteral("a munkafüzet leírása hibás."));
        return list;
    }

    QStringList sharedStrings() const
    {
        QStringList strings;
        QXmlStreamReader x(part(QStringLiteral("xl/sharedStrings.xml"), false));
        QString current;
        // Counts the rPh elements open around the reader, so t texts inside them, even nested, are
        // left out.
        int phonetic = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                // Each si is one string, and all its t texts outside rPh are joined, so rich-text
                // runs come out as plain text. A missing part gives an empty list, and every index
                // into it then reads as an empty cell.
                if (x.name() == u"si")
                    current.clear();
                else if (x.name() == u"rPh")
                    ++phonetic;
                else if (x.name() == u"t" && !phonetic)
                    current += x.readElementText();
            } else if (x.isEndElement()) {
                if (x.name() == u"si")
                    strings << current;
                else if (x.name() == u"rPh")
                    --phonetic;
            }
        }
        return strings;
    }

    // For each cell style: whether its number format shows a date.
    std::vector<bool> dateStyles() const
    {
        // Built-in number formats taken as dates; the custom ones whose code shows a date are
        // added below.
        QSet<int> dateFormats = {14, 15, 16, 17, 22, 27, 30, 36, 50, 57};
        std::vector<bool> styles;
        QXmlStreamReader x(part(QStringLiteral("xl/styles.xml"), false));
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            // A custom date format joins the set here, so it counts only for the xf entries read
            // after it.
            if (x.isStartElement() && x.name() == u"numFmt") {
                if (showsDate(x.attributes().value(QLatin1String("formatCode")).toString()))
                    dateFormats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt());
            } else if (x.isStartElement() && x.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inCellXfs = false;
            } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
                // Only xf inside cellXfs count, since a cell's s attribute indexes that list:
                // entry i here is style i.
                styles.push_back(dateFormats.contains(x.attributes().value(QLatin1String("numFmtId")).toInt()));
            }
        }
        return styles;
    }

private:
    // A format code shows a date when it has a day, month or year outside
    // quotes and brackets ("[Red]", "[h]" are no date parts).
    static bool showsDate(const QString &code)
    {
        // Only d and y count; m is not looked at, so "mm:ss" is no date, nor are "[h]:mm" or 0"d",
        // while "dd.mm.yyyy" is one.
        bool inQuote = false;
        int bracket = 0;
        for (const QChar c : code) {
            if (c == u'"')
                inQuote = !inQuote;
            else if (!inQuote && c == u'[')
                ++bracket;
            else if (!inQuote && c == u']')
                --bracket;
            else if (!inQuote && !bracket && (c == u'd' || c == u'y' || c == u'D' || c == u'Y'))
                return true;
        }
        return false;
    }

    QString m_path;
    zip_t *m_zip = nullptr;
};

// "BC12" -> 54 (0-based column); -1 when it names none.
int columnOf(QStringView ref)
{
    // Letters are read as base-26 digits with A = 1: "BC12" gives 2 × 26 + 3 = 55, less one is 54.
    // The first digit stops the scan, and no leading letter gives -1.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

Rows readXlsx(const QString &path, int sheet)
{
    // The sheet list, shared strings and date styles each come from their own part before the
    // chosen sheet's XML is read in one pass.
    const XlsxFile file(path);
    const auto sheets = file.sheets();
    if (sheet < 0 || size_t(sheet) >= sheets.size())
        unreadable(path, QStringLiteral("nincs benne ilyen munkalap."));
    const QStringList strings = file.sharedStrings();
    const std::vector<bool> dates = file.dateStyles();
    QXmlStreamReader x(file.part(sheets[size_t(sheet)].part));

    Rows rows;
    QStringList row;
    int rowNumber = -1;  // 0-based number of the row being read
    int column = 0;      // of the cell being read
    QString type;
    int style = 0;
    QString value;
    bool inValue = false;
    // Pads the row with empty texts up to column, so cells A1 and C1 give [a, "", c].
    const auto put = [&](const QString &text) {
        while (row.size() < column)
            row << QString();
        row << text;
    };
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto name = x.name();
            if (name == u"row") {
                // r is 1-based in the file; without it the row follows the previous one.
                const int r = x.attributes().hasAttribute(QLatin1String("r")) ? x.attributes().value(QLatin1String("r")).toInt() - 1 : rowNumber + 1;
                // Rows left out of the file are empty rows.
                while (int(rows.size()) < r)
                    rows.push_back({});
                rowNumber = r;
                row.clear();
                column = 0;
            } else if (name == u"c") {
                const int c = columnOf(x.attributes().value(QLatin1String("r")));
                // A cell without a usable reference goes right after the last cell put.
                column = c >= 0 ? c : int(row.size());
                type = x.attributes().value(QLatin1String("t")).toString();
                // A missing s reads as 0, the first style.
                style = x.attributes().value(QLatin1String("s")).toInt();
                value.clear();
            } else if (name == u"v") {
                value = x.readElementText();
                inValue = true;
            } else if (name == u"t" && type == u"inlineStr") {
                value += x.readElementText();
                inValue = true;
            }
        } else if (x.isEndElement()) {
            const auto name = x.name();
            // A cell with neither v nor an inline t puts nothing, so a styled empty cell adds no
            // text; error cells (t="e") put nothing either.
            if (name == u"c" && inValue) {
                if (type == u"s") {
                    const int i = value.toInt();
                    // An index outside the shared strings gives an empty text.
                    put(i >= 0 && i < strings.size() ? strings[i] : QString());
                } else if (type == u"b") {
                    put(value == u"1" ? QStringLiteral("1") : QStringLiteral("0"));
                } else if (type.isEmpty() || type == u"n") {
                    bool ok = false;
                    const double d = value.toDouble(&ok);
                    const bool isDate = style >= 0 && size_t(style) < dates.size() && dates[size_t(style)];
                    // Text that is no number is kept as it stands; a number whose style shows a
                    // date becomes a date text, any other goes through numberText.
                    put(!ok ? value : isDate ? dayNumberText(d) : numberText(d));
                } else if (type != u"e") {
                    put(value); // str, inlineStr
                }
                inValue = false;
            } else if (name == u"row") {
                // Every row element adds its row, an empty one too, so the positions in rows
                // follow the r numbers.
                rows.push_back(row);
            }
        }
    }
    if (x.hasError())
        unreadable(path, QStringLiteral("a munkalap sérült (%1).").arg(x.errorString()));
    // Trailing rows without cells are dropped; empty rows between filled ones are kept.
    while (!rows.empty() && rows.back().isEmpty())
        rows.pop_back();
    return rows;
}

// ---- .xls through libfreexl ----

class XlsFile {
public:
    // Owns a libfreexl handle; after a failed open it is nulled, so the destructor does not close
    // it.
    explicit XlsFile(const QString &path) : m_path(path)
    {
        if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
            m_handle = nullptr;
            unreadable(path, QStringLiteral("nem Excel munkalap (.xls)."));
        }
    }
    ~XlsFile()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsFile(const XlsFile &) = delete;
    XlsFile &operator=(const XlsFile &) = delete;

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        // The sheet count comes from the BIFF info; a name that cannot be read is kept as an empty
        // text, so indexes stay aligned.
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            unreadable(m_path, QStringLiteral("a munkafüzet leírása hibás."));
        QStringList names;
        for (unsigned int i = 0; i < count; ++i) {
            const char *name = nullptr;
            names << (freexl_get_worksheet_name(m_handle, (unsigned short)i, &name) == FREEXL_OK && name
                          ? QString::fromUtf8(name)
                          : QString());
        }
        return names;
    }

    Rows rows(int sheet) const
    {
        // The range check reads the sheet names again; a valid index then becomes the active
        // worksheet that the dimension and cell reads below refer to.
        if (sheet < 0 || sheet >= sheetNames().size() ||
            freexl_select_active_worksheet(m_handle, (unsigned short)sheet) != FREEXL_OK)
            unreadable(m_path, QStringLiteral("nincs benne ilyen munkalap."));
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK)
            unreadable(m_path, QStringLiteral("a munkalap sérült."));
        Rows rows;
        rows.reserve(rowCount);
        for (unsigned int r = 0; r < rowCount; ++r) {
            QStringList row;
            int filled = 0;
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK)
                    unreadable(m_path, QStringLiteral("a munkalap sérült."));
                QString text;
                // Integers print plainly, doubles through numberText, and texts, dates and times
                // as libfreexl gives them in UTF-8; any other cell type gives an empty text.
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(cell.value.text_value);
                    break;
                default:
                    break;
                }
                row << text;
                // filled is one past the last non-empty cell, so resize drops trailing empty
                // cells: [a, "", b, "", ""] becomes [a, "", b].
                if (!text.isEmpty())
                    filled = int(row.size());
            }
            row.resize(filled);
            rows.push_back(row);
        }
        // Trailing empty rows are dropped; empty rows between filled ones stay.
        while (!rows.empty() && rows.back().isEmpty())
            rows.pop_back();
        return rows;
    }

private:
    QString m_path;
    const void *m_handle = nullptr;
};

} // namespace

QStringList sheetNames(const QString &path)
{
    // Anything but .xls, text files included, is opened as .xlsx and throws when zip_open fails.
    if (kindOf(path) == Kind::Xls)
        return XlsFile(path).sheetNames();
    QStringList names;
    for (const auto &s : XlsxFile(path).sheets())
        names << s.name;
    return names;
}

Rows readSheet(const QString &path, int sheet)
{
    return kindOf(path) == Kind::Xls ? XlsFile(path).rows(sheet) : readXlsx(path, sheet);
}

} // namespace TableFile
