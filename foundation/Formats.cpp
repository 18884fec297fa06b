#include "foundation/Formats.h"

#include <cmath>

namespace Formats {

const QLocale &hungarian()
{
    static const QLocale locale(QLocale::Hungarian, QLocale::Hungary);
    return locale;
}

// Exports and reports format every date of a table: the digits are put in
// place here rather than by reading the format pattern each time. Years of
// other lengths go the general way.
namespace {

void put(char16_t *&p, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        p[i] = char16_t(u'0' + value % 10);
    p += digits;
}

QString dateText(const QDate &d, const char *format, bool spaced)
{
    if (!d.isValid())
        return {};
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999)
        return d.toString(QLatin1String(format));
    QString s(spaced ? 13 : 10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    put(p, y, 4);
    *p++ = u'.';
    if (spaced)
        *p++ = u' ';
    put(p, m, 2);
    *p++ = u'.';
    if (spaced) {
        *p++ = u' ';
        put(p, day, 2);
        *p++ = u'.';
    } else {
        put(p, day, 2);
    }
    return s;
}

} // namespace

QString date(const QDate &d)
{
    return dateText(d, ShortDate, true);
}

QString reportDate(const QDate &d)
{
    return dateText(d, ReportDate, false);
}

QString time(const QTime &t)
{
    if (!t.isValid())
        return {};
    const int h = t.hour();
    QString s(h < 10 ? 7 : 8, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    put(p, h, h < 10 ? 1 : 2);
    *p++ = u':';
    put(p, t.minute(), 2);
    *p++ = u':';
    put(p, t.second(), 2);
    return s;
}

QString dateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    return date(dt.date()) + u' ' + time(dt.time());
}

QString general(double value)
{
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

QString serial(const QVariant &value)
{
    return value.isNull() ? QString() : QStringLiteral("%1").arg(value.toInt(), 5, 10, QChar('0'));
}

QString grouped(qint64 value)
{
    // The locale groups with a no-break space; the pattern asks for a blank.
    return hungarian().toString(value).replace(QChar::Nbsp, u' ');
}

QString groupedFixed(double value, int decimals)
{
    return hungarian().toString(value, 'f', decimals).replace(QChar::Nbsp, u' ');
}

bool parseReal(const QString &text, double *value)
{
    bool ok = false;
    const double v = QString(text).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QDate parseDate(const QString &text)
{
    // Day and month may be typed without their leading zero.
    const QString t = text.trimmed();
    for (const char *format : {"yyyy. M. d.", "yyyy.M.d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace Formats
