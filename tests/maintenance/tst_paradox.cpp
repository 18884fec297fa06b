// Bringing over a data folder of Paradox tables: the tables are written here
// with pxlib, as an older installation left them, and the version upgrade
// makes the folder's database from them.
#include "foundation/Beall.h"
#include "foundation/Error.h"
#include "foundation/Schema.h"
#include "mainwindow/Main.h"
#include "maintenance/Karbantartas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Password.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>
extern "C" {
#include <paradox.h>
}

namespace {

struct Naplo : Kijelzo {
    int value = 0;
    QStringList lines;
    std::function<void(const QString &)> onStatus;  // runs while the transfer's connection is open
    void kezd(int) override { value = 1; }
    void lep() override { ++value; }
    void allapot(const QString &s) override
    {
        lines << s;
        if (onStatus)
            onStatus(s);
    }
    void alaphelyzet() override { lines << "idle"; }
};

struct PxMezo {
    const char *nev;
    char tipus;
    int hossz;
};

// A value of a Paradox field: texts as the bytes of the table's code page,
// integers, doubles, and dates, times and timestamps made by pxlib itself.
using PxSor = QVariantList;

// Writes a Paradox table with pxlib; memos longer than the field's own part
// go to the .MB file beside it.
void paradoxIr(const QString &fajl, int kodlap, const QList<PxMezo> &mezok, const QList<PxSor> &sorok)
{
    pxdoc_t *doc = PX_new();
    // pxlib owns and frees the field list.
    auto *f = static_cast<pxfield_t *>(std::malloc(sizeof(pxfield_t) * size_t(mezok.size())));
    for (int i = 0; i < mezok.size(); ++i)
        f[i] = {strdup(mezok[i].nev), mezok[i].tipus, mezok[i].hossz, 0};
    QVERIFY(PX_create_file(doc, f, int(mezok.size()), QFile::encodeName(fajl).constData(), pxfFileTypIndexDB) == 0);
    PX_set_value(doc, "codepage", float(kodlap));
    QString mb = fajl;
    mb.replace(mb.size() - 2, 2, "MB");
    QVERIFY(PX_set_blob_file(doc, QFile::encodeName(mb).constData()) == 0);
    for (const PxSor &sor : sorok) {
        QVERIFY(sor.size() == mezok.size());
        std::vector<pxval_t> ertekek(size_t(sor.size()));
        std::vector<pxval_t *> mutatok;
        QList<QByteArray> szovegek;
        for (int i = 0; i < sor.size(); ++i) {
            pxval_t &v = ertekek[size_t(i)];
            std::memset(&v, 0, sizeof v);
            const QVariant &x = sor[i];
            if (x.isNull()) {
                v.isnull = 1;
            } else if (x.typeId() == QMetaType::QByteArray) {
                szovegek << x.toByteArray();
                v.value.str.val = szovegek.last().data();
                v.value.str.len = int(szovegek.last().size());
            } else if (x.typeId() == QMetaType::Double) {
                v.value.dval = x.toDouble();
            } else if (x.typeId() == QMetaType::QDate) {
                const QDate d = x.toDate();
                pxval_t *m = PX_make_date(doc, d.year(), d.month(), d.day());
                v.value.lval = m->value.lval;
                doc->free(doc, m);
            } else if (x.typeId() == QMetaType::QTime) {
                const QTime t = x.toTime();
                pxval_t *m = PX_make_time(doc, t.hour(), t.minute(), t.second());
                v.value.lval = m->value.lval;
                doc->free(doc, m);
            } else if (x.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = x.toDateTime();
                pxval_t *m = PX_make_timestamp(doc, dt.date().year(), dt.date().month(), dt.date().day(),
                                               dt.time().hour(), dt.time().minute(), dt.time().second());
                v.value.dval = m->value.dval;
                doc->free(doc, m);
            } else {
                v.value.lval = long(x.toLongLong());
            }
            mutatok.push_back(&v);
        }
        QVERIFY(PX_insert_record(doc, mutatok.data()) >= 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// Every Hungarian accented letter, in the two code pages of the tables.
const QString Ekezetek = QStringLiteral("ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
QByteArray ekezetek(int kodlap)
{
    return kodlap == 852 ? QByteArray("\xB5\x90\xD6\xE0\x99\x8A\xE9\x9A\xEB \xA0\x82\xA1\xA2\x94\x8B\xA3\x81\xFB")
                         : QByteArray("\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB \xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB");
}

QByteArray cp(const char *latin) { return QByteArray(latin); }

QVariantList sor(const QString &sql, const QVariantList &params = {})
{
    Db::Statement st(sql);
    st.bind(params);
    QVariantList out;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            out << st.column(i);
    return out;
}

QStringList oszlop(const QString &sql)
{
    QStringList out;
    Db::Statement st(sql);
    while (st.step())
        out << st.column(0).toString();
    return out;
}

// Each file of the folder but the lock file, with the hash of its bytes.
QMap<QString, QByteArray> fajlok(const QString &mappa)
{
    QMap<QString, QByteArray> out;
    for (const QString &n : QDir(mappa).entryList(QDir::Files)) {
        if (n == FolderLock::FileName)
            continue;
        QFile f(QDir(mappa).filePath(n));
        if (f.open(QIODevice::ReadOnly))
            out.insert(n, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// The transfer run by the program vorn_atvetel in a process of its own, at
// most limitMs long: "kész" or "hiba" with the message the user would read,
// or how the process failed ("elakadt" for a hang, "összeomlott" for a crash).
struct Kulon {
    QString vege;
    QString uzenet;
};

Kulon kulonFut(const QString &mappa, int limitMs = 60000)
{
    QProcess p;
    p.start(QStringLiteral(VORN_ATVETEL), {mappa});
    if (!p.waitForStarted())
        return {"nem indult", p.errorString()};
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished();
        return {"elakadt", {}};
    }
    const QString ki = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit)
        return {"összeomlott", ki};
    return {p.exitCode() == 0   ? "kész"
            : p.exitCode() == 1 ? "hiba"
                                : "kilépett " + QString::number(p.exitCode()),
            ki};
}

// Sets bytes of a file in place; cuts a file to a length.
void javit(const QString &fajl, qint64 hely, const QByteArray &bajtok)
{
    QFile f(fajl);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(hely));
    QCOMPARE(f.write(bajtok), bajtok.size());
}

void levag(const QString &fajl, qint64 hossz) { QVERIFY(QFile::resize(fajl, hossz)); }

quint16 le16(const QByteArray &b, int i) { return quint16(uchar(b[i]) | uchar(b[i + 1]) << 8); }

const QList<PxMezo> UgyfelRegi{{"Ugyfel", pxfLong, 4},     {"Ugyfel_nev", pxfAlpha, 75}, {"Sorszam", pxfShort, 2},
                               {"Tipus", pxfLong, 4},      {"Dat_szul", pxfDate, 4},     {"Megjegyzes", pxfMemoBLOb, 60},
                               {"Aktiv", pxfAlpha, 1}};

// Where the field names begin in the header of a table UgyfelRegi describes:
// after the field descriptors, the pointers and the table's name (261 bytes
// from version 7 on, 79 before).
int nevekKezdete(const QByteArray &fej)
{
    return 0x78 + int(UgyfelRegi.size()) * 6 + 4 + (uchar(fej[0x39]) == 12 ? 261 : 79);
}

} // namespace

class TestParadox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void textsOfBothCodePages_data();
    void textsOfBothCodePages();
    void currentLayoutKeepsEveryValueAndKey();
    void oldestLayoutGetsTheLaterTablesAndFields();
    void plainPasswordsAreBroughtOverAsHashes();
    void memosComeFromTheMemoFile();
    void whatDoesNotFitIsReported();
    void failureLeavesNoDatabase_data();
    void failureLeavesNoDatabase();
    void mainProgramListsTheMembersInHungarianOrder();
    void oldEmptyBirthDateIsStoredEmpty();
    void rowsWithoutAValidKeyAreLeftOut();
    void garbageMemoFileLeavesTheMemosEmpty();
    void damagedTableIsRefused_data();
    void damagedTableIsRefused();
    void fullDiskStopsTheTransfer();
    void postalCodesGoInTheTransfersTransaction();
    void everyHeaderByteChanged();
    void randomDamage();

private:
    // Members with memos (in the field itself, in the memo file's shared and
    // own blocks), as ugyfel.DB and ugyfel.MB in mappa.
    void ugyfelTabla(const QString &mappa, int sorok);
    // The damage a test run left: refused with a message naming the table
    // and the folder as it was, or completed with every row not copied named.
    void fuzz(const std::function<void(QRandomGenerator &, const QString &, QString *)> &ront, int futasok);
    QString data() const { return m_folder->data(); }
    QString px(const QString &nev) const { return QDir(data()).filePath(nev); }
    // Runs the upgrade and opens the made database as the main connection.
    void upgrade();
    QString report() const;

    std::unique_ptr<TestDataFolder> m_folder;
    Naplo m_naplo;
};

void TestParadox::init()
{
    m_folder = std::make_unique<TestDataFolder>();
    Db::close();
    QVERIFY(QFile::remove(Db::databaseFile(data())));
    m_naplo = Naplo();
    MessageBoxHook::arm();
}

void TestParadox::cleanup()
{
    MessageBoxHook::clear();
    m_folder.reset();
}

void TestParadox::upgrade()
{
    Verziovaltas(data(), m_naplo, nullptr);
    QVERIFY(!Db::isOpen("karbantartas"));
    QVERIFY(QFileInfo::exists(Db::databaseFile(data())));
    QVERIFY(!QFileInfo::exists(px("vorn-atvetel.tmp")));
    Db::open(data());
}

QString TestParadox::report() const
{
    QFile f(px(AtvetelJelentes));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TestParadox::textsOfBothCodePages_data()
{
    QTest::addColumn<int>("kodlap");
    QTest::newRow("1250") << 1250;
    QTest::newRow("852") << 852;
}

void TestParadox::textsOfBothCodePages()
{
    QFETCH(int, kodlap);
    paradoxIr(px("UGYFEL.DB"), kodlap, UgyfelRegi,
              {{1, ekezetek(kodlap), 1, 1, QDate(1970, 5, 6), cp("Megj: ") + ekezetek(kodlap), cp("I")}});
    upgrade();
    QCOMPARE(sor("SELECT Ugyfel_nev, Megjegyzes FROM ugyfel"), (QVariantList{Ekezetek, "Megj: " + Ekezetek}));
}

void TestParadox::currentLayoutKeepsEveryValueAndKey()
{
    // Field names in other letter cases, keys with gaps.
    paradoxIr(px("ugyfel.db"), 1250,
              {{"UGYFEL", pxfLong, 4},      {"ugyfel_nev", pxfAlpha, 75},   {"Sorszam", pxfShort, 2},
               {"Tipus", pxfLong, 4},       {"Dat_szul", pxfDate, 4},       {"Dat_kilep", pxfDate, 4},
               {"Aktiv", pxfAlpha, 1},      {"fognaplead", pxfLogical, 1},  {"KORVEDNAP", pxfAlpha, 1},
               {"horgaszhely", pxfAlpha, 25}, {"horgaszhelym2", pxfLong, 4}, {"torvkep", pxfAlpha, 25}},
              {{1, cp("Zsigmond \xC9va"), 1, 2, QDate(1950, 1, 31), QVariant(), cp("I"), 1, cp("N"), cp("B-12"), 40, cp("")},
               {5, cp("Cak\xF3 P\xE1l"), 7, QVariant(), QDate(2001, 12, 1), QDate(2020, 2, 29), cp("N"), 0, cp("I"),
                QVariant(), QVariant(), cp("Cak\xF3 J\xF3zsef")},
               {9, cp("Csizmadia \xD6" "d\xF6n"), 12, 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                QVariant(), QVariant()}});
    paradoxIr(px("TIPUS.DB"), 1250, {{"Tipus", pxfShort, 2}, {"Tipus_nev", pxfAlpha, 25}, {"szin", pxfLong, 4}},
              {{1, cp("Feln\xF5tt"), 255}, {2, cp("Ifj\xFAs\xE1gi"), -1}});
    paradoxIr(px("fiztip.DB"), 1250,
              {{"fiztip", pxfAutoInc, 4}, {"fiztip_nev", pxfAlpha, 25}, {"ido", pxfShort, 2},
               {"osszeg", pxfCurrency, 8}, {"eves", pxfAlpha, 1}},
              {{3, cp("Tagd\xEDj"), 365, 12000.0, cp("I")}, {7, cp("Ter\xFClet"), 30, 2500.0, cp("N")}});
    paradoxIr(px("ugyfel_fiz.DB"), 1250,
              {{"ugyfel_fiz", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"fiztip", pxfLong, 4},
               {"datum", pxfDate, 4}, {"lejarat", pxfDate, 4}, {"osszeg", pxfNumber, 8}},
              {{10, 1, 3, QDate(2019, 1, 15), QDate(2019, 12, 31), 12000.0},
               {40, 5, 7, QDate(2019, 6, 1), QDate(2019, 7, 1), 2500.0}});
    paradoxIr(px("napifogas.DB"), 1250,
              {{"napifogas", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"datum", pxfDate, 4}, {"tol", pxfTime, 4},
               {"ig", pxfTime, 4}, {"ponty", pxfNumber, 8}, {"amur", pxfNumber, 8}, {"sullo", pxfNumber, 8},
               {"csuka", pxfNumber, 8}, {"egyeb", pxfNumber, 8}, {"megjegyzes", pxfAlpha, 25}},
              {{2, 9, QDate(2019, 7, 20), QTime(5, 30, 15), QTime(18, 5, 0), 2.75, 0.0, QVariant(), 1.5, 0.25,
                cp("j\xF3 fog\xE1s")}});
    paradoxIr(px("naplo.DB"), 1250,
              {{"naplo", pxfAutoInc, 4}, {"felhasznalo", pxfAlpha, 20}, {"datum", pxfTimestamp, 8},
               {"sikeres", pxfAlpha, 1}},
              {{4, cp("rendszergazda"), QDateTime(QDate(2019, 3, 4), QTime(13, 14, 15)), cp("I")}});
    paradoxIr(px("ugyf_megj.DB"), 1250,
              {{"ugyf_megj", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"datum", pxfDate, 4},
               {"rovid", pxfAlpha, 50}, {"megjegyzes", pxfMemoBLOb, 120}},
              {{6, 5, QDate(2018, 11, 2), cp("Befizet\xE9s"), cp("T\xF6" "bb sor\r\nm\xE1sodik sor")}});
    paradoxIr(px("beallit.DB"), 1250,
              {{"beallit", pxfAutoInc, 4}, {"vanbelep", pxfAlpha, 1}, {"m1", pxfAlpha, 25}, {"m2", pxfAlpha, 25},
               {"m3", pxfAlpha, 25}, {"m4", pxfAlpha, 25}, {"m5", pxfAlpha, 25}, {"m6", pxfAlpha, 25}},
              {{1, cp("N"), cp("anyja"), cp("lap"), cp("cs\xF3nak"), cp("napl\xF3"), cp("k\xE9pv."), cp("hely")}});
    const auto elotte = fajlok(data());

    upgrade();

    QCOMPARE(oszlop("SELECT Ugyfel FROM ugyfel ORDER BY Ugyfel"), (QStringList{"1", "5", "9"}));
    // Every field of the layout by name; those the table lacked are empty.
    QStringList nevek;
    for (const Schema::Field &f : Schema::table("ugyfel")->fields)
        nevek << f.name;
    QCOMPARE(sor("SELECT " + nevek.join(", ") + " FROM ugyfel WHERE Ugyfel = 5"),
             (QVariantList{5, "Cakó Pál", 7, QVariant(), QVariant(), "2001-12-01", QVariant(), QVariant(), QVariant(),
                           QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                           "2020-02-29", QVariant(), QVariant(), "N", QVariant(), QVariant(), QVariant(), QVariant(),
                           "Cakó József", "N", "I", QVariant(), QVariant(), QVariant()}));
    QCOMPARE(sor("SELECT Dat_szul, Dat_kilep, Tipus, fognaplead, horgaszhely, horgaszhelym2, torvkep FROM ugyfel "
                 "WHERE Ugyfel = 1"),
             (QVariantList{"1950-01-31", QVariant(), 2, "I", "B-12", 40, QVariant()}));  // an empty text is stored empty
    QCOMPARE(sor("SELECT Ugyfel_nev, Aktiv, fognaplead FROM ugyfel WHERE Ugyfel = 9"),
             (QVariantList{"Csizmadia Ödön", QVariant(), QVariant()}));
    QCOMPARE(oszlop("SELECT Tipus || ' ' || Tipus_nev || ' ' || szin FROM tipus ORDER BY Tipus"),
             (QStringList{"1 Felnőtt 255", "2 Ifjúsági -1"}));
    QCOMPARE(oszlop("SELECT fiztip || ' ' || fiztip_nev || ' ' || ido || ' ' || osszeg || ' ' || eves FROM fiztip"),
             (QStringList{"3 Tagdíj 365 12000 I", "7 Terület 30 2500 N"}));
    QCOMPARE(oszlop("SELECT ugyfel_fiz || ' ' || ugyfel || ' ' || fiztip || ' ' || datum || ' ' || lejarat || ' ' || "
                    "typeof(osszeg) || osszeg FROM ugyfel_fiz"),
             (QStringList{"10 1 3 2019-01-15 2019-12-31 integer12000", "40 5 7 2019-06-01 2019-07-01 integer2500"}));
    QCOMPARE(sor("SELECT * FROM napifogas"),
             (QVariantList{2, 9, "2019-07-20", "05:30:15", "18:05:00", 2.75, 0.0, QVariant(), 1.5, 0.25, "jó fogás"}));
    QCOMPARE(sor("SELECT * FROM naplo"), (QVariantList{4, "rendszergazda", "2019-03-04 13:14:15", "I", QVariant()}));
    QCOMPARE(sor("SELECT * FROM ugyf_megj"), (QVariantList{6, 5, "2018-11-02", "Befizetés", "Több sor\r\nmásodik sor"}));
    // The captions a club gave stay; the upgrade fills only what is missing.
    QCOMPARE(sor("SELECT vanbelep, m1, m3, m6 FROM beallit"), (QVariantList{"N", "anyja", "csónak", "hely"}));
    // Self-numbering keys go on after the highest brought over.
    Db::exec("INSERT INTO ugyfel_fiz (ugyfel) VALUES (1)");
    QCOMPARE(Db::scalar("SELECT max(ugyfel_fiz) FROM ugyfel_fiz").toInt(), 41);
    // Tables the folder did not have are there, empty, with the layout's orders.
    QCOMPARE(Db::scalar("SELECT count(*) FROM fognaplo").toInt(), 0);
    QVERIFY(oszlop("SELECT name FROM sqlite_master WHERE type = 'index'").contains("idx_ugyfel_nev"));
    QVERIFY(oszlop("SELECT name FROM sqlite_master WHERE type = 'index'").contains("idx_datum_desc"));

    // The Paradox files are as they were.
    auto utana = fajlok(data());
    for (const QString &uj : {QString(Db::FileName), QString(AtvetelJelentes)})
        utana.remove(uj);
    QCOMPARE(utana, elotte);

    QCOMPARE(MessageBoxHook::shown().size(), 1);
    const QString uzenet = MessageBoxHook::shown().first().text;
    QVERIFY2(uzenet.startsWith("Verzióváltás kész"), qPrintable(uzenet));
    QVERIFY2(uzenet.contains("8 tábla, 13 sor olvasva, 13 sor átvéve, 0 eltérés"), qPrintable(uzenet));
    QVERIFY2(uzenet.contains(QDir::toNativeSeparators(px(AtvetelJelentes))), qPrintable(uzenet));
    QVERIFY(report().contains("ugyfel\t3\t3\n"));
    QVERIFY(report().contains("ugyfel_fiz\t2\t2\n"));
    QVERIFY(report().contains("Eltérések: 0\n"));
    QVERIFY(m_naplo.lines.contains("Paradox tábla átvétele: napifogas"));
}

void TestParadox::oldestLayoutGetsTheLaterTablesAndFields()
{
    paradoxIr(px("ugyfel.db"), 852, UgyfelRegi,
              {{1, cp("Kiss \x90va"), 1, 1, QDate(1961, 3, 15), QVariant(), cp("I")},
               {2, cp("Nagy Imre"), 2, 1, QVariant(), QVariant(), cp("N")}});
    paradoxIr(px("tipus.db"), 852, {{"Tipus", pxfShort, 2}, {"Tipus_nev", pxfAlpha, 25}}, {{1, cp("Feln\x8Btt")}});
    paradoxIr(px("fiztip.db"), 852,
              {{"fiztip", pxfAutoInc, 4}, {"fiztip_nev", pxfAlpha, 25}, {"ido", pxfShort, 2}, {"osszeg", pxfLong, 4}},
              {{1, cp("Tagd\xA1j"), 365, 8000}});
    upgrade();

    QCOMPARE(oszlop("SELECT Ugyfel_nev || ' ' || fognaplead || korvednap || ifnull(horgaszhely, '-') FROM ugyfel "
                    "ORDER BY Ugyfel"),
             (QStringList{"Kiss Éva NN-", "Nagy Imre NN-"}));
    QCOMPARE(sor("SELECT Tipus_nev, szin FROM tipus"), (QVariantList{"Felnőtt", -1}));
    QCOMPARE(sor("SELECT fiztip_nev, osszeg, eves FROM fiztip"), (QVariantList{"Tagdíj", 8000, "N"}));
    QCOMPARE(sor("SELECT tagdij FROM fiztip"), QVariantList{"I"});  // named as the membership fee
    QCOMPARE(Db::scalar("SELECT count(*) FROM sqlite_master WHERE name = 'idx_felszolitas_ugyfel_ev'").toInt(), 1);
    QCOMPARE(sor("SELECT count(*), vanbelep, m1, m2, m3, m4, m5, m6 FROM beallit"),
             (QVariantList{1, "I", "anyja neve", "MOHOSZ lap", "csónakkikötő", "fog.napló", "törv.képv.", "horgászhely"}));
    for (const char *t : {"fognaplo", "napifogas", "halfaj", "ugyf_megj", "ugyfel_fiz", "megj", "felhasznalo"})
        QVERIFY2(Db::scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {t}).toInt() == 1, t);
    // Login is on and no users came over: the default user, so nobody is locked
    // out; the postal codes and the owner row a new installation has.
    QCOMPARE(sor("SELECT felhasznalo, rendszergazda FROM felhasznalo"), (QVariantList{"rendszergazda", "I"}));
    QVERIFY(Db::scalar("SELECT count(*) FROM irsz").toInt() > 1000);
    QCOMPARE(Db::scalar("SELECT count(*) FROM tulajdonos").toInt(), 1);
    // Every field of the layout, in every table.
    for (const Schema::Table &t : Schema::tables())
        QCOMPARE(Db::scalar("SELECT count(*) FROM pragma_table_info(?)", {t.name}).toInt(), int(t.fields.size()));
    QCOMPARE(m_naplo.lines.first(), QString("Paradox tábla átvétele: ugyfel"));
    QVERIFY(m_naplo.lines.contains("Mezők ellenőrzése, létrehozása"));
    QCOMPARE(m_naplo.lines.last(), QString("idle"));
}

// The passwords of the Paradox users table are stored only as their hashes.
void TestParadox::plainPasswordsAreBroughtOverAsHashes()
{
    paradoxIr(px("felhasznalo.db"), 852,
              {{"felhasznalo", pxfAlpha, 20}, {"felhasznalo_nev", pxfAlpha, 20}, {"jelszo", pxfAlpha, 10},
               {"rendszergazda", pxfAlpha, 1}, {"torzsszerkeszt", pxfAlpha, 1}},
              {{cp("gazda"), cp("Gazda"), cp("titok"), cp("I"), cp("I")},
               {cp("vendeg"), cp("Vend\x82g"), QVariant(), cp("N"), cp("N")}});
    upgrade();
    QCOMPARE(oszlop("SELECT felhasznalo || ' ' || ifnull(jelszo, '-') || ' ' || (jelszo_hash IS NOT NULL) "
                    "FROM felhasznalo ORDER BY felhasznalo"),
             (QStringList{"gazda - 1", "vendeg - 0"}));
    QVERIFY(Password::verify(Db::scalar("SELECT jelszo_hash FROM felhasznalo WHERE felhasznalo = 'gazda'"), "titok"));
}

void TestParadox::memosComeFromTheMemoFile()
{
    // In the field itself, in a block shared by small memos, in a block of its
    // own; texts in code page 852.
    QByteArray kozepes, hosszu;
    for (int i = 0; i < 20; ++i)
        kozepes += ekezetek(852);
    for (int i = 0; i < 250; ++i)
        hosszu += "sor " + QByteArray::number(i) + ": " + ekezetek(852) + "\r\n";
    paradoxIr(px("UGYF_MEGJ.DB"), 852,
              {{"ugyf_megj", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"datum", pxfDate, 4},
               {"rovid", pxfAlpha, 50}, {"megjegyzes", pxfMemoBLOb, 30}},
              {{1, 1, QDate(2020, 1, 2), cp("r\x94vid"), ekezetek(852)},
               {2, 1, QDate(2020, 1, 3), cp("k\x94zepes"), kozepes},
               {3, 2, QDate(2020, 1, 4), cp("hossz\xA3"), hosszu},
               {4, 2, QDate(2020, 1, 5), cp("\x81res"), QVariant()}});
    QVERIFY(QFileInfo(px("UGYF_MEGJ.MB")).size() > 4096);
    upgrade();

    QString kozepesSzoveg, hosszuSzoveg;
    for (int i = 0; i < 20; ++i)
        kozepesSzoveg += Ekezetek;
    for (int i = 0; i < 250; ++i)
        hosszuSzoveg += QStringLiteral("sor %1: ").arg(i) + Ekezetek + "\r\n";
    QCOMPARE(oszlop("SELECT rovid FROM ugyf_megj ORDER BY ugyf_megj"), (QStringList{"rövid", "közepes", "hosszú", "üres"}));
    QCOMPARE(oszlop("SELECT ifnull(megjegyzes, '-') FROM ugyf_megj ORDER BY ugyf_megj"),
             (QStringList{Ekezetek, kozepesSzoveg, hosszuSzoveg, "-"}));
    QVERIFY(report().contains("Eltérések: 0\n"));
}

void TestParadox::whatDoesNotFitIsReported()
{
    const QByteArray hosszu = QByteArray(70, 'x') + "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB" + "y";  // 80 characters
    const QByteArray memo(400, 'm');  // longer than the field's own part: it goes to the .MB file
    // An older table whose name field was wider than the layout's.
    // A field and a table the layout no longer has are named, never dropped unseen.
    QList<PxMezo> mezok = UgyfelRegi;
    mezok[1].hossz = 80;
    mezok.append({"Becenev", pxfAlpha, 10});
    paradoxIr(px("ugyfel.db"), 1250, mezok,
              {{1, hosszu, 1, 1, QDate(1970, 1, 1), QVariant(), cp("I"), cp("Bubu")},
               {2, cp("Kiss Anna"), 2, 1, QVariant(), QVariant(), cp("I"), QVariant()},
               {2, cp("Nagy Anna"), 3, 1, QVariant(), QVariant(), cp("I"), QVariant()},
               {3, cp("Szab\xF3 Ede"), 4, 1, QVariant(), memo, cp("I"), QVariant()},
               {4, cp("T\xF3th Ede"), 5, 1, QDate(12000, 6, 1), QVariant(), cp("I"), QVariant()}});  // a date past 9999
    paradoxIr(px("Regi.db"), 1250, {{"azon", pxfLong, 4}}, {{1}});
    QVERIFY(QFile::remove(px("ugyfel.MB")));  // the memo file was lost
    upgrade();

    const QString nev80 = QString(70, 'x') + "áéíóöőúüűy";
    QCOMPARE(oszlop("SELECT Ugyfel || ' ' || Ugyfel_nev FROM ugyfel ORDER BY Ugyfel"),
             (QStringList{"1 " + nev80.left(75), "2 Kiss Anna", "3 Szabó Ede", "4 Tóth Ede"}));
    QCOMPARE(oszlop("SELECT ifnull(Dat_szul, '-') FROM ugyfel ORDER BY Ugyfel"), (QStringList{"1970-01-01", "-", "-", "-"}));
    const QString r = report();
    QVERIFY2(r.contains("ugyfel\t5\t4\n"), qPrintable(r));
    QVERIFY2(r.contains("Eltérések: 6\n"), qPrintable(r));
    QVERIFY2(r.contains("ugyfel\t\tBecenev\t\ta mező nincs az új táblában, kimaradt\n"), qPrintable(r));
    QVERIFY2(r.contains("Regi\t\t\t\ta tábla nincs az új adatbázisban, kimaradt\n"), qPrintable(r));
    QVERIFY2(r.contains("ugyfel\t4\tDat_szul\t12000.06.01\ta tároló nem fogadja el dátumként, üresen marad\n"),
             qPrintable(r));
    QVERIFY2(r.contains("ugyfel\t1\tUgyfel_nev\t" + nev80 + "\thosszabb 75 karakternél, levágva\n"), qPrintable(r));
    QVERIFY2(r.contains("ugyfel\t2\tUgyfel\t2\tismétlődő kulcs, a sor kimaradt\n"), qPrintable(r));
    // Without its memo file the row comes over, the memo is named in the report.
    QVERIFY2(r.contains("ugyfel\t3\tMegjegyzes\t\ta memó nem olvasható, üresen marad\n"), qPrintable(r));
    QVERIFY(MessageBoxHook::shown().first().text.contains("1 tábla, 5 sor olvasva, 4 sor átvéve, 6 eltérés"));
}

void TestParadox::failureLeavesNoDatabase_data()
{
    QTest::addColumn<bool>("rosszTabla");
    QTest::newRow("unreadable table") << true;
    QTest::newRow("report cannot be written") << false;
}

void TestParadox::failureLeavesNoDatabase()
{
    QFETCH(bool, rosszTabla);
    paradoxIr(px("ugyfel.db"), 1250, UgyfelRegi, {{1, cp("Kiss Anna"), 1, 1, QVariant(), QVariant(), cp("I")}});
    if (rosszTabla) {
        QFile f(px("tipus.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, '\x07'));
    } else {
        QVERIFY(QDir(data()).mkdir(AtvetelJelentes));  // a folder where the report would go
    }
    const auto elotte = fajlok(data());

    QVERIFY_THROWS_EXCEPTION(VornError, Verziovaltas(data(), m_naplo, nullptr));

    QVERIFY(!Db::isOpen("karbantartas"));
    QVERIFY(!QFileInfo::exists(Db::databaseFile(data())));
    QVERIFY(!QFileInfo::exists(px("vorn-atvetel.tmp")));
    QCOMPARE(QFileInfo(px(AtvetelJelentes)).isFile(), false);
    QCOMPARE(fajlok(data()), elotte);
    QVERIFY(MessageBoxHook::shown().isEmpty());
}

void TestParadox::mainProgramListsTheMembersInHungarianOrder()
{
    paradoxIr(px("ugyfel.db"), 1250, UgyfelRegi,
              {{1, cp("Zsigmond \xC9va"), 1, 1, QVariant(), QVariant(), cp("I")},
               {2, cp("\xD6" "d\xF6n B\xE9la"), 2, 1, QVariant(), QVariant(), cp("I")},
               {4, cp("Csizmadia Imre"), 3, 1, QVariant(), QVariant(), cp("I")},
               {7, cp("Cak\xF3 P\xE1l"), 4, 1, QVariant(), QVariant(), cp("I")},
               {8, cp("zolt\xE1n \xE1gi"), 5, 1, QVariant(), QVariant(), cp("N")},
               {9, cp("Ol\xE1h Ede"), 6, 1, QVariant(), QVariant(), cp("I")}});
    paradoxIr(px("tipus.db"), 1250, {{"Tipus", pxfShort, 2}, {"Tipus_nev", pxfAlpha, 25}}, {{1, cp("Feln\xF5tt")}});
    paradoxIr(px("beallit.db"), 1250, {{"beallit", pxfAutoInc, 4}, {"vanbelep", pxfAlpha, 1}}, {{1, cp("N")}});
    upgrade();
    Db::close();

    Beall() = TBeall();
    Tfrm_Main main;
    QVERIFY(main.Inditas());
    Beall().TeljesKep = false;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const DataSet *ds = main.ugyfel();
    QStringList nevek;
    for (int r = 0; r < ds->recordCount(); ++r)
        nevek << ds->valueAt(r, "Ugyfel_nev").toString();
    QCOMPARE(nevek, (QStringList{"Cakó Pál", "Csizmadia Imre", "Oláh Ede", "Ödön Béla", "zoltán ági", "Zsigmond Éva"}));
    QCOMPARE(main.grid()->model()->rowCount(), 6);
}

void TestParadox::ugyfelTabla(const QString &mappa, int sorok)
{
    QList<PxSor> tagok;
    for (int i = 1; i <= sorok; ++i) {
        // Memos in the field itself, in blocks shared by small ones and in blocks of their own.
        const QByteArray megj = i % 3 == 0 ? QByteArray()
                                           : QByteArray("Megj. ") + QByteArray(i % 3 == 1 ? 30 * i : 3000 + i,
                                                                               'a' + char(i % 26));
        tagok << PxSor{i,
                       cp("Tag \xC1rp\xE1"
                          "d ") +
                           QByteArray::number(i),
                       i,
                       1 + i % 2,
                       i % 5 == 0 ? QVariant() : QVariant(QDate(1950 + i, 1 + i % 12, 1 + i % 28)),
                       megj.isEmpty() ? QVariant() : QVariant(megj),
                       cp(i % 2 ? "I" : "N")};
    }
    paradoxIr(QDir(mappa).filePath("ugyfel.DB"), 1250, UgyfelRegi, tagok);
}

void TestParadox::oldEmptyBirthDateIsStoredEmpty()
{
    // The old program's empty date: as a birth date every age would be wrong.
    paradoxIr(px("ugyfel.db"), 1250, UgyfelRegi,
              {{1, cp("Kiss Anna"), 1, 1, QDate(1899, 12, 30), QVariant(), cp("I")},
               {2, cp("Nagy Imre"), 2, 1, QDate(1899, 12, 31), QVariant(), cp("I")},
               {3, cp("Szab\xF3 Ede"), 3, 1, QDate(1970, 1, 1), QVariant(), cp("I")}});
    upgrade();

    QCOMPARE(storedRows("SELECT Ugyfel, Dat_szul FROM ugyfel ORDER BY Ugyfel"),
             (QStringList{"1|null", "2|1899-12-31", "3|1970-01-01"}));
    const QString r = report();
    QVERIFY2(r.contains("Eltérések: 1\n"), qPrintable(r));
    QVERIFY2(r.contains("ugyfel\t1\tDat_szul\t1899.12.30\ta régi program üres dátuma, üresen marad\n"),
             qPrintable(r));
}

void TestParadox::rowsWithoutAValidKeyAreLeftOut()
{
    // A key kept as text: empty, not a number, beyond 32 bits. None of those
    // rows may take a key of its own; the real member 2 keeps hers, and her payment.
    paradoxIr(px("ugyfel.db"), 1250, {{"Ugyfel", pxfAlpha, 12}, {"Ugyfel_nev", pxfAlpha, 75}},
              {{cp("1"), cp("Kiss Anna")},
               {QVariant(), cp("Kulcs N\xE9lk\xFCli")},
               {cp("x2"), cp("Bet\xFB Kulcs")},
               {cp("3000000000"), cp("Nagy Kulcs")},
               {cp("2"), cp("Nagy \xC9va")}});
    paradoxIr(px("ugyfel_fiz.db"), 1250,
              {{"ugyfel_fiz", pxfAutoInc, 4}, {"ugyfel", pxfLong, 4}, {"osszeg", pxfNumber, 8}},
              {{10, 2, 500.0}});
    upgrade();

    QCOMPARE(storedRows("SELECT Ugyfel, Ugyfel_nev FROM ugyfel ORDER BY Ugyfel"),
             (QStringList{"1|Kiss Anna", "2|Nagy Éva"}));
    QCOMPARE(storedRows(
                 "SELECT f.ugyfel_fiz, u.Ugyfel_nev FROM ugyfel_fiz f JOIN ugyfel u ON u.Ugyfel = f.ugyfel"),
             (QStringList{"10|Nagy Éva"}));
    const QString r = report();
    QVERIFY2(r.contains("ugyfel\t5\t2\n"), qPrintable(r));
    QVERIFY2(r.contains("Eltérések: 3\n"), qPrintable(r));
    for (const char *kulcs : {"", "x2", "3000000000"})
        QVERIFY2(r.contains(QStringLiteral(
                                "ugyfel\t%1\tUgyfel\t%1\thiányzó vagy érvénytelen kulcs, a sor kimaradt\n")
                                .arg(kulcs)),
                 kulcs);
    QVERIFY(MessageBoxHook::shown().first().text.contains("2 tábla, 6 sor olvasva, 3 sor átvéve, 3 eltérés"));
}

void TestParadox::garbageMemoFileLeavesTheMemosEmpty()
{
    ugyfelTabla(data(), 20);
    // Every block of the memo file after its header block overwritten with noise.
    QFile mb(px("ugyfel.MB"));
    QVERIFY(mb.open(QIODevice::ReadWrite));
    QVERIFY(mb.size() > 3 * 4096);
    QRandomGenerator rng(21);
    QByteArray zaj(int(mb.size() - 4096), '\0');
    for (char &c : zaj)
        c = char(rng.bounded(256));
    QVERIFY(mb.seek(4096));
    QCOMPARE(mb.write(zaj), zaj.size());
    mb.close();
    upgrade();

    // The memos that were in the memo file are empty, each one named; the
    // rows and the memo kept in the field itself (member 1's) are there.
    QStringList vart{"1|Megj. " + QString(30, 'b')}, jelentett;
    for (int i = 2; i <= 20; ++i) {
        if (i % 3 != 0)
            jelentett
                << QStringLiteral("ugyfel\t%1\tMegjegyzes\t\ta memó nem olvasható, üresen marad\n").arg(i);
        vart << QStringLiteral("%1|null").arg(i);
    }
    QCOMPARE(storedRows("SELECT Ugyfel, Megjegyzes FROM ugyfel ORDER BY Ugyfel"), vart);
    const QString r = report();
    QVERIFY2(r.contains(QStringLiteral("Eltérések: %1\n").arg(jelentett.size())), qPrintable(r));
    for (const QString &sor : jelentett)
        QVERIFY2(r.contains(sor), qPrintable(sor));
}

void TestParadox::damagedTableIsRefused_data()
{
    // Where in the file (a place of the header, or of the first data block
    // when "blokk"), the bytes written there, or the length it is cut to.
    QTest::addColumn<QString>("hol");
    QTest::addColumn<int>("hely");
    QTest::addColumn<QByteArray>("bajtok");
    QTest::addColumn<QString>("uzenet");
    const QString serult = QStringLiteral("A(z) ugyfel tábla jelszóval védett vagy sérült; nem vehető át.");
    const QString rovid = QStringLiteral(
        "A(z) ugyfel tábla fájlja rövidebb, mint a fejléce szerint lennie kell; nem vehető át.");
    QTest::newRow("field count 0xFFFF") << "fej" << 0x21 << QByteArray("\xFF\xFF", 2) << serult;
    QTest::newRow("no field") << "fej" << 0x21 << QByteArray("\0\0", 2) << serult;
    // Ugyfel a Long of 75 bytes, Ugyfel_nev an Alpha of 4: the sum still holds.
    QTest::newRow("Long of 75 bytes") << "fej" << 0x78 << QByteArray("\x04\x4B\x01\x04", 4) << serult;
    QTest::newRow("fields longer than a record") << "fej" << 0x7B << QByteArray("\x4C", 1) << serult;
    QTest::newRow("unknown field type") << "fej" << 0x7C << QByteArray("\x07", 1) << serult;
    QTest::newRow("block size of 5 KiB") << "fej" << 0x05 << QByteArray("\x05", 1) << serult;
    QTest::newRow("encrypted") << "fej" << 0x5C << QByteArray("\x78\x56\x34\x12", 4) << serult;
    QTest::newRow("encrypted, older header") << "fej" << 0x25 << QByteArray("\x78\x56\x34\x12", 4) << serult;
    QTest::newRow("more rows than the blocks hold") << "fej" << 0x06 << QByteArray("\x3C", 1) << serult;
    QTest::newRow("unknown code page") << "fej" << 0x6A << QByteArray("\xE3\x04", 2) << serult;
    QTest::newRow("field name runs into the next") << "nev" << 0 << QByteArray("X", 1) << serult;
    QTest::newRow("block chain loops") << "blokk" << 0 << QByteArray("\x01\x00", 2) << serult;
    QTest::newRow("block of more rows than fit") << "blokk" << 4 << QByteArray("\xFF\x7F", 2) << serult;
    QTest::newRow("cut in the second block") << "levag" << 10 << QByteArray() << rovid;
    QTest::newRow("cut in the header") << "levag" << -2000 << QByteArray() << serult;
}

void TestParadox::damagedTableIsRefused()
{
    QFETCH(QString, hol);
    QFETCH(int, hely);
    QFETCH(QByteArray, bajtok);
    QFETCH(QString, uzenet);
    ugyfelTabla(data(), 300);
    paradoxIr(px("tipus.db"), 1250, {{"Tipus", pxfShort, 2}, {"Tipus_nev", pxfAlpha, 25}},
              {{1, cp("Feln\xF5tt")}});
    const QString db = px("ugyfel.DB");
    const QByteArray fej = fileBytes(db);
    const int fejlec = le16(fej, 2), blokk = uchar(fej[5]) * 0x400;
    QVERIFY(fej.size() > fejlec + blokk); // more than one data block
    if (hol == "fej")
        javit(db, hely, bajtok);
    else if (hol == "blokk")
        javit(db, fejlec + hely, bajtok);
    else if (hol == "nev") // the end of the first field name
        javit(db, nevekKezdete(fej) + int(strlen(UgyfelRegi[0].nev)), bajtok);
    else
        levag(db, hely < 0 ? fejlec + hely : fejlec + blokk + hely);
    const auto elotte = fajlok(data());

    const Kulon k = kulonFut(data());

    QCOMPARE(k.vege, QString("hiba"));
    QCOMPARE(k.uzenet, uzenet);
    QCOMPARE(fajlok(data()), elotte);
    QVERIFY(!QFileInfo::exists(Db::databaseFile(data())));
    QVERIFY(!QFileInfo::exists(px("vorn-atvetel.tmp")));
}

void TestParadox::fullDiskStopsTheTransfer()
{
    // The disk fills up while the members are copied (the storage may grow
    // by two pages more) and has room again for what comes after.
    ugyfelTabla(data(), 300);
    paradoxIr(px("tipus.db"), 1250, {{"Tipus", pxfShort, 2}, {"Tipus_nev", pxfAlpha, 25}},
              {{1, cp("Feln\xF5tt")}});
    m_naplo.onStatus = [](const QString &s) {
        const QString lap =
            s == "Paradox tábla átvétele: ugyfel"
                ? QString::number(Db::scalar("PRAGMA page_count", {}, "karbantartas").toInt() + 2)
                : QStringLiteral("1073741823");
        Db::exec("PRAGMA max_page_count = " + lap, {}, "karbantartas");
    };
    const auto elotte = fajlok(data());

    try {
        Verziovaltas(data(), m_naplo, nullptr);
        QFAIL("the transfer ended as if it had succeeded");
    } catch (const VornError &e) {
        QCOMPARE(e.message(), QStringLiteral("Betelt a lemez; a változás nem tárolható."));
    }
    QVERIFY(!m_naplo.lines.contains("Paradox tábla átvétele: tipus")); // it stopped there
    QVERIFY(!Db::isOpen("karbantartas"));
    QCOMPARE(fajlok(data()), elotte);
    QVERIFY(!QFileInfo::exists(Db::databaseFile(data())));
    QVERIFY(!QFileInfo::exists(px("vorn-atvetel.tmp")));
    QVERIFY(MessageBoxHook::shown().isEmpty());
}

void TestParadox::postalCodesGoInTheTransfersTransaction()
{
    paradoxIr(px("ugyfel.db"), 1250, UgyfelRegi,
              {{1, cp("Kiss Anna"), 1, 1, QVariant(), QVariant(), cp("I")}});
    int irsz = 0;
    bool tranzakcioban = false;
    m_naplo.onStatus = [&](const QString &s) {
        if (s != "Indexek létrehozása")
            return;
        irsz = Db::scalar("SELECT count(*) FROM irsz", {}, "karbantartas").toInt();
        tranzakcioban = !sqlite3_get_autocommit(Db::handle("karbantartas"));
    };
    upgrade();

    // Stored by then, and not yet committed: one commit for all of them.
    QVERIFY(irsz > 1000);
    QVERIFY(tranzakcioban);
    QCOMPARE(Db::scalar("SELECT count(*) FROM irsz").toInt(), irsz);
}

void TestParadox::fuzz(const std::function<void(QRandomGenerator &, const QString &, QString *)> &ront,
                       int futasok)
{
    // The undamaged table as it comes over: the rows every run is held to.
    QTemporaryDir minta;
    ugyfelTabla(minta.path(), 30);
    const QStringList mezok{"Ugyfel", "Ugyfel_nev", "Sorszam", "Tipus", "Dat_szul", "Megjegyzes", "Aktiv"};
    const QString lekerdezes = "SELECT " + mezok.join(", ") + " FROM ugyfel ORDER BY Ugyfel";
    const auto sorok = [&](const QString &mappa) {
        QMap<QString, QString> out;
        Db::open(mappa, "fuzz");
        Db::Statement st(lekerdezes, "fuzz");
        while (st.step()) {
            QStringList sor;
            for (int i = 0; i < mezok.size(); ++i)
                sor << (st.column(i).isNull() ? "null" : st.column(i).toString());
            out.insert(sor[0], sor.join('|'));
        }
        Db::close("fuzz");
        return out;
    };
    QMap<QString, QString> eredeti;
    {
        QTemporaryDir d;
        for (const QString &n : QDir(minta.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(minta.path()).filePath(n), QDir(d.path()).filePath(n)));
        const Kulon k = kulonFut(d.path());
        QCOMPARE(k.vege, QString("kész"));
        QVERIFY2(k.uzenet.contains("1 tábla, 30 sor olvasva, 30 sor átvéve, 0 eltérés"),
                 qPrintable(k.uzenet));
        eredeti = sorok(d.path());
        QCOMPARE(eredeti.size(), 30);
    }

    QRandomGenerator rng(2024);
    int elutasitott = 0, kesz = 0;
    for (int futas = 0; futas < futasok; ++futas) {
        QTemporaryDir d;
        for (const QString &n : QDir(minta.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(minta.path()).filePath(n), QDir(d.path()).filePath(n)));
        QString mi;
        ront(rng, d.path(), &mi);
        // The header's own bytes must lose nothing unseen; a damaged row or memo may.
        const int tures = mi.startsWith("ugyfel.DB fejléc") ? 0 : 1;
        const auto elotte = fajlok(d.path());
        const Kulon k = kulonFut(d.path());
        const QString eset = mi + ": " + k.vege + " " + k.uzenet;
        if (k.vege == "hiba") {
            ++elutasitott;
            QVERIFY2(k.uzenet.startsWith("A(z) ugyfel tábla"), qPrintable(eset));
            QVERIFY2(fajlok(d.path()) == elotte, qPrintable(eset));
            QVERIFY2(!QFileInfo::exists(Db::databaseFile(d.path())), qPrintable(eset));
            continue;
        }
        QVERIFY2(k.vege == "kész", qPrintable(eset));
        ++kesz;
        const QString r = QString::fromUtf8(fileBytes(QDir(d.path()).filePath(AtvetelJelentes)));
        const QMap<QString, QString> most = sorok(d.path());
        // Every row read is stored or named as left out.
        QVERIFY2(r.contains(QStringLiteral("ugyfel\t30\t%1\n").arg(most.size())),
                 qPrintable(eset + "\n" + r));
        QCOMPARE(int(r.count(QStringLiteral(", a sor kimaradt\n"))), 30 - int(most.size()));
        // A stored row that differs from the undamaged one is named in the
        // report, by its key or by a line of the whole table.
        int nemNevezett = 0;
        for (auto it = most.cbegin(); it != most.cend(); ++it)
            if (eredeti.value(it.key()) != it.value() && !r.contains("\nugyfel\t" + it.key() + "\t") &&
                !r.contains(QStringLiteral("a mező nincs az új táblában, kimaradt")))
                ++nemNevezett;
        QVERIFY2(nemNevezett <= tures, qPrintable(eset + "\n" + r));
    }
    qInfo("%d runs: %d refused, %d completed", futasok, elutasitott, kesz);
}

// The bytes of a header of UgyfelRegi's table that hold something: the
// fields, the pointers, the table's and the fields' names, and what follows.
int fejlecVege(const QByteArray &fej)
{
    int vege = nevekKezdete(fej);
    for (const PxMezo &m : UgyfelRegi)
        vege += int(strlen(m.nev)) + 1;
    return vege + 16;
}

void TestParadox::everyHeaderByteChanged()
{
    // Each of those bytes in turn, to another value.
    QTemporaryDir minta;
    ugyfelTabla(minta.path(), 30);
    const QByteArray fej = fileBytes(QDir(minta.path()).filePath("ugyfel.DB"));
    QVERIFY(fejlecVege(fej) <= le16(fej, 2));
    int bajt = 0;
    fuzz(
        [&](QRandomGenerator &rng, const QString &mappa, QString *mi) {
            const char uj = char(uchar(fej[bajt]) ^ (1 + rng.bounded(255)));
            *mi = QStringLiteral("ugyfel.DB fejléc %1. bájtja %2 helyett %3")
                      .arg(bajt)
                      .arg(uchar(fej[bajt]))
                      .arg(uchar(uj));
            javit(QDir(mappa).filePath("ugyfel.DB"), bajt, QByteArray(1, uj));
            ++bajt;
        },
        fejlecVege(fej));
}

void TestParadox::randomDamage()
{
    // A byte of what the files hold: the header's fields and names, the data
    // block's head and rows (one block), the memo file.
    fuzz(
        [](QRandomGenerator &rng, const QString &mappa, QString *mi) {
            const QString db = QDir(mappa).filePath("ugyfel.DB"), mb = QDir(mappa).filePath("ugyfel.MB");
            const QByteArray fej = fileBytes(db);
            const int fejlec = le16(fej, 2), rekord = le16(fej, 0);
            const int hova = rng.bounded(3);
            const QString fajl = hova == 2 ? mb : db;
            const qint64 hely = hova == 0   ? rng.bounded(fejlecVege(fej))
                                : hova == 1 ? fejlec + rng.bounded(6 + 30 * rekord)
                                            : rng.bounded(QFileInfo(mb).size());
            const char regi = fileBytes(fajl)[hely];
            const char uj = char(uchar(regi) ^ (1 + rng.bounded(255)));
            *mi = QStringLiteral("%1 %2. bájtja %3 helyett %4")
                      .arg(hova == 0   ? "ugyfel.DB fejléc"
                           : hova == 1 ? "ugyfel.DB adatblokk"
                                       : "ugyfel.MB")
                      .arg(hely)
                      .arg(uchar(regi))
                      .arg(uchar(uj));
            javit(fajl, hely, QByteArray(1, uj));
        },
        300);
}

QTEST_MAIN(TestParadox)
#include "tst_paradox.moc"
