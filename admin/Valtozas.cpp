/*
 * Shows the change history of one member, read only. TagValtozasaiSql builds the query over the
 * valtozas table, Tfrm_Valtozas shows its rows with a print or export command, and ValtozasokMutat
 * opens the table, runs the window modally and closes the table afterwards.
 */
#include "admin/Valtozas.h"

#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QLabel>

QString TagValtozasaiSql()
{
    // A row of a member's payments, catches, notes is his while it exists, and
    // by the member its history names (its insert or delete records ugyfel).
    QStringList tagjai;
    // %1 names both the table and its key column, e.g. SELECT ugyfel_fiz FROM ugyfel_fiz. The
    // second subquery finds keys whose history has ugyfel as its old or new value. So a payment
    // that is deleted, and so gone from its table, is still found through its history. The member
    // is cast to TEXT because regi and uj hold texts.
    for (const char *t : {"ugyfel_fiz", "fognaplo", "napifogas", "ugyf_megj"})
        tagjai << QStringLiteral("(v.tabla = '%1' AND (v.kulcs IN (SELECT %1 FROM %1 WHERE ugyfel = :ugyfel) OR "
                                 "v.kulcs IN (SELECT w.kulcs FROM valtozas w WHERE w.tabla = '%1' AND w.mezo = 'ugyfel' "
                                 "AND (w.uj = CAST(:ugyfel AS TEXT) OR w.regi = CAST(:ugyfel AS TEXT)))))")
                      .arg(QLatin1String(t));
    // Rows with the same idopont are ordered by valtozas, descending.
    return QStringLiteral("SELECT v.idopont, v.felhasznalo, v.gep, v.tabla, v.kulcs, v.mezo, v.regi, v.uj, v.muvelet "
                          "FROM valtozas v WHERE (v.tabla IN ('ugyfel', 'megj') AND v.kulcs = :ugyfel) OR ") +
           tagjai.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY v.idopont DESC, v.valtozas DESC");
}

Tfrm_Valtozas::Tfrm_Valtozas(int ugyfel, const QString &nev,
                             const std::function<void(GridView &, DataSet &)> &kimenet, QWidget *parent)
    : ListWindow(parent), m_valtozas(new DataSet(this))
{
    setObjectName("frm_Valtozas");
    setWindowTitle(QStringLiteral("Változások"));
    resize(800, 420);
    setWindowName("frm_Valtozas", true);
    setTitleStrip(nev + QStringLiteral("  "));
    // The history is read only.
    for (QAction *a : {aUj(), aSzerkeszt(), aTorol()}) {
        a->setEnabled(false);
        a->setVisible(false);
    }
    auto *aNyomtat = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Nyomtat"), this);
    aNyomtat->setObjectName("aNyomtat");
    aNyomtat->setToolTip(QStringLiteral("Nyomtatás, vagy Excel export"));
    aNyomtat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // kimenet is captured by value, because the reference the constructor was given may not
    // outlive the window.
    connect(aNyomtat, &QAction::triggered, this, guarded(this, [this, kimenet] { kimenet(*grid(), *m_valtozas); }));
    addCommands({aNyomtat});

    // Each :ugyfel in the query takes this one bound value.
    m_valtozas->setQuery(TagValtozasaiSql(), {{"ugyfel", ugyfel}});
    const auto muvelet = [](const QVariant &v) {
        const QString m = v.toString();
        // "U" shows as új and "T" as törölt; any other value, including null (which gives an empty
        // text), shows as módosított.
        return m == QLatin1String("U") ? QStringLiteral("új")
               : m == QLatin1String("T") ? QStringLiteral("törölt")
                                         : QStringLiteral("módosított");
    };
    setDataSet(m_valtozas, {{"idopont", QStringLiteral("időpont"), 150},
                            {"felhasznalo", QStringLiteral("felhasználó"), 90},
                            {"gep", QStringLiteral("gép"), 70},
                            {"tabla", QStringLiteral("tábla"), 70},
                            {"muvelet", QStringLiteral("művelet"), 85, Qt::AlignLeft | Qt::AlignVCenter, muvelet},
                            {"mezo", QStringLiteral("mező"), 90},
                            {"regi", QStringLiteral("régi érték"), 110},
                            {"uj", QStringLiteral("új érték"), 110}});
    setStatusText(StatusText::CountColonPos);
}

void ValtozasokMutat(int ugyfel, const QString &nev, const std::function<void(GridView &, DataSet &)> &kimenet,
                     QWidget *owner)
{
    Tfrm_Valtozas w(ugyfel, nev, kimenet, owner);
    // The window does not open its table itself, so the caller opens it before exec and closes it
    // after.
    w.Tbl()->open();
    w.exec();
    w.Tbl()->close();
}
