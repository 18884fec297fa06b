#pragma once
// The change history of one member: the member's own rows and those of his
// payments, catch-log entries, daily catches, notes and documents, newest first.
#include "platform/ui/ListWindow.h"

#include <functional>

class GridView;

// The history rows of the member :ugyfel, with the columns of the window
// (idopont, felhasznalo, gep, tabla, kulcs, mezo, regi, uj, muvelet), newest first.
QString TagValtozasaiSql();

class Tfrm_Valtozas : public ListWindow {
    Q_OBJECT
public:
    // kimenet prints or exports the grid through the output chooser.
    Tfrm_Valtozas(int ugyfel, const QString &nev, const std::function<void(GridView &, DataSet &)> &kimenet,
                  QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_valtozas; }

private:
    DataSet *m_valtozas;
};

// The "Változások" command: the window over owner, modally.
void ValtozasokMutat(int ugyfel, const QString &nev, const std::function<void(GridView &, DataSet &)> &kimenet,
                     QWidget *owner = nullptr);
