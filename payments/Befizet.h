#pragma once
// A member's payments: the list window, the payment dialog and the rule by
// which a payment type fills in the expiry.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

#include <QDate>
#include <QVariant>

class BoundLineEdit;
class QAction;
class QToolButton;

// The expiry a payment type gives a payment made on datum: 31 December of the
// year of ma (today) for an annual type, whatever datum is; otherwise datum
// plus ido days, and null when datum is null.
QVariant FizLejarat(const QVariant &datum, int ido, bool eves, const QDate &ma);

// The payments of one member, in order of entry. The window posts the row
// after its dialog's OK; a refused post shows the dialog again.
class Tfrm_Befizet : public ListWindow {
    Q_OBJECT
public:
    Tfrm_Befizet(int ugyfel, const QString &nev, const QString &horgigszam, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_fiz; }
    QAction *aNyomtat() const { return m_aNyomtat; }
    QAction *aNyomJogcim() const { return m_aNyomJogcim; }

protected:
    // The payment type is chosen first; its values fill the new row.
    void newRow() override;
    void editRow() override;
    void initNewRow() override;
    bool execEditDialog() override;

private:
    // The period dialog, then this member's payments by name or by type.
    void Nyomtat(bool jogcimenkent);

    DataSet *m_fiz;
    int m_ugyfel;
    QString m_nev;
    QAction *m_aNyomtat;
    QAction *m_aNyomJogcim;
    // The type chosen for the row being inserted, with its values.
    struct {
        int fiztip = -1;
        int ido = 0;
        int osszeg = 0;
        bool eves = false;
    } m_uj;
};

// Edits the payments window's current row in place; the window posts it.
class Tfrm_Befizet_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_Befizet_Szerkeszt(DataSet *fiz, const QString &nev, QWidget *parent = nullptr);

    // The type button: another type sets the type, the expiry and the amount.
    void TipusValt();

private:
    // Puts the dates and the amount still being typed into the row; false,
    // after the message, when one cannot be read.
    bool beirtakRogzitve();
    void Rendben();

    DataSet *m_fiz;
    BoundLineEdit *DBEdit1;
};

// "Tagdíj": the payments window of the member ugyfel (nev and horgigszam shown
// in its header), modal; returns when it is closed.
void BefizetMutat(int ugyfel, const QString &nev, const QString &horgigszam, QWidget *owner = nullptr);
