/*
 * Converts between Unicode text and the single-byte code page 1250, and decodes other code pages
 * through iconv. The 128-entry table of the upper codes is the one source for 1250. fromCp1250
 * reads it directly, while codes() inverts it once into a table indexed by character, which
 * cp1250Code and both append functions use for a single array access per character. The encoders
 * write '?' for characters without a code and count them for the caller. appendCp1250Utf8 decodes
 * UTF-8 itself, so a byte buffer need not become a QString first.
 */
#include "foundation/Kodlap.h"

#include <cerrno>
#include <iconv.h>
#include <array>

namespace {

// Characters of the codes 0x80 to 0xFF; 0 marks the five unassigned codes.
constexpr std::array<char16_t, 128> kUpper = {
    0x20AC, 0, 0x201A, 0, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// The code of every character below U+2200 (the last one with a code is
// U+2122), 0 for none: one look-up per character of an export.
constexpr char16_t TableEnd = 0x2200;
// Built on first use and kept for the whole run; C++ makes this static's initialization
// thread-safe. The zero entries of kUpper are skipped, so no character gets the unassigned codes.
const std::array<uchar, TableEnd> &codes()
{
    static const std::array<uchar, TableEnd> table = [] {
        std::array<uchar, TableEnd> t{};
        for (int i = 0; i < int(kUpper.size()); ++i)
            if (kUpper[i])
                t[kUpper[i]] = uchar(0x80 + i);
        return t;
    }();
    return table;
}

} // namespace

namespace Kodlap {

int cp1250Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    // Characters at or above TableEnd have no code, so they are never looked up in the table.
    const uchar code = u < TableEnd ? codes()[u] : 0;
    return code ? code : -1;
}

void appendCp1250(QByteArray &out, QStringView text, int *replaced)
{
    // Room for one byte per UTF-16 unit, the most this can write, because a surrogate pair gives a
    // single '?'. The unused tail is cut off at the end, and bytes already in out stay.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *p = out.data() + start;
    const std::array<uchar, TableEnd> &table = codes();
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *p++ = char(u);
            continue;
        }
        if (const uchar code = u < TableEnd ? table[u] : 0) {
            *p++ = char(code);
            continue;
        }
        // A character outside the basic plane is one character, two code units.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        *p++ = '?';
        // A character outside the basic plane counts once here, even though it took two code
        // units.
        ++count;
    }
    out.truncate(p - out.data());
    if (replaced)
        *replaced += count;
}

bool appendCp1250Utf8(QByteArray &out, QByteArrayView utf8, int *replaced)
{
    const qsizetype start = out.size();
    out.resize(start + utf8.size()); // never more bytes than the UTF-8 has
    char *p = out.data() + start;
    const auto *in = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *end = in + utf8.size();
    const std::array<uchar, TableEnd> &table = codes();
    // The bounds check comes first, so a sequence cut off at the end of the input fails instead of
    // reading past it.
    const auto continuation = [&](int at) { return in + at < end && (in[at] & 0xC0) == 0x80; };
    int count = 0;
    while (in < end) {
        const uchar b = *in;
        if (b < 0x80) {
            *p++ = char(b);
            ++in;
            continue;
        }
        char32_t u = 0;
        int length = 0;
        // The two-byte range starts at 0xC2 because 0xC0 and 0xC1 would give overlong forms. Stray
        // continuation bytes and leads from 0xF5 up match no branch and keep length 0. Example: C3
        // A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (b >= 0xC2 && b < 0xE0 && continuation(1)) {
            u = char32_t(b & 0x1F) << 6 | (in[1] & 0x3F);
            length = 2;
        } else if (b >= 0xE0 && b < 0xF0 && continuation(1) && continuation(2)) {
            u = char32_t(b & 0x0F) << 12 | char32_t(in[1] & 0x3F) << 6 | (in[2] & 0x3F);
            length = 3;
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000))
                length = 0; // overlong or a surrogate: no UTF-8
        } else if (b >= 0xF0 && b < 0xF5 && continuation(1) && continuation(2) && continuation(3)) {
            u = char32_t(b & 0x07) << 18 | char32_t(in[1] & 0x3F) << 12 | char32_t(in[2] & 0x3F) << 6 |
                (in[3] & 0x3F);
            // Four-byte forms must fall between 0x10000 and 0x10FFFF; smaller values are overlong,
            // and an 0xF4 lead can still go past the top.
            length = u >= 0x10000 && u < 0x110000 ? 4 : 0;
        }
        if (length == 0) {
            // Invalid input undoes everything this call appended, so out is left as it was and
            // *replaced is not touched.
            out.truncate(start);
            return false;
        }
        in += length;
        // Any valid character beyond the table, such as every four-byte one, becomes a single '?',
        // as appendCp1250 does with a surrogate pair.
        if (const uchar code = u < TableEnd ? table[u] : 0) {
            *p++ = char(code);
        } else {
            *p++ = '?';
            ++count;
        }
    }
    out.truncate(p - out.data());
    if (replaced)
        *replaced += count;
    return true;
}

QByteArray toCp1250(QStringView text, int *replaced)
{
    QByteArray out;
    int count = 0;
    // A local counter, so *replaced is overwritten here rather than added to as in the append
    // functions.
    appendCp1250(out, text, &count);
    if (replaced)
        *replaced = count;
    return out;
}

QString fromCp1250(const QByteArray &bytes)
{
    QString out;
    // One unit is reserved per byte. Unassigned codes are dropped, so the result can be shorter
    // than the input.
    out.reserve(bytes.size());
    for (char b : bytes) {
        const uchar code = uchar(b);
        if (code < 0x80)
            out.append(QChar(code));
        else if (kUpper[code - 0x80])
            out.append(QChar(kUpper[code - 0x80]));
    }
    return out;
}

} // namespace Kodlap

QString Kodlap::fromCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == 1250)
        return fromCp1250(bytes);
    // Code pages other than 1250 go through iconv by the name "CP" plus the number, converted to
    // UTF-16LE.
    iconv_t cd = iconv_open("UTF-16LE//IGNORE", QByteArray("CP" + QByteArray::number(codePage)).constData());
    if (cd == iconv_t(-1))
        return fromCp1250(bytes);  // a code page this system does not know: the Central European one
    // iconv takes non-const input pointers, so it works on a copy of the bytes.
    QByteArray in = bytes;
    // Two UTF-16 units per input byte plus four spare bytes. The length of the result is later
    // taken from how much of this iconv filled.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *src = in.data();
    char *dst = out.data();
    size_t srcLeft = size_t(in.size()), dstLeft = size_t(out.size());
    // On an invalid byte (EILSEQ) the loop steps over that one byte and goes on. Any other error,
    // such as an incomplete sequence at the end, stops the loop and keeps what was already
    // converted.
    while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
        if (errno != EILSEQ || srcLeft == 0)
            break;
        ++src;  // skip a byte the code page has no character for
        --srcLeft;
    }
    iconv_close(cd);
    // dstLeft is the unused part of out, so the bytes written, halved, give the number of UTF-16
    // units.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData()), (out.size() - qsizetype(dstLeft)) / 2);
}
