#include "maintenance/Paradox.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <algorithm>
extern "C" {
#include <paradox.h>
}

namespace {

// Day 1 of the Paradox calendar (1 January of year 1) as a serial day number.
constexpr long ElsoNap = 1721425;

QDate datum(long napok)
{
    int ev = 0, ho = 0, nap = 0;
    PX_SdnToGregorian(napok + ElsoNap, &ev, &ho, &nap);
    return QDate(ev, ho, nap);
}

quint32 le32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

} // namespace

void ParadoxTabla::hibaKezelo(px_doc *, int, const char *uzenet, void *adat)
{
    static_cast<ParadoxTabla *>(adat)->m_hiba = QString::fromLocal8Bit(uzenet);
}

ParadoxTabla::ParadoxTabla(const QString &fajl)
{
    m_doc = PX_new();
    if (!m_doc)
        throw VornError(QStringLiteral("Nincs elég memória a tábla olvasásához: %1").arg(QDir::toNativeSeparators(fajl)));
    m_doc->errorhandler = &ParadoxTabla::hibaKezelo;
    m_doc->errorhandler_user_data = this;
    if (PX_open_file(m_doc, QFile::encodeName(fajl).constData()) < 0) {
        const QString ok = m_hiba;
        PX_delete(m_doc);
        m_doc = nullptr;
        throw VornError(QStringLiteral("A tábla nem olvasható: %1\r\n%2").arg(QDir::toNativeSeparators(fajl), ok));
    }
    // The memo file: the table's name with .MB, in any letter case.
    const QFileInfo fi(fajl);
    for (const QString &n : fi.dir().entryList(QDir::Files))
        if (n.compare(fi.completeBaseName() + ".mb", Qt::CaseInsensitive) == 0) {
            m_mb.setFileName(fi.dir().filePath(n));
            m_mb.open(QIODevice::ReadOnly);  // a missing or unreadable one leaves its memos unread
            break;
        }
    const int n = PX_get_num_fields(m_doc);
    for (int i = 0; i < n; ++i)
        m_mezok << QString::fromLatin1(PX_get_field(m_doc, i)->px_fname);
}

ParadoxTabla::~ParadoxTabla()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
    }
}

QVariant ParadoxTabla::memo(const char *mezo, int hossz)
{
    // The field ends in a 10-byte pointer: place in the memo file (block
    // offset, its low byte the entry within the block), length, change count.
    // A memo that fits is in the field itself, before the pointer.
    const char *mutato = mezo + hossz - 10;
    const quint32 hely = le32(mutato);
    const quint32 meret = le32(mutato + 4);
    if (meret <= quint32(hossz - 10))
        return Kodlap::fromCodePage(QByteArray(mezo, int(meret)), kodlap());
    if (!m_mb.isOpen())
        return {};
    const qint64 blokk = hely & ~0xFFu;
    const int bejegyzes = int(hely & 0xFF);
    qint64 adat = 0;
    if (bejegyzes == 0xFF) {  // a block of its own: 9 bytes of header, then the memo
        adat = blokk + 9;
    } else {  // a block shared by small memos: 12 bytes of header, then 5 bytes an entry
        char e = 0;
        if (!m_mb.seek(blokk + 12 + bejegyzes * 5) || !m_mb.getChar(&e))
            return {};
        adat = blokk + qint64(uchar(e)) * 16;
    }
    if (!m_mb.seek(adat))
        return {};
    const QByteArray b = m_mb.read(meret);
    if (b.size() != qsizetype(meret))
        return {};
    return Kodlap::fromCodePage(b, kodlap());
}

int ParadoxTabla::sorokSzama() const { return PX_get_num_records(m_doc); }

int ParadoxTabla::kodlap() const { return m_doc->px_head->px_doscodepage; }

QVariantList ParadoxTabla::sor(int i, QStringList *olvashatatlan)
{
    m_hiba.clear();
    QByteArray nyers(PX_get_recordsize(m_doc), '\0');
    if (!PX_get_record(m_doc, i, nyers.data()))
        throw VornError(QStringLiteral("A tábla %1. sora nem olvasható: %2").arg(i + 1).arg(m_hiba));
    QVariantList sor;
    sor.reserve(m_mezok.size());
    char *p = nyers.data();
    for (int m = 0; m < m_mezok.size(); p += PX_get_field(m_doc, m)->px_flen, ++m) {
        const pxfield_t *f = PX_get_field(m_doc, m);
        const int hossz = f->px_flen;
        // The format stores an empty field as zero bytes.
        if (std::all_of(p, p + hossz, [](char c) { return c == 0; })) {
            sor << QVariant();
            continue;
        }
        long egesz = 0;
        short rovid = 0;
        double szam = 0;
        char bajt = 0;
        switch (f->px_ftype) {
        case pxfAlpha:
            sor << Kodlap::fromCodePage(QByteArray(p, int(std::find(p, p + hossz, '\0') - p)), kodlap());
            break;
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            const QVariant szoveg = memo(p, hossz);
            if (szoveg.isNull())
                *olvashatatlan << m_mezok[m];
            sor << szoveg;
            break;
        }
        case pxfShort:
            PX_get_data_short(m_doc, p, hossz, &rovid);
            sor << qlonglong(rovid);
            break;
        case pxfLong:
        case pxfAutoInc:
            PX_get_data_long(m_doc, p, hossz, &egesz);
            sor << qlonglong(egesz);
            break;
        case pxfNumber:
        case pxfCurrency:
            PX_get_data_double(m_doc, p, hossz, &szam);
            sor << szam;
            break;
        case pxfBCD: {
            char *szoveg = nullptr;
            PX_get_data_bcd(m_doc, reinterpret_cast<unsigned char *>(p), f->px_fdc, &szoveg);
            sor << (szoveg ? QVariant(QString::fromLatin1(szoveg).toDouble()) : QVariant());
            if (szoveg)
                m_doc->free(m_doc, szoveg);
            break;
        }
        case pxfLogical:
            PX_get_data_byte(m_doc, p, hossz, &bajt);
            sor << bool(bajt);
            break;
        case pxfDate:
            PX_get_data_long(m_doc, p, hossz, &egesz);
            sor << datum(egesz);
            break;
        case pxfTime:
            PX_get_data_long(m_doc, p, hossz, &egesz);
            sor << QTime::fromMSecsSinceStartOfDay(int(egesz));
            break;
        case pxfTimestamp: {
            // Milliseconds since the start of the calendar, in the days of the date fields.
            PX_get_data_double(m_doc, p, hossz, &szam);
            const qint64 ms = qint64(szam);
            sor << QDateTime(datum(long(ms / 86400000)), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
            break;
        }
        default:  // pictures, OLE objects and raw bytes have no field to go to
            sor << QVariant();
        }
    }
    return sor;
}
