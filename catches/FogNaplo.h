#pragma once
// A member's catch log: the entries of the year with the weights per kind of
// water, and the dialog that edits one entry.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

#include <QKeySequence>

class BoundDateEdit;
class QAction;
class QLabel;

// The strip above the grid of the catch windows: text in bold Arial 15 pixels high.
QLabel *FogasSav(const QString &text, int height, Qt::Alignment alignment, QWidget *parent);
// A command of the catch windows, with its picture, hint and shortcut.
QAction *FogasParancs(QWidget *owner, const char *name, const QString &caption, const QString &hint,
                      const QKeySequence &key, QStyle::StandardPixmap icon);

// The entries of one member in order of entry; the list posts the edited row.
class Tfrm_FogNaplo : public ListWindow {
    Q_OBJECT
public:
    // nev is the member's name, shown above the grid and under the printed title.
    Tfrm_FogNaplo(int ugyfel, const QString &nev, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_fognaplo; }

protected:
    void initNewRow() override;
    void editRow() override;
    bool execEditDialog() override;

private:
    DataSet *m_fognaplo;
    DataSet *m_halfaj; // the species of the dialog's drop-down list
    int m_ugyfel;
    QString m_nev;
};

// Edits the log's current row in place, except the date: the picker's date
// goes into the row when the dialog closes, whatever the result. Esc does not
// close it: only "Mégsem" and the close box cancel.
class Tfrm_FogNaplo_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_FogNaplo_Szerkeszt(DataSet *fognaplo, DataSet *halfaj, QWidget *parent = nullptr);
    // Shows the dialog over the current entry; true for OK. An entry without a
    // date opens on today.
    bool szerkeszt();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    DataSet *m_fognaplo;
    BoundDateEdit *DateTimePicker1;
};

// "Fog.napló": the catch log of the member ugyfel (a null key counts as 0).
void FogNaploMutat(const QVariant &ugyfel, const QString &nev, QWidget *owner = nullptr);
