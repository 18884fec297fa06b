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
#include <QTest>
#include <cstdlib>
#include <cstring>
extern "C" {
#include <paradox.h>
}

namespace {

struct Naplo : Kijelzo {
    int value = 0;
    QStringList lines;
    void kezd(int) override { value = 1; }
    void lep() override { ++value; }
    void allapot(const QString &s) override { lines << s; }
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

const QList<PxMezo> UgyfelRegi{{"Ugyfel", pxfLong, 4},     {"Ugyfel_nev", pxfAlpha, 75}, {"Sorszam", pxfShort, 2},
                               {"Tipus", pxfLong, 4},      {"Dat_szul", pxfDate, 4},     {"Megjegyzes", pxfMemoBLOb, 60},
                               {"Aktiv", pxfAlpha, 1}};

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

private:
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

QTEST_MAIN(TestParadox)
#include "tst_paradox.moc"
