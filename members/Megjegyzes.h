#pragma once
// A member's dated notes: the list window, the note editor and the main
// window's quick new note.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

class BoundDateEdit;
class BoundMemo;
class QAction;

// The notes of one member, newest first, with the text of the selected one under them.
class Tfrm_Megjegyzes : public ListWindow {
    Q_OBJECT
public:
    Tfrm_Megjegyzes(int ugyfel, const QString &nev, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_megj; }

protected:
    void initNewRow() override;
    bool execEditDialog() override;

private:
    DataSet *m_megj;
    int m_ugyfel;
    QString m_nev;
};

// Edits the note row it is given in place, except the date: the picker's date
// goes into the row when the dialog closes, whatever the result.
class QToolBar;

class Tfrm_Megjegyzes_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_Megjegyzes_Szerkeszt(DataSet *megj, const QString &nev, QWidget *parent = nullptr);
    // Shows the dialog over the current note; true for OK.
    bool szerkeszt();

    // Replaces the memo's selection (or inserts at its caret) by
    // "-- yyyy.MM.dd hh:mm --" of now and selects what it inserted.
    void DatumBeszur();

protected:
    void firstShow() override;

private:
    DataSet *m_megj;
    QToolBar *m_eszkozok;
    BoundDateEdit *Date1;
    BoundMemo *DBMemo1;
};

// "Megj.": the notes window of the member ugyfel (a member without a key has
// no notes to show: nothing happens).
void MegjegyzesLista(const QVariant &ugyfel, const QString &nev, QWidget *owner = nullptr);
// "Új megjegyzés": a new note of the member ugyfel, dated today, through the
// editor alone; stored on OK.
void UjMegjegyzes(const QVariant &ugyfel, const QString &nev, QWidget *owner = nullptr);
