#include "maintenance/Karbantartas.h"

#include "foundation/Folders.h"
#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// The maintenance program's own connection, never the main program's.
constexpr const char *Kapcsolat = "karbantartas";

QString idez(const QString &nev) { return '"' + nev + '"'; }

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
    // workstation still has it open. A folder without a database throws.
    bool nyit(QString utvonal, QWidget *owner)
    {
        if (utvonal.size() > 1 && (utvonal.endsWith('/') || utvonal.endsWith('\\')))
            utvonal.chop(1);
        if (utvonal.isEmpty() || !QFileInfo(utvonal).isDir()) {
            HibaUzenet(QStringLiteral("Nem létező adatbázis mappa."), owner);
            return false;
        }
        try {
            Db::open(utvonal, Kapcsolat, FolderLock::Use::Exclusive);
        } catch (const FolderInUse &) {
            HibaUzenet(QStringLiteral("A Vorn program még fut legalább egy munkaállomáson ezen az adatmappán. "
                                      "Zárja be mindenhol, majd próbálja újra."),
                       owner);
            return false;
        }
        return true;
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
        Db::backup(fajl, Kapcsolat);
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

QStringList tablak()
{
    return lista(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
}

QStringList mezok(const QString &tabla)
{
    return lista(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
}

bool van(const QStringList &nevek, const QString &nev) { return nevek.contains(nev, Qt::CaseInsensitive); }

// Drops the table's secondary orders, makes those of the layout and rebuilds
// every index of the table, all or nothing.
void indexekUjra(const Schema::Table &t)
{
    if (!van(tablak(), t.name))
        throw DbError(QStringLiteral("Nincs ilyen tábla az adatbázisban: %1").arg(t.name));
    Db::Transaction tr(Kapcsolat);
    const QStringList regiek = lista(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                   "AND sql IS NOT NULL AND tbl_name = ? COLLATE NOCASE"),
                                     {t.name});
    for (const QString &ix : regiek)
        Db::exec("DROP INDEX " + idez(ix), {}, Kapcsolat);
    for (const QString &sql : DataFolder::createIndexSql(t))
        Db::exec(sql, {}, Kapcsolat);
    // Rebuilds the key's index too: the order of texts is the collation's of
    // this machine from now on, whatever order an earlier system kept.
    Db::exec("REINDEX " + idez(t.name), {}, Kapcsolat);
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
    for (const QString &sql : DataFolder::createTableSql(t))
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
    futtat(DataFolder::addFieldSql(t, f), {}, elkapott);
    if (!f.initial.isNull())
        futtat("UPDATE " + idez(t.name) + " SET " + idez(f.name) + " = ?", {f.initial}, elkapott);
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
    return false;
}

} // namespace

const QStringList &KarbantartasTablai()
{
    static const QStringList t{"ugyf_megj", "cimke",      "fognaplo", "halfaj", "irsz",        "ugyfel",    "tulajdonos",
                               "naplo",     "tipus",      "megj",     "fiztip", "felhasznalo", "ugyfel_fiz"};
    return t;
}

void Karbantartas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner)
{
    Adatmappa mappa(kijelzo);
    if (!mappa.nyit(utvonal, owner))
        return;
    kijelzo.kezd(14);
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

void Verziovaltas(const QString &utvonal, Kijelzo &kijelzo, QWidget *owner)
{
    Adatmappa mappa(kijelzo);
    if (!mappa.nyit(utvonal, owner))
        return;
    kijelzo.kezd(20);
    kijelzo.allapot(QStringLiteral("Táblák létrehozása"));
    const QString masolat = hianyzikValami() ? mappa.ment() : QString();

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
    };
    static const Lepes lepesek[] = {
        {"tipus", "szin", false},          {"beallit", "m1", false},         {"beallit", "m2", false},
        {"beallit", "m3", false},          {"beallit", "m4", false},         {"beallit", "m5", false},
        {"beallit", "m6", false},          {"fiztip", "eves", true},         {"fognaplo", "sajatviz", true},
        {"ugyfel", "horgaszhely", true},   {"ugyfel", "horgaszhelym2", true}, {"ugyfel", "torvkep", true},
        {"ugyfel", "fognaplead", true},    {"ugyfel", "korvednap", true}};
    QHash<QString, QStringList> olvasott;  // each table's fields, read before its first step
    for (const Lepes &l : lepesek) {
        const Schema::Table &t = *Schema::table(l.tabla);
        if (!olvasott.contains(t.name))
            olvasott.insert(t.name, mezok(t.name));
        kijelzo.lep();
        if (!van(olvasott.value(t.name), l.mezo))
            mezoHozzaad(t, *t.field(l.mezo), l.elkapott);
    }
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList m = mezok(t.name);
        if (m.isEmpty())
            continue;  // a table its creation failed to make
        for (const Schema::Field &f : t.fields)
            if (!van(m, f.name))
                mezoHozzaad(t, f, true);
    }

    mappa.zar();
    InfoUzenet(QStringLiteral("Verzióváltás kész") + (masolat.isEmpty() ? QString() : masolatSzoveg(masolat)), owner);
}
