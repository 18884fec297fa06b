#include "maintenance/Atteres.h"

#include "foundation/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

constexpr const char *Forras = "atteres_forras";
constexpr const char *Cel = "atteres_cel";

bool szamMezo(const Schema::Field &f)
{
    return f.type == Schema::Type::Integer || f.type == Schema::Type::AutoInc || f.type == Schema::Type::Real;
}

// Both connections closed however the move ends; the window idle again.
class Kapcsolatok {
public:
    explicit Kapcsolatok(Kijelzo &kijelzo) : m_kijelzo(kijelzo) {}
    ~Kapcsolatok()
    {
        Db::close(Cel);
        Db::close(Forras);
        m_kijelzo.alaphelyzet();
    }

private:
    Kijelzo &m_kijelzo;
};

// Null when the file has every table and field of the layout; otherwise what it lacks.
QString hianyzik()
{
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList mezok = Db::fields(t.name, Forras);
        if (mezok.isEmpty())
            return t.name;
        for (const Schema::Field &f : t.fields)
            if (!mezok.contains(f.name, Qt::CaseInsensitive))
                return t.name + "." + f.name;
    }
    return {};
}

// Throws VornError naming the table when the server's rows differ in number
// or in the sum of a numeric field from the file's.
void ellenoriz(const Schema::Table &t)
{
    const QString tabla = Db::quotedName(t.name);
    const QString sql = "SELECT count(*) FROM " + tabla;
    if (Db::scalar(sql, {}, Forras).toLongLong() != Db::scalar(sql, {}, Cel).toLongLong())
        throw VornError(QStringLiteral("Az áttérés hibás: a(z) %1 tábla sorainak száma eltér.").arg(t.name));
    for (const Schema::Field &f : t.fields) {
        if (!szamMezo(f))
            continue;
        const QString m = Db::quotedName(f.name);
        const QString osszeg = "SELECT sum(" + m + "), sum(abs(" + m + ")) FROM " + tabla;
        const QVariant a = Db::scalar(osszeg, {}, Forras), b = Db::scalar(osszeg, {}, Cel);
        const double tures = f.type == Schema::Type::Real
                                 // Reals are added up in another order on each side.
                                 ? 1e-9 * std::max(1.0, Db::scalar("SELECT total(abs(" + m + ")) FROM " + tabla, {}, Forras).toDouble())
                                 : 0.0;
        if (a.isNull() != b.isNull() || std::abs(a.toDouble() - b.toDouble()) > tures ||
            (f.type != Schema::Type::Real && a.toLongLong() != b.toLongLong()))
            throw VornError(QStringLiteral("Az áttérés hibás: a(z) %1 tábla %2 mezőjének összege eltér.")
                                .arg(t.name, f.name));
    }
}

// What the move made on the server, dropped after a failure (the open
// transaction has already been rolled back). Its own errors are dropped, so
// the failure itself is what the user is told.
void visszavon()
{
    try {
        Db::Transaction tr(Cel);
        for (const Schema::Table &t : Schema::tables())
            Db::exec("DROP TABLE IF EXISTS " + Db::quotedName(t.name) + " CASCADE", {}, Cel);
        Db::exec(QStringLiteral("DROP FUNCTION IF EXISTS vorn_counter()"), {}, Cel);
        tr.commit();
    } catch (const DbError &) {
    }
}

} // namespace

void AtteresKiszolgalora(const QString &utvonal, const Db::ServerSettings &cel, Kijelzo &kijelzo, QWidget *owner)
{
    QString mappa = utvonal;
    if (mappa.size() > 1 && (mappa.endsWith('/') || mappa.endsWith('\\')))
        mappa.chop(1);
    if (mappa.isEmpty() || !QFileInfo(mappa).isDir()) {
        HibaUzenet(QStringLiteral("Nem létező adatbázis mappa."), owner);
        return;
    }
    Kapcsolatok kapcsolatok(kijelzo);
    try {
        Db::open(mappa, Forras, FolderLock::Use::Exclusive);
        Db::open(QString(), cel, Cel, FolderLock::Use::Exclusive);
    } catch (const FolderInUse &e) {
        HibaUzenet(e.message(), owner);
        return;
    }
    if (!Db::isEmpty(Cel)) {
        HibaUzenet(QStringLiteral("A kiszolgáló %1 adatbázisa nem üres. Áttérni csak üres adatbázisba lehet; "
                                  "a meglévő adatbázishoz nem nyúltam.")
                       .arg(cel.adatbazis),
                   owner);
        return;
    }
    if (const QString hiany = hianyzik(); !hiany.isEmpty()) {
        HibaUzenet(QStringLiteral("Az adatmappa régebbi változatú (hiányzik: %1). Előbb futtassa a verzióváltást.")
                       .arg(hiany),
                   owner);
        return;
    }

    const auto &tablak = Schema::tables();
    kijelzo.kezd(int(tablak.size()) * 2 + 2);
    QStringList sorok;
    qint64 osszes = 0;
    try {
        kijelzo.allapot(QStringLiteral("Táblák létrehozása a kiszolgálón"));
        {
            Db::Transaction tr(Cel);
            for (const Schema::Table &t : tablak)
                for (const QString &sql : DataFolder::createTableSql(t, Db::Engine::PostgreSQL))
                    Db::exec(sql, {}, Cel);
            tr.commit();
        }
        kijelzo.lep();
        for (const Schema::Table &t : tablak) {
            kijelzo.allapot(QStringLiteral("Tábla másolása: ") + t.name);
            const qint64 n = DataFolder::copyTable(t, Forras, Cel);
            sorok << QStringLiteral("%1: %2 sor").arg(t.name).arg(n);
            osszes += n;
            kijelzo.lep();
        }
        kijelzo.allapot(QStringLiteral("Indexek létrehozása"));
        {
            Db::Transaction tr(Cel);
            for (const Schema::Table &t : tablak)
                for (const QString &sql : DataFolder::createIndexSql(t, Db::Engine::PostgreSQL))
                    Db::exec(sql, {}, Cel);
            tr.commit();
        }
        // The server plans by what it knows of the tables: told now, not when
        // it next gets round to it, so the first searches use the indexes.
        // Its vacuum marks the new rows visible to all, so a list opens from
        // its index alone, without reading the rows themselves.
        Db::exec(QStringLiteral("VACUUM (ANALYZE)"), {}, Cel);
        kijelzo.lep();
        for (const Schema::Table &t : tablak) {
            kijelzo.allapot(QStringLiteral("Ellenőrzés: ") + t.name);
            ellenoriz(t);
            kijelzo.lep();
        }
    } catch (...) {
        visszavon();
        throw;
    }
    InfoUzenet(QStringLiteral("Áttérés kiszolgálóra kész\r\n\r\n%1 tábla, %2 sor átmásolva a(z) %3 adatbázisba; "
                              "a sorok száma és a számmezők összege minden táblában egyezik.\r\n\r\n")
                       .arg(tablak.size())
                       .arg(osszes)
                       .arg(cel.adatbazis) +
                   sorok.join("\r\n"),
               owner);
}
