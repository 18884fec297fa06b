/*
 * Builds the fee rule as nested SQL fragments: the fee-type test sits inside the year-cover test,
 * which sits inside the arrears test on a member row. TagdijParameterek gives the year bounds that
 * those fragments name. TagdijAllapota runs the cover and arrears fragments for one member,
 * Felszolitasok counts a member's reminders of a year, and FelszolitasRogzit inserts reminders.
 */
#include "payments/Tagdij.h"

#include "platform/db/Database.h"

QString TagdijTipusSql(const QString &fiz)
{
    return QStringLiteral("%1.fiztip IN (SELECT fiztip FROM fiztip WHERE tagdij = 'I')").arg(fiz);
}

QString TagdijFedezSql(const QString &fiz)
{
    // The parameters are written as ISO text, so these comparisons order correctly only when the
    // stored datum and lejarat use the same form.
    return QStringLiteral("(%1 AND %2.datum <= :evvege AND %2.lejarat >= :evvege)").arg(TagdijTipusSql(fiz), fiz);
}

QString TagdijHatralekSql(const QString &u)
{
    // The inner payment alias is tf, so it does not clash with the member alias u; with u given as
    // "u", the subquery matches tf.ugyfel to u.Ugyfel.
    return QStringLiteral("(%1.Aktiv = 'I' AND (%1.Dat_kilep IS NULL OR %1.Dat_kilep >= :evkezdet) "
                          "AND NOT EXISTS (SELECT 1 FROM ugyfel_fiz tf WHERE tf.ugyfel = %1.Ugyfel AND %2))")
        .arg(u, TagdijFedezSql(QStringLiteral("tf")));
}

QVariantMap TagdijParameterek(int ev)
{
    return {{QStringLiteral("evkezdet"), QDate(ev, 1, 1).toString(Qt::ISODate)},
            {QStringLiteral("evvege"), QDate(ev, 12, 31).toString(Qt::ISODate)}};
}

TagdijAllapot TagdijAllapota(int ugyfel, int ev)
{
    // A single row: column 0 is the latest expiry of the covering payments (NULL when there is
    // none, which reads as an invalid date), and column 1 is the arrears condition as 0 or 1.
    Db::Statement st(QStringLiteral("SELECT (SELECT max(f.lejarat) FROM ugyfel_fiz f WHERE f.ugyfel = u.Ugyfel AND %1), "
                                    "%2 FROM ugyfel u WHERE u.Ugyfel = :ugyfel")
                         .arg(TagdijFedezSql(QStringLiteral("f")), TagdijHatralekSql(QStringLiteral("u"))));
    QVariantMap p = TagdijParameterek(ev);
    p.insert(QStringLiteral("ugyfel"), ugyfel);
    st.bind(p);
    TagdijAllapot a;
    // When no member has this key there is no row, and the defaults of TagdijAllapot are returned.
    if (st.step()) {
        a.rendezveIg = QDate::fromString(st.column(0).toString(), Qt::ISODate);
        a.tartozik = st.column(1).toInt() != 0;
    }
    return a;
}

FelszolitasAllas Felszolitasok(int ugyfel, int ev)
{
    Db::Statement st(QStringLiteral("SELECT count(*), max(datum) FROM felszolitas WHERE ugyfel = ? AND ev = ?"));
    st.bind({ugyfel, ev});
    FelszolitasAllas a;
    if (st.step()) {
        a.db = st.column(0).toInt();
        // With no reminders, count gives 0 and max gives NULL, which parses to an invalid date.
        a.utoljara = QDate::fromString(st.column(1).toString(), Qt::ISODate);
    }
    return a;
}

void FelszolitasRogzit(const QList<int> &tagok, int ev, const QDate &datum, const QString &mod)
{
    Db::Transaction tr;
    // One statement is reused for every member: it is bound, stepped, then reset so the next bind
    // runs it again, and everything is committed together at the end.
    Db::Statement st(QStringLiteral("INSERT INTO felszolitas (ugyfel, ev, datum, mod) VALUES (?, ?, ?, ?)"));
    for (int ugyfel : tagok) {
        st.bind({ugyfel, ev, datum.toString(Qt::ISODate), mod});
        st.step();
        st.reset();
    }
    tr.commit();
}
