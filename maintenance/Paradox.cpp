#include "maintenance/Paradox.h"

#include "foundation/Error.h"
#include "foundation/Kodlap.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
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

quint16 le16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

quint32 le32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

// Whether a field descriptor (type and the length the header gives) is one
// the format has; its length in the record in *hossz.
bool mezoLeiro(int tipus, int megadott, int *hossz)
{
    *hossz = megadott;
    switch (tipus) {
    case pxfAlpha:
    case pxfBytes:
        return megadott >= 1;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic: // the part kept in the record (1 to 240 bytes) and a 10-byte pointer
        return megadott >= 11 && megadott <= 250;
    case pxfShort:
        return megadott == 2;
    case pxfLogical:
        return megadott == 1;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc:
        return megadott == 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return megadott == 8;
    case pxfBCD: // the header gives the decimals; the value takes 17 bytes
        *hossz = 17;
        return megadott <= 32;
    default:
        return false;
    }
}

} // namespace

// pxlib's messages are English and name no table; ours are said where it fails.
void ParadoxTabla::hibaKezelo(px_doc *, int, const char *, void *) {}

// The header against itself and against the file, since pxlib trusts it: a
// wrong field count or length makes it read past its buffers, a looping block
// chain keeps it walking, an encrypted table sends it into decryption, and
// past the end of a file cut short it gives zero-filled rows.
void ParadoxTabla::ellenoriz(QFile &db) const
{
    const auto serult = [this] {
        return VornError(
            QStringLiteral("A(z) %1 tábla jelszóval védett vagy sérült; nem vehető át.").arg(m_nev));
    };
    const auto csonka = [this] {
        return VornError(
            QStringLiteral(
                "A(z) %1 tábla fájlja rövidebb, mint a fejléce szerint lennie kell; nem vehető át.")
                .arg(m_nev));
    };
    const qint64 meret = db.size();
    const QByteArray eleje = db.read(0x78);
    if (eleje.size() < 0x58)
        throw serult();
    const char *h = eleje.constData();
    const int rekord = le16(h), fejlec = le16(h + 0x02), fajta = uchar(h[0x04]), blokkKb = uchar(h[0x05]);
    const qint32 sorok = qint32(le32(h + 0x06));
    const int blokkok = le16(h + 0x0C), elso = le16(h + 0x0E), mezok = le16(h + 0x21),
              verzio = uchar(h[0x39]);
    const bool adatFejlec = verzio >= 5; // from version 4.0 on the data header follows, 0x58 to 0x78
    const QList<int> blokkMeretek{1, 2, 3, 4, 8, 16, 32};
    if ((fajta != pxfFileTypIndexDB && fajta != pxfFileTypNonIndexDB) || verzio < 3 || verzio > 12 ||
        !blokkMeretek.contains(blokkKb) || rekord == 0 || fejlec > meret || mezok == 0 || sorok < 0 ||
        (adatFejlec && eleje.size() < 0x78))
        throw serult();
    // Encrypted tables carry their key here (0xFF00FF00 sends to the data header).
    quint32 titkos = le32(h + 0x25);
    if (titkos == 0xFF00FF00u && adatFejlec)
        titkos = le32(h + 0x5C);
    if (titkos != 0)
        throw serult();
    // The code pages of Paradox's Central and Western European language drivers.
    if (adatFejlec && !QList<int>{0, 437, 850, 852, 1250, 1252}.contains(le16(h + 0x6A)))
        throw serult();

    // Field descriptors, the table's name, the field names: all within the header.
    if (!db.seek(0))
        throw serult();
    const QByteArray fej = db.read(fejlec);
    const qsizetype leirok = adatFejlec ? 0x78 : 0x58;
    const qsizetype tablaNev = leirok + qsizetype(mezok) * (2 + 4) + 4;
    const qsizetype tablaNevHossz = verzio == 12 ? 261 : 79;
    if (fej.size() != fejlec || tablaNev + tablaNevHossz > fej.size())
        throw serult();
    int hosszak = 0;
    for (int i = 0; i < mezok; ++i) {
        int hossz = 0;
        if (!mezoLeiro(uchar(fej[leirok + 2 * i]), uchar(fej[leirok + 2 * i + 1]), &hossz))
            throw serult();
        hosszak += hossz;
    }
    if (hosszak != rekord || !std::memchr(fej.constData() + tablaNev, 0, size_t(tablaNevHossz)))
        throw serult();
    QSet<QString> nevek;
    for (qsizetype p = tablaNev + tablaNevHossz, i = 0; i < mezok; ++i) {
        const qsizetype vege = fej.indexOf('\0', p);
        if (vege < 0 || vege == p || vege - p > 25 ||
            std::any_of(fej.constData() + p, fej.constData() + vege, [](char c) { return uchar(c) < 0x20; }))
            throw serult();
        const QString nev = QString::fromLatin1(fej.mid(p, vege - p)).toLower();
        if (nevek.contains(nev))
            throw serult();
        nevek.insert(nev);
        p = vege + 1;
    }

    // The chain of data blocks from the first: each once, within the file,
    // its rows whole, and as many rows in all as the header says.
    const qint64 blokk = qint64(blokkKb) * 0x400;
    if (rekord > blokk - 6)
        throw serult();
    qint64 szamolt = 0;
    QSet<int> bejart;
    for (int n = elso; n != 0;) {
        if (n > blokkok || bejart.contains(n))
            throw serult();
        bejart.insert(n);
        const qint64 hely = fejlec + qint64(n - 1) * blokk;
        char b[6];
        if (hely + 6 > meret || !db.seek(hely) || db.read(b, 6) != 6)
            throw csonka();
        const int tobbi = qint16(le16(b + 4)); // bytes of the rows after the first
        if (tobbi < 0 || tobbi % rekord != 0 || 6 + tobbi + rekord > blokk)
            throw serult();
        if (hely + 6 + tobbi + rekord > meret)
            throw csonka();
        szamolt += tobbi / rekord + 1;
        n = le16(b);
    }
    if (szamolt != sorok)
        throw serult();
}

ParadoxTabla::ParadoxTabla(const QString &fajl, const QString &nev) : m_nev(nev)
{
    QFile db(fajl);
    if (!db.open(QIODevice::ReadOnly))
        throw VornError(
            QStringLiteral("A(z) %1 tábla nem olvasható: %2").arg(nev, QDir::toNativeSeparators(fajl)));
    ellenoriz(db);
    db.close();
    m_doc = PX_new();
    if (!m_doc)
        throw VornError(QStringLiteral("Nincs elég memória a(z) %1 tábla olvasásához.").arg(nev));
    m_doc->errorhandler = &ParadoxTabla::hibaKezelo;
    // Opened for reading only; pxlib's own opening asks for writing too.
    m_fajl = std::fopen(QFile::encodeName(fajl).constData(), "rb");
    if (!m_fajl || PX_open_fp(m_doc, m_fajl) < 0) {
        zar();
        throw VornError(
            QStringLiteral("A(z) %1 tábla nem olvasható: %2").arg(nev, QDir::toNativeSeparators(fajl)));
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
    zar();
}

void ParadoxTabla::zar()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
        m_doc = nullptr;
    }
    if (m_fajl) {
        std::fclose(m_fajl);
        m_fajl = nullptr;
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
    // Blocks of 4 KiB; each begins with its kind and its length in blocks.
    const qint64 blokk = hely & ~0xFFFu;
    const int bejegyzes = int(hely & 0xFF);
    char fej[3];
    if (!m_mb.isOpen() || (hely & 0xF00) != 0 || !m_mb.seek(blokk) || m_mb.read(fej, 3) != 3)
        return {};
    const qint64 blokkVege = blokk + qint64(le16(fej + 1)) * 4096;
    qint64 adat = 0;
    if (bejegyzes == 0xFF) { // a block of its own: kind 2, the memo's length, then the memo from byte 9
        char hossza[4];
        if (fej[0] != 2 || m_mb.read(hossza, 4) != 4 || le32(hossza) != meret)
            return {};
        adat = blokk + 9;
    } else { // a block of small memos, kind 3: from byte 12 a 5-byte entry each
        char e[5];
        if (fej[0] != 3 || bejegyzes >= 64 || !m_mb.seek(blokk + 12 + bejegyzes * 5) || m_mb.read(e, 5) != 5)
            return {};
        // Start and length in units of 16 bytes (the length rounded up), then the length's remainder.
        const int egysegek = uchar(e[1]);
        if (egysegek == 0 || meret > quint32(egysegek) * 16 || meret <= quint32(egysegek - 1) * 16 ||
            meret % 16 != uchar(e[4]) % 16 || uchar(e[0]) * 16 < 12 + 64 * 5)
            return {};
        adat = blokk + uchar(e[0]) * 16;
    }
    if (adat + meret > std::min(blokkVege, m_mb.size()) || !m_mb.seek(adat))
        return {};
    const QByteArray b = m_mb.read(meret);
    if (b.size() != qsizetype(meret))
        return {};
    return Kodlap::fromCodePage(b, kodlap());
}

int ParadoxTabla::sorokSzama() const { return PX_get_num_records(m_doc); }

int ParadoxTabla::kodlap() const { return m_doc->px_head->px_doscodepage; }

QVariantList ParadoxTabla::sor(int i, QList<Olvashatatlan> *olvashatatlan)
{
    QByteArray nyers(PX_get_recordsize(m_doc), '\0');
    if (!PX_get_record(m_doc, i, nyers.data()))
        throw VornError(QStringLiteral("A(z) %1 tábla %2. sora nem olvasható.").arg(m_nev).arg(i + 1));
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
        const auto olvashatatlanErtek = [&](const QString &teendo) {
            *olvashatatlan << Olvashatatlan{m_mezok[m], teendo};
            sor << QVariant();
        };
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
                olvashatatlanErtek(QStringLiteral("a memó nem olvasható, üresen marad"));
            else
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
            if (std::isfinite(szam))
                sor << szam;
            else
                olvashatatlanErtek(QStringLiteral("nem szám, üresen marad"));
            break;
        case pxfBCD: {
            char *szoveg = nullptr;
            PX_get_data_bcd(m_doc, reinterpret_cast<unsigned char *>(p), f->px_fdc, &szoveg);
            bool ok = false;
            const double d = szoveg ? QString::fromLatin1(szoveg).toDouble(&ok) : 0;
            if (szoveg)
                m_doc->free(m_doc, szoveg);
            if (ok)
                sor << d;
            else
                olvashatatlanErtek(QStringLiteral("nem szám, üresen marad"));
            break;
        }
        case pxfLogical: // 0x80 is false, 0x81 true
            if (uchar(*p) == 0x80 || uchar(*p) == 0x81) {
                PX_get_data_byte(m_doc, p, hossz, &bajt);
                sor << bool(bajt);
            } else {
                olvashatatlanErtek(QStringLiteral("nem logikai érték, üresen marad"));
            }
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
            const qint64 ms = std::isfinite(szam) && szam >= 0 && szam < 1e15 ? qint64(szam) : -1;
            sor << (ms < 0 ? QVariant(QDateTime())
                           : QVariant(QDateTime(datum(long(ms / 86400000)),
                                                QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)))));
            break;
        }
        default: // pictures, OLE objects and raw bytes have no field to go to
            olvashatatlanErtek(QStringLiteral("a mező fajtája nem vehető át, üresen marad"));
        }
    }
    return sor;
}
