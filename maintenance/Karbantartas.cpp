#include "maintenance/Karbantartas.h"

#include "foundation/Folders.h"
#include "foundation/Schema.h"
#include "maintenance/Paradox.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/History.h"
#include "platform/db/Password.h"
#include "platform/ui/MessageBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The maintenance program's own connection, never the main program's.
constexpr const char *Kapcsolat = "karbantartas";

// The date the old program stored for a date nobody typed (its day zero).
// As a birth date it would make every age wrong, so it is stored empty.
constexpr const char *RegiUresDatum = "1899-12-30";
const QString RegiUresDatumTeendo = QStringLiteral("a régi program üres dátuma, üresen marad");

// A line of an operation's report: a row or field not taken as it was.
struct Elteres {
    QString tabla, kulcs, mezo, ertek, teendo;
};

// The rows of one table read and written.
struct TablaSzam {
    QString tabla;
    int olvasott = 0;
    int atvett = 0;
};

// The data folder held alone for one operation. Closing it (at the latest when
// the operation ends, also by an error) lets the workstations in again; then
// the window is idle again.
class Adatmappa {
public:
    explicit Adatmappa(Kijelzo &kijelzo) : m_kijelzo(kijelzo) {}
    ~Adatmappa()
    {
        zar();
        m_kijelzo.alaphelyzet();
    }
    void zar() { Db::close(Kapcsolat); }

    // False, after telling the user why, when the folder is missing or a
    // workstation still has it open (the folder's file, or the server's
    // database when kiszolgalo names one). A folder without a database throws.
    bool nyit(const QString &utvonal, const Db::ServerSettings &kiszolgalo, QWidget *owner)
    {
        if (!letezo(utvonal, owner))
            return false;
        try {
            Db::open(utvonal, kiszolgalo, Kapcsolat, FolderLock::Use::Exclusive);
        } catch (const FolderInUse &) {
            foglalt(owner);
            return false;
        }
        return true;
    }

    static bool letezo(const QString &utvonal, QWidget *owner)
    {
        if (utvonal.isEmpty() || !QFileInfo(utvonal).isDir()) {
            HibaUzenet(QStringLiteral("Nem létező adatbázis mappa."), owner);
            return false;
        }
        return true;
    }

    static void foglalt(QWidget *owner)
    {
        HibaUzenet(QStringLiteral("A Vorn program még fut legalább egy munkaállomáson ezen az adatmappán. "
                                  "Zárja be mindenhol, majd próbálja újra."),
                   owner);
    }

    // A consistent copy of the database in the archive folder; its path.
    QString ment()
    {
        const QString mappa = folders().archive();
        if (!QDir().mkpath(mappa))
            throw VornError(QStringLiteral("Az archív mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(mappa)));
        const QString alap = mappa + "/vorn-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString fajl = alap + ".sqlite";
        for (int n = 2; QFileInfo::exists(fajl); ++n)
            fajl = alap + QStringLiteral("-%1.sqlite").arg(n);
        DataFolder::snapshot(fajl, Kapcsolat);
        return fajl;
    }

private:
    Kijelzo &m_kijelzo;
};

QString masolatSzoveg(const QString &fajl)
{
    return QStringLiteral("\r\n\r\nAz adatbázis másolata a változtatások előtt: ") + QDir::toNativeSeparators(fajl);
}

QStringList lista(const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    Db::Statement st(sql, Kapcsolat);
    st.bind(params);
    while (st.step())
        out << st.column(0).toString();
    return out;
}

QStringList tablak() { return Db::tables(Kapcsolat); }

QStringList mezok(const QString &tabla) { return Db::fields(tabla, Kapcsolat); }

Db::Engine motor() { return Db::engine(Kapcsolat); }

bool van(const QStringList &nevek, const QString &nev) { return nevek.contains(nev, Qt::CaseInsensitive); }

// Drops the table's secondary orders, makes those of the layout and rebuilds
// every index of the table, all or nothing.
void indexekUjra(const Schema::Table &t)
{
    if (!van(tablak(), t.name))
        throw DbError(QStringLiteral("Nincs ilyen tábla az adatbázisban: %1").arg(t.name));
    Db::Transaction tr(Kapcsolat);
    for (const QString &ix : Db::indexes(t.name, Kapcsolat))
        Db::exec("DROP INDEX " + Db::quotedName(ix), {}, Kapcsolat);
    for (const QString &sql : DataFolder::createIndexSql(t, motor()))
        Db::exec(sql, {}, Kapcsolat);
    // Rebuilds the key's index too: the order of texts is the collation's of
    // this machine (of the server) from now on, whatever order an earlier system kept.
    Db::exec((motor() == Db::Engine::SQLite ? "REINDEX " : "REINDEX TABLE ") + Db::quotedName(t.name), {}, Kapcsolat);
    tr.commit();
}

// Runs one statement of the upgrade; when caught, its error only skips it.
void futtat(const QString &sql, const QVariantList &params, bool elkapott)
{
    if (!elkapott) {
        Db::exec(sql, params, Kapcsolat);
        return;
    }
    try {
        Db::exec(sql, params, Kapcsolat);
    } catch (const DbError &) {
    }
}

void tablaLetrehoz(const Schema::Table &t)
{
    for (const QString &sql : DataFolder::createTableSql(t, motor()))
        futtat(sql, {}, true);
    if (t.firstRow) {
        try {
            DataFolder::insertFirstRow(t, Kapcsolat);
        } catch (const DbError &) {
        }
    }
}

// The field and, when the layout gives one, its starting value in the rows already stored.
void mezoHozzaad(const Schema::Table &t, const Schema::Field &f, bool elkapott)
{
    futtat(DataFolder::addFieldSql(t, f, motor()), {}, elkapott);
    if (!f.initial.isNull())
        futtat("UPDATE " + Db::quotedName(t.name) + " SET " + Db::quotedName(f.name) + " = ?", {f.initial}, elkapott);
}

// The statements that make the secondary orders of the layout the database lacks.
QStringList hianyzoIndexek()
{
    QStringList out;
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList meglevo = Db::indexes(t.name, Kapcsolat);
        const QStringList sql = DataFolder::createIndexSql(t, motor());
        for (size_t i = 0; i < t.indexes.size(); ++i)
            if (!van(meglevo, t.indexes[i].name))
                out << sql[int(i)];
    }
    return out;
}

bool hianyzikValami()
{
    const QStringList meglevo = tablak();
    for (const Schema::Table &t : Schema::tables()) {
        if (!van(meglevo, t.name))
            return true;
        const QStringList m = mezok(t.name);
        for (const Schema::Field &f : t.fields)
            if (!van(m, f.name))
                return true;
    }
    return !hianyzoIndexek().isEmpty() || !DataFolder::missingKeyDefaultSql(Kapcsolat).isEmpty() ||
           Db::scalar(QStringLiteral("SELECT 1 FROM felhasznalo WHERE jelszo IS NOT NULL LIMIT 1"), {}, Kapcsolat)
               .isValid();
}

// The members whose birth date is the old program's empty date, as lines of
// the upgrade's report.
QList<Elteres> regiUresSzuletes()
{
    QList<Elteres> out;
    if (!van(tablak(), "ugyfel") || !van(mezok("ugyfel"), "Dat_szul"))
        return out;
    for (const QString &kulcs : lista(
             QStringLiteral("SELECT Ugyfel FROM ugyfel WHERE Dat_szul = ? ORDER BY Ugyfel"), {RegiUresDatum}))
        out << Elteres{QStringLiteral("ugyfel"), kulcs, QStringLiteral("Dat_szul"),
                       QStringLiteral("1899.12.30"), RegiUresDatumTeendo};
    return out;
}

// The version upgrade's tables and fields over the database the connection
// is open on: what the layout has and the database lacks is made, with its
// starting values.
void tablakEsMezok(Kijelzo &kijelzo)
{
    kijelzo.kezd(21);
    kijelzo.allapot(QStringLiteral("Táblák létrehozása"));
    // The tables older releases lacked, in their order; then any other table
    // of the layout a data folder lacks.
    const QStringList ujTablak{"fognaplo", "napifogas", "halfaj", "ugyf_megj", "beallit"};
    const QStringList meglevo = tablak();
    for (const QString &nev : ujTablak) {
        kijelzo.lep();
        if (!van(meglevo, nev))
            tablaLetrehoz(*Schema::table(nev));
    }
    for (const Schema::Table &t : Schema::tables())
        if (!van(ujTablak, t.name) && !van(meglevo, t.name))
            tablaLetrehoz(t);

    // The fields older releases lacked, in their order. Those of tipus and
    // beallit must be there, so an error ends the upgrade; the others are
    // skipped on an error. Then any other field of the layout, skipped alike.
    kijelzo.allapot(QStringLiteral("Mezők ellenőrzése, létrehozása"));
    struct Lepes {
        const char *tabla;
        const char *mezo;
        bool elkapott;
        const char *utana = nullptr;  // run after the field is added, on the rows already stored
    };
    static const Lepes lepesek[] = {
        {"tipus", "szin", false},          {"beallit", "m1", false},         {"beallit", "m2", false},
        {"beallit", "m3", false},          {"beallit", "m4", false},         {"beallit", "m5", false},
        {"beallit", "m6", false},          {"fiztip", "eves", true},         {"fognaplo", "sajatviz", true},
        {"ugyfel", "horgaszhely", true},   {"ugyfel", "horgaszhelym2", true}, {"ugyfel", "torvkep", true},
        {"ugyfel", "fognaplead", true},    {"ugyfel", "korvednap", true},
        // The types named as the membership fee count as the fee.
        {"fiztip", "tagdij", true, "UPDATE fiztip SET tagdij = 'I' WHERE upper(substr(fiztip_nev, 1, 6)) = upper('Tagdíj')"}};
    QHash<QString, QStringList> olvasott;  // each table's fields, read before its first step
    for (const Lepes &l : lepesek) {
        const Schema::Table &t = *Schema::table(l.tabla);
        if (!olvasott.contains(t.name))
            olvasott.insert(t.name, mezok(t.name));
        kijelzo.lep();
        if (!van(olvasott.value(t.name), l.mezo)) {
            mezoHozzaad(t, *t.field(l.mezo), l.elkapott);
            if (l.utana)
                futtat(QString::fromUtf8(l.utana), {}, l.elkapott);
        }
    }
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList m = mezok(t.name);
        if (m.isEmpty())
            continue;  // a table its creation failed to make
        for (const Schema::Field &f : t.fields)
            if (!van(m, f.name))
                mezoHozzaad(t, f, true);
    }
    // Passwords of older data are kept only as their hashes from now on.
    kijelzo.allapot(QStringLiteral("Jelszavak titkosítása"));
    Password::hashPlainPasswords(Kapcsolat);
}

// A database just made (from Paradox tables, or an empty file) gets what a
// new data folder has: the layout's tables and fields, the postal codes, the
// default user and the owner row for the tables still empty, and the indexes.
// Run inside the caller's transaction, so it is all there or none of it.
void ujAdatbazis(Kijelzo &kijelzo)
{
    tablakEsMezok(kijelzo);
    DataFolder::fillEmpty(Kapcsolat);
    kijelzo.allapot(QStringLiteral("Indexek létrehozása"));
    for (const Schema::Table &t : Schema::tables())
        for (const QString &sql : DataFolder::createIndexSql(t, motor()))
            Db::exec(sql, {}, Kapcsolat);
}

QString mappaUtvonal(QString utvonal)
{
    if (utvonal.size() > 1 && (utvonal.endsWith('/') || utvonal.endsWith('\\')))
        utvonal.chop(1);
    return utvonal;
}


// ---- Bringing over a data folder of Paradox tables

// The layout's tables that the folder holds as Paradox tables, in the
// layout's order, each with its .DB file (the name's letter case ignored).
std::vector<std::pair<const Schema::Table *, QString>> paradoxTablak(const QString &mappa)
{
    const QDir dir(mappa);
    const QStringList fajlok = dir.entryList({"*.db", "*.DB", "*.Db", "*.dB"}, QDir::Files);
    std::vector<std::pair<const Schema::Table *, QString>> out;
    for (const Schema::Table &t : Schema::tables())
        for (const QString &f : fajlok)
            if (f.compare(t.name + ".db", Qt::CaseInsensitive) == 0) {
                out.emplace_back(&t, dir.filePath(f));
                break;
            }
    return out;
}

// The value as the field stores it. What does not fit is said in *teendo:
// a text too long is cut, a value of the wrong kind is left empty.
QVariant tarolhato(const QVariant &v, const Schema::Field &f, QString *teendo)
{
    using Schema::Type;
    if (v.isNull())
        return v;
    const int tipus = v.typeId();
    const auto ures = [&](const QString &miert) {
        *teendo = miert + QStringLiteral(", üresen marad");
        return QVariant();
    };
    switch (f.type) {
    case Type::Text:
    case Type::Memo: {
        QString s = tipus == QMetaType::Bool   ? QString(v.toBool() ? "I" : "N")
                    : tipus == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                : v.toString();
        if (f.type == Type::Text && f.width > 0 && s.size() > f.width) {
            *teendo = QStringLiteral("hosszabb %1 karakternél, levágva").arg(f.width);
            s.truncate(f.width);
        }
        return s;
    }
    case Type::Integer:
    case Type::AutoInc: {
        bool ok = tipus == QMetaType::LongLong || tipus == QMetaType::Double || tipus == QMetaType::Bool;
        const double d = tipus == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
        if (!ok || d != std::floor(d))
            return ures(QStringLiteral("nem egész szám"));
        if (d < -2147483648.0 || d > 2147483647.0)
            return ures(QStringLiteral("nem fér el 32 bites egész számként"));
        return qlonglong(d);
    }
    case Type::Real: {
        bool ok = tipus == QMetaType::LongLong || tipus == QMetaType::Double;
        const double d = tipus == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
        return ok ? QVariant(d) : ures(QStringLiteral("nem szám"));
    }
    case Type::Date:
    case Type::Timestamp: {
        const QDateTime dt = tipus == QMetaType::QDate       ? QDateTime(v.toDate(), QTime(0, 0))
                             : tipus == QMetaType::QDateTime ? v.toDateTime()
                                                             : QDateTime();
        if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
            return ures(QStringLiteral("a tároló nem fogadja el dátumként"));
        return dt.toString(f.type == Type::Date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Type::Time: {
        const QTime t = tipus == QMetaType::QTime ? v.toTime() : tipus == QMetaType::QDateTime ? v.toDateTime().time() : QTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : ures(QStringLiteral("nem időpont"));
    }
    }
    return v;
}

QString ertekSzoveg(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Copies the rows of one Paradox table into the table of the layout, made
// with the fields of the layout the Paradox table has (and its key); the
// version upgrade adds the rest with their starting values.
TablaSzam tablaAtvesz(const Schema::Table &t, const QString &fajl, QList<Elteres> &elteresek)
{
    ParadoxTabla px(fajl, t.name);
    Schema::Table uj = t;
    uj.fields.clear();
    std::vector<int> forras;  // the Paradox field of each field of the new table
    for (const Schema::Field &f : t.fields) {
        int i = 0;
        while (i < px.mezok().size() && px.mezok()[i].compare(f.name, Qt::CaseInsensitive) != 0)
            ++i;
        if (i < px.mezok().size() || t.key.contains(f.name)) {
            uj.fields.push_back(f);
            forras.push_back(i < px.mezok().size() ? i : -1);
        }
    }
    for (const QString &m : px.mezok())
        if (!t.field(m))
            elteresek << Elteres{t.name, {}, m, {}, QStringLiteral("a mező nincs az új táblában, kimaradt")};
    for (const QString &sql : DataFolder::createTableSql(uj))
        Db::exec(sql, {}, Kapcsolat);

    QStringList nevek, jelek;
    for (const Schema::Field &f : uj.fields) {
        nevek << Db::quotedName(f.name);
        jelek << "?";
    }
    Db::Statement ins("INSERT INTO " + Db::quotedName(t.name) + " (" + nevek.join(", ") + ") VALUES (" + jelek.join(", ") + ")",
                      Kapcsolat);
    std::vector<int> kulcsok;
    for (const QString &k : t.key)
        kulcsok.push_back(uj.fieldIndex(k));

    TablaSzam szam{t.name, px.sorokSzama(), 0};
    QSet<QString> latott;
    QList<ParadoxTabla::Olvashatatlan> olvashatatlan;
    for (int r = 0; r < szam.olvasott; ++r) {
        olvashatatlan.clear();
        const QVariantList sor = px.sor(r, &olvashatatlan);
        QVariantList ertekek;
        QStringList kulcs;
        for (size_t m = 0; m < uj.fields.size(); ++m)
            ertekek << (forras[m] < 0 ? QVariant() : sor[forras[m]]);
        for (int k : kulcsok)
            kulcs << ertekSzoveg(ertekek[k]);
        const QString kulcsSzoveg = kulcs.join(" / ");
        // What was done to the fields that could not go over as they were;
        // reported only when the row itself goes over.
        QList<Elteres> teendok;
        const auto jelez = [&](QList<Elteres> &hova, const QString &mezo, const QString &ertek,
                               const QString &teendo) {
            hova << Elteres{t.name, kulcsSzoveg, mezo, ertek, teendo};
        };
        for (const ParadoxTabla::Olvashatatlan &o : olvashatatlan)
            if (uj.field(o.mezo))
                jelez(teendok, o.mezo, QString(), o.teendo);
        for (size_t m = 0; m < uj.fields.size(); ++m) {
            QString teendo;
            const QVariant eredeti = ertekek[m];
            ertekek[m] = tarolhato(eredeti, uj.fields[m], &teendo);
            if (t.name == QLatin1String("ugyfel") && uj.fields[m].name == QLatin1String("Dat_szul") &&
                ertekek[m] == QLatin1String(RegiUresDatum)) {
                ertekek[m] = QVariant();
                teendo = RegiUresDatumTeendo;
            }
            if (!teendo.isEmpty())
                jelez(teendok, uj.fields[m].name, ertekSzoveg(eredeti), teendo);
        }
        // A row is stored under its own key or not at all: the storage would
        // number a keyless row itself and so take another row's key.
        if (std::any_of(kulcsok.begin(), kulcsok.end(), [&](int k) { return ertekek[k].isNull(); })) {
            jelez(elteresek, t.key.join(" / "), kulcsSzoveg,
                  QStringLiteral("hiányzó vagy érvénytelen kulcs, a sor kimaradt"));
            continue;
        }
        if (latott.contains(kulcsSzoveg)) {
            jelez(elteresek, t.key.join(" / "), kulcsSzoveg,
                  QStringLiteral("ismétlődő kulcs, a sor kimaradt"));
            continue;
        }
        try {
            ins.bind(ertekek);
            ins.step();
            ins.reset();
        } catch (const RowRefused &e) {
            // Any other error of the storage (a full disk) ends the transfer.
            ins.reset();
            jelez(elteresek, QString(), QString(),
                  QStringLiteral("a tároló elutasította (%1), a sor kimaradt").arg(e.message()));
            continue;
        }
        elteresek << teendok;
        latott.insert(kulcsSzoveg);
        ++szam.atvett;
    }
    return szam;
}

// The report of an operation: its title, the rows read and written per table
// (when it read tables), and each row or field not taken as it was.
void jelentesIr(const QString &fajl, const QString &cim, const QList<TablaSzam> &szamok,
                const QList<Elteres> &elteresek)
{
    QFile f(fajl);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw VornError(QStringLiteral("A jelentés nem írható: %1").arg(QDir::toNativeSeparators(fajl)));
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(true);
    out << cim << ", " << QDateTime::currentDateTime().toString("yyyy.MM.dd HH:mm:ss") << "\n\n";
    if (!szamok.isEmpty()) {
        out << QStringLiteral("tábla\tolvasott sor\tátvett sor\n");
        for (const TablaSzam &s : szamok)
            out << s.tabla << '\t' << s.olvasott << '\t' << s.atvett << '\n';
        out << '\n';
    }
    out << QStringLiteral("Eltérések: %1\n").arg(elteresek.size());
    if (!elteresek.isEmpty())
        out << QStringLiteral("tábla\tkulcs\tmező\térték\tteendő\n");
    for (const Elteres &e : elteresek)
        out << e.tabla << '\t' << e.kulcs << '\t' << e.mezo << '\t' << e.ertek << '\t' << e.teendo << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !f.flush())
        throw VornError(QStringLiteral("A jelentés nem írható: %1").arg(QDir::toNativeSeparators(fajl)));
}

// Makes the folder's database from its Paradox tables: a new database under
// a temporary name, the rows copied, the upgrade's tables and fields, the
// indexes; only then is it named vorn.sqlite. The Paradox files are only read.
void paradoxAtvetel(const QString &mappa, Kijelzo &kijelzo, QWidget *owner)
{
    // Held alone, so no workstation starts on a half-made database.
    const std::unique_ptr<FolderLock> zar = FolderLock::take(mappa, FolderLock::Use::Exclusive);
    if (!zar) {
        Adatmappa::foglalt(owner);
        return;
    }
    Adatmappa kapcsolat(kijelzo);
    const auto tablaLista = paradoxTablak(mappa);
    const QString ideiglenes = QDir(mappa).filePath(QStringLiteral("vorn-atvetel.tmp"));
    const QString jelentes = QDir(mappa).filePath(QString::fromLatin1(AtvetelJelentes));
    QList<TablaSzam> szamok;
    QList<Elteres> elteresek;
    try {
        QDir(ideiglenes).removeRecursively();  // what an interrupted run left
        if (!QDir().mkpath(ideiglenes))
            throw VornError(QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(ideiglenes)));
        Db::create(ideiglenes, Kapcsolat);
        for (const QFileInfo &f : QDir(mappa).entryInfoList({"*.db", "*.DB", "*.Db", "*.dB"}, QDir::Files))
            if (std::none_of(tablaLista.begin(), tablaLista.end(),
                             [&](const auto &t) { return QFileInfo(t.second) == f; }))
                elteresek << Elteres{f.completeBaseName(), {}, {}, {},
                                     QStringLiteral("a tábla nincs az új adatbázisban, kimaradt")};
        kijelzo.kezd(int(tablaLista.size()) + 1);
        {
            Db::Transaction tr(Kapcsolat);
            for (const auto &[t, fajl] : tablaLista) {
                kijelzo.allapot(QStringLiteral("Paradox tábla átvétele: ") + t->name);
                szamok << tablaAtvesz(*t, fajl, elteresek);
                kijelzo.lep();
            }
            ujAdatbazis(kijelzo);
            tr.commit();
        }
        kapcsolat.zar();
        jelentesIr(jelentes, QStringLiteral("Paradox táblák átvétele"), szamok, elteresek);
        if (!QFile::rename(Db::databaseFile(ideiglenes), Db::databaseFile(mappa)))
            throw VornError(QStringLiteral("Az új adatbázis nem nevezhető át: %1")
                                .arg(QDir::toNativeSeparators(Db::databaseFile(mappa))));
    } catch (...) {
        kapcsolat.zar();
        QDir(ideiglenes).removeRecursively();
        QFile::remove(jelentes);
        throw;
    }
    QDir(ideiglenes).removeRecursively();
    int olvasott = 0, atvett = 0;
    for (const TablaSzam &s : szamok) {
        olvasott += s.olvasott;
        atvett += s.atvett;
    }
    InfoUzenet(QStringLiteral("Verzióváltás kész\r\n\r\nA Paradox táblák átvéve: %1 tábla, %2 sor olvasva, %3 sor átvéve, "
                              "%4 eltérés.\r\nA részletek: %5")
                   .arg(szamok.size())
                   .arg(olvasott)
                   .arg(atvett)
                   .arg(elteresek.size())
                   .arg(QDir::toNativeSeparators(jelentes)),
               owner);
}

} // namespace

const QStringList &KarbantartasTablai()
{
    static const QStringList t{"ugyf_megj", "cimke",      "fognaplo", "halfaj", "irsz",        "ugyfel",    "tulajdonos",
                               "naplo",     "tipus",      "megj",     "fiztip", "felhasznalo", "ugyfel_fiz", "felszolitas"};
    return t;
}

void Karbantartas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner, const Db::ServerSettings &kiszolgalo)
{
    Adatmappa mappa(kijelzo);
    if (!mappa.nyit(mappaUtvonal(utvonal), kiszolgalo, owner))
        return;
    kijelzo.kezd(int(KarbantartasTablai().size()) + 1);
    kijelzo.lep();
    const QString masolat = mappa.ment();
    for (const QString &nev : KarbantartasTablai()) {
        if (nev != KarbantartasTablai().first())
            kijelzo.lep();  // one step a table: 2 at the first, 14 at the last
        kijelzo.allapot(QStringLiteral("Index készítés: ") + nev);
        try {
            indexekUjra(*Schema::table(nev));
        } catch (const DbError &e) {
            HibaUzenet(QStringLiteral("Ismeretlen hiba: ") + nev + "\r\n" + e.message(), owner);
        }
    }

    // The change history is kept for the years the settings give; a folder
    // not upgraded yet has none.
    kijelzo.allapot(QStringLiteral("Régi változások törlése"));
    if (van(tablak(), QStringLiteral("valtozas")) && van(mezok(QStringLiteral("beallit")), QStringLiteral("valtozasev"))) {
        try {
            const QVariant evek = Db::scalar(QStringLiteral("SELECT valtozasev FROM beallit ORDER BY beallit LIMIT 1"),
                                             {}, Kapcsolat);
            History::removeOlderThan(evek.isNull() ? Schema::table("beallit")->field("valtozasev")->initial.toInt()
                                                   : evek.toInt(),
                                     QDate::currentDate(), Kapcsolat);
            indexekUjra(*Schema::table("valtozas"));
        } catch (const DbError &e) {
            HibaUzenet(QStringLiteral("Ismeretlen hiba: valtozas\r\n") + e.message(), owner);
        }
    }

    if (motor() == Db::Engine::PostgreSQL) {
        // The server keeps its own files whole; the optimisation is its
        // VACUUM, with fresh statistics for its planner.
        kijelzo.allapot(QStringLiteral("Optimalizálás"));
        Db::exec(QStringLiteral("VACUUM (ANALYZE)"), {}, Kapcsolat);
        mappa.zar();
        InfoUzenet(QStringLiteral("Indexek újraépítése kész.") + masolatSzoveg(masolat) +
                       QStringLiteral("\r\n\r\nAz adatbázis épségét a kiszolgáló maga őrzi, ezért a fájl "
                                      "ellenőrzése itt elmarad."),
                   owner);
        return;
    }
    QStringList hibak = lista(QStringLiteral("PRAGMA integrity_check(10)"));
    const bool ep = hibak == QStringList{QStringLiteral("ok")};
    if (ep)
        Db::exec(QStringLiteral("VACUUM"), {}, Kapcsolat);  // the optimisation the instructions promise
    mappa.zar();
    if (ep)
        InfoUzenet(QStringLiteral("Indexek újraépítése kész.") + masolatSzoveg(masolat), owner);
    else
        HibaUzenet(QStringLiteral("Indexek újraépítése kész.\r\n\r\nAz adatbázis sérült; az ellenőrzés ezt találta:\r\n") +
                       hibak.join("\r\n") + masolatSzoveg(masolat),
                   owner);
}

void Verziovaltas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner, const Db::ServerSettings &kiszolgalo)
{
    const QString mappaUt = mappaUtvonal(utvonal);
    if (!Adatmappa::letezo(mappaUt, owner))
        return;
    if (kiszolgalo.motor == Db::Engine::SQLite && !QFileInfo::exists(Db::databaseFile(mappaUt)) &&
        !paradoxTablak(mappaUt).empty()) {
        paradoxAtvetel(mappaUt, kijelzo, owner);
        return;
    }
    Adatmappa mappa(kijelzo);
    if (!mappa.nyit(mappaUt, kiszolgalo, owner))
        return;
    const QList<Elteres> szuletes = regiUresSzuletes();
    const QString masolat = hianyzikValami() || !szuletes.isEmpty() ? mappa.ment() : QString();
    if (tablak().isEmpty()) {  // an empty file: made as a new data folder is
        Db::Transaction tr(Kapcsolat);
        ujAdatbazis(kijelzo);
        tr.commit();
    } else {
        tablakEsMezok(kijelzo);
    }
    // A server's whole-number keys left out of an INSERT get what the file gives them.
    {
        Db::Transaction tr(Kapcsolat);
        for (const QString &sql : DataFolder::missingKeyDefaultSql(Kapcsolat))
            Db::exec(sql, {}, Kapcsolat);
        tr.commit();
    }
    // The orders later releases added; one that cannot be made now is left to the index rebuild.
    for (const QString &sql : hianyzoIndexek())
        futtat(sql, {}, true);
    QString szoveg = QStringLiteral("Verzióváltás kész");
    if (!szuletes.isEmpty()) {
        // Named before they change, so no member loses a date unnamed.
        const QString jelentes = QDir(mappaUt).filePath(QString::fromLatin1(VerziovaltasJelentes));
        jelentesIr(jelentes, QStringLiteral("Verzióváltás"), {}, szuletes);
        Db::exec(QStringLiteral("UPDATE ugyfel SET Dat_szul = NULL WHERE Dat_szul = ?"), {RegiUresDatum},
                 Kapcsolat);
        szoveg +=
            QStringLiteral("\r\n\r\n%1 tag születési dátuma 1899.12.30. volt, a régi program üres dátuma; "
                           "most üres.\r\nA tagok: %2")
                .arg(szuletes.size())
                .arg(QDir::toNativeSeparators(jelentes));
    }
    mappa.zar();
    InfoUzenet(szoveg + (masolat.isEmpty() ? QString() : masolatSzoveg(masolat)), owner);
}
