#pragma once
// A member's attached documents: files anywhere on disk, recorded by path.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

class BoundLineEdit;

class Tfrm_Megj : public ListWindow {
    Q_OBJECT
public:
    Tfrm_Megj(int ugyfel, const QString &nev, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_megj; }

    // Opens the current row's document with its associated program.
    void Megnyit();

protected:
    void initNewRow() override;
    bool execEditDialog() override;
    void deleteRow() override;

private:
    DataSet *m_megj;
    int m_ugyfel;
    QString m_nev;
};

// Edits the documents window's current row in place.
class Tfrm_Megj_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_Megj_Szerkeszt(DataSet *megj, const QString &nev, QWidget *parent = nullptr);

    // The open-file dialog; a chosen file becomes the path, and its name the
    // short name while that is still empty.
    void Tallozas();

private:
    DataSet *m_megj;
};

// "Csatolt...": the documents window of the member ugyfel (a null key reads as 0).
void CsatoltMutat(const QVariant &ugyfel, const QString &nev, QWidget *owner = nullptr);
