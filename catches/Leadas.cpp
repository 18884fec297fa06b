/*
 * Computes a member's catch log state for a year in SQL, and builds the shared list query, its
 * parameters and the helpers around it. AllapotSql is embedded both in the per-member lookup and
 * in LeadasListaSql, so both rank states the same way. Both also need :ma and :hatarido, which
 * LeadasParameterek and allapot bind as ISO text.
 */
#include "catches/Leadas.h"

#include "foundation/Formats.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"

QString HataridoBeallitas()
{
    // The deadline setting comes from the beallit row with the lowest key and goes on as text to
    // LeadasiHatarido.
    return Db::scalar(QStringLiteral("SELECT fognaplo_hatarido FROM beallit ORDER BY beallit LIMIT 1"))
        .toString();
}

// The order of the branches decides the state: an electronic log wins even when it has a hand-in
// day, and a day after the deadline counts as late, any other day as handed in. With no day, the
// log is missing once ma passes the deadline and not yet handed in before that. A member with no
// row has null fields and lands in one of the last two.
QString AllapotSql()
{
    // :hatarido is first compared with a date, which makes it a date on a
    // server too (compared with :ma first it would be a text there).
    return QStringLiteral("CASE WHEN l.elektronikus = 'I' THEN '%1'"
                          " WHEN l.leadva > :hatarido THEN '%2' WHEN l.leadva IS NOT NULL THEN '%3'"
                          " WHEN :ma > :hatarido THEN '%4' ELSE '%5' END")
        .arg(LeadasAllapot::ENaplo, LeadasAllapot::Kesve, LeadasAllapot::Leadva, LeadasAllapot::Hianyzik,
             LeadasAllapot::NincsLeadva);
}

namespace {

// The member's row of the year (or nulls) with its state and the day handed in.
struct Allapot {
    QString szoveg;
    QVariant leadva;
};

Allapot allapot(int ugyfel, int ev, const QDate &ma)
{
    // Joining the log to a one-row select always yields a row, even when the member has no log for
    // the year, so step has a row to read, with null leadva.
    Db::Statement st(QStringLiteral("SELECT ") + AllapotSql() +
                     QStringLiteral(", l.leadva FROM (SELECT 1) x LEFT JOIN fognaplo_leadas l"
                                    " ON l.ugyfel = :ugyfel AND l.ev = :ev"));
    st.bind(QVariantMap{{"ugyfel", ugyfel},
                        {"ev", ev},
                        {"ma", ma.toString(Qt::ISODate)},
                        {"hatarido", LeadasiHatarido(ev, HataridoBeallitas()).toString(Qt::ISODate)}});
    st.step();
    return {st.column(0).toString(), st.column(1)};
}

} // namespace

// Members with a log row for ev, plus those whose membership overlaps the year from :eleje to
// :vege and who are either active or have a leaving day; the state column comes from AllapotSql.
QString LeadasListaSql()
{
    return QStringLiteral(
               "SELECT u.Ugyfel, u.Sorszam, u.Ugyfel_nev, u.Horgigszam, u.Cim_irsz, u.Cim_varos, u.Cim_cim,"
               " u.fognaplo, l.fognaplo_leadas, l.sorszam AS naplo_sorszam, l.kiadva, l.leadva,"
               " l.osszesitett, l.elektronikus, ") +
           AllapotSql() +
           QStringLiteral(
               " AS allapot FROM ugyfel u LEFT JOIN fognaplo_leadas l ON l.ugyfel = u.Ugyfel AND l.ev = :ev"
               " WHERE l.fognaplo_leadas IS NOT NULL OR ((u.Dat_belep IS NULL OR u.Dat_belep <= :vege)"
               " AND (u.Dat_kilep IS NULL OR u.Dat_kilep >= :eleje)"
               " AND (u.Aktiv = 'I' OR u.Dat_kilep IS NOT NULL))"
               " ORDER BY u.Ugyfel_nev");
}

QVariantMap LeadasParameterek(int ev, const QDate &ma)
{
    // The year's first and last days, today and the deadline go in as ISO text, which keeps date
    // order in text comparisons.
    return {{"ev", ev},
            {"eleje", QDate(ev, 1, 1).toString(Qt::ISODate)},
            {"vege", QDate(ev, 12, 31).toString(Qt::ISODate)},
            {"ma", ma.toString(Qt::ISODate)},
            {"hatarido", LeadasiHatarido(ev, HataridoBeallitas()).toString(Qt::ISODate)}};
}

void EvTagjai(DataSet &ds, int ev, const QDate &ma, const QString &allapot)
{
    ds.setQuery(LeadasListaSql(), LeadasParameterek(ev, ma));
    // The filter works on the computed state column.
    ds.setFilter(allapot.isEmpty() ? QString() : QStringLiteral("allapot='%1'").arg(allapot));
    ds.open();
}

QString NaploAllapot(int ugyfel, int ev, const QDate &ma)
{
    return allapot(ugyfel, ev, ma).szoveg;
}

QString TavalyiNaploSzoveg(const QVariant &ugyfel, const QVariant &fognaplead, const QDate &ma)
{
    // If the table holds no log row at all, the member's own fognaplead flag is shown instead.
    if (!Db::scalar(QStringLiteral("SELECT 1 FROM fognaplo_leadas LIMIT 1")).isValid())
        return fognaplead.toString() == QLatin1String("I") ? QStringLiteral("Igen") : QStringLiteral("Nem");
    const Allapot a = allapot(ugyfel.toInt(), ma.year() - 1, ma);
    // With no hand-in day, or for an e-napló, only the state is shown; otherwise the day is
    // appended.
    if (a.leadva.isNull() || a.szoveg == LeadasAllapot::ENaplo)
        return a.szoveg;
    return a.szoveg + ' ' + Formats::reportDate(QDate::fromString(a.leadva.toString(), Qt::ISODate));
}

QString JelzoSzoveg(const QVariant &flag)
{
    if (flag.isNull())
        return {};
    // Any non-null value other than 'I' reads as nem.
    return flag.toString() == QLatin1String("I") ? QStringLiteral("igen") : QStringLiteral("nem");
}

int AlapEv(const QDate &ma)
{
    // January to June give the previous year, e.g. a day in March gives last year and one in July
    // this year.
    return ma.month() <= 6 ? ma.year() - 1 : ma.year();
}

void JelzoIgazit(int ugyfel, const QDate &ma)
{
    // fognaplead becomes 'I' when the member's log of the year before ma was handed in or is
    // electronic, else 'N'.
    Db::exec(QStringLiteral("UPDATE ugyfel SET fognaplead = CASE WHEN EXISTS (SELECT 1 FROM fognaplo_leadas"
                            " WHERE ugyfel = :u AND ev = :ev AND (leadva IS NOT NULL OR elektronikus = 'I'))"
                            " THEN 'I' ELSE 'N' END WHERE Ugyfel = :u"),
             {ugyfel, ma.year() - 1});
}

QStringList Allapotok()
{
    // This order is used for the counts and the status text.
    return {LeadasAllapot::Leadva, LeadasAllapot::Kesve, LeadasAllapot::Hianyzik, LeadasAllapot::NincsLeadva,
            LeadasAllapot::ENaplo};
}

QMap<QString, int> AllapotSzamok(int ev, const QDate &ma)
{
    QMap<QString, int> n;
    for (const QString &a : Allapotok())
        n.insert(a, 0);
    // The same counts that Betolt makes, obtained here by grouping the list query; a state with no
    // member stays at 0.
    Db::Statement st(QStringLiteral("SELECT allapot, count(*) FROM (") + LeadasListaSql() +
                     QStringLiteral(") GROUP BY allapot"));
    st.bind(LeadasParameterek(ev, ma));
    while (st.step())
        n[st.column(0).toString()] = st.column(1).toInt();
    return n;
}
