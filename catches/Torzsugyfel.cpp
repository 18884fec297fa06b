/*
 * The member picker. It lists the ugyfel table by m_sorrendMezo, which is shared by the title
 * strip, the table's order and search, so search always walks the order the user sees. A click on
 * a column title runs Rendez: it reopens the table ordered by that column's field and returns to
 * the member that was current. TagValaszt opens the window as a chooser on the Ugyfel key.
 */
#include "catches/Torzsugyfel.h"

#include "foundation/Beall.h"
#include "platform/db/DataSet.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

Tfrm_Torzsugyfel::Tfrm_Torzsugyfel(QWidget *parent) : ListWindow(parent), m_ugyfel(new DataSet(this))
{
    setObjectName("frm_Torzsugyfel");
    setWindowTitle(QStringLiteral("Tag választás"));
    resize(478, 456);
    setWindowName("frm_Torzsugyfel");
    setTitleStrip(QStringLiteral("Tag választás  "), m_sorrendMezo);
    searchBox()->setFixedWidth(145);
    m_ugyfel->setTable("ugyfel", m_sorrendMezo);
    setDataSet(m_ugyfel, {{"Ugyfel_nev", QStringLiteral("tag neve")},
                          {"Horgigszam", QStringLiteral("horg.ig.szám")},
                          {"Sorszam", QStringLiteral("sorszám"), 0, Qt::AlignRight | Qt::AlignVCenter}});
    setSortColumn(0);
    setColumnShares({0.5, 0.3, 0.2}, 44, true);
    setStatusText(StatusText::CountColonPos);
    setAcceptMode(true);
    aElfogad()->setText(QStringLiteral("Kiválaszt"));
    aElfogad()->setToolTip(QStringLiteral("Kiválaszt"));

    // The picker edits nothing, and the search box is reached by its shortcut only.
    for (QAction *a : {aUj(), aSzerkeszt(), aTorol()})
        a->setVisible(false);
    // The separators are hidden as well, since the commands between them are gone.
    for (QAction *a : toolBar()->actions())
        if (a->isSeparator())
            a->setVisible(false);
    contextMenu()->removeAction(aKeres());

    grid()->horizontalHeader()->setSectionsClickable(true);
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_Torzsugyfel::Rendez);
}

void Tfrm_Torzsugyfel::Rendez(int column)
{
    const auto &columns = model()->columns();
    // An out-of-range index, such as -1 from the header, changes nothing.
    if (column < 0 || column >= int(columns.size()))
        return;
    // The key is read before reopening, because reopening moves the cursor. An empty list gives an
    // invalid key, and then no locate is done.
    const QVariant key = m_ugyfel->isEmpty() ? QVariant() : m_ugyfel->value("Ugyfel");
    m_sorrendMezo = columns[size_t(column)].field;
    m_ugyfel->setTable("ugyfel", m_sorrendMezo);
    m_ugyfel->open();
    if (key.isValid())
        m_ugyfel->locate("Ugyfel", key);
    setSortColumn(column);
    // The sorted column is marked in the colour from the SorrendSzin setting, converted from BGR.
    model()->setSortColumn(column, colorFromBgr(Beall().SorrendSzin));
}

void Tfrm_Torzsugyfel::search(const QString &text)
{
    if (m_ugyfel->isOpen())
        searchInOrder(*m_ugyfel, m_sorrendMezo, text);
}

void Tfrm_Torzsugyfel::showEvent(QShowEvent *e)
{
    ListWindow::showEvent(e);
    // The base handler runs first; then every showing puts the focus in the search box.
    searchBox()->setFocus();
}

int TagValaszt(int ugyfel, QWidget *owner)
{
    Tfrm_Torzsugyfel w(owner);
    return w.choose("Ugyfel", ugyfel);
}
