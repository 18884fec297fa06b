#pragma once
// The returns window: the active members of a year with their catch log of that
// year (issued, handed in, summarised, electronic) and its state; the commands
// that record a log issued or handed in, and the receipt, list, envelopes and
// labels of the year.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

#include <QDate>
#include <QMap>

class QComboBox;
class QSpinBox;

class Tfrm_FogLeadas : public ListWindow {
    Q_OBJECT
public:
    // ma is the day the window counts from (deadline, "Leadva ma", default year).
    explicit Tfrm_FogLeadas(const QDate &ma, QWidget *parent = nullptr);

    DataSet *Lista() const { return m_lista; }
    // Reads the year's rows (the counts from all of them), then the filter.
    void Betolt();
    int Ev() const;
    void setEv(int ev);
    // The rows of one state ("hiányzik" ...); empty for all of them.
    void setSzuro(const QString &allapot);
    // How many members of the year are in each state.
    const QMap<QString, int> &Szamok() const { return m_szamok; }

protected:
    void newRow() override;  // "Kiadás"
    void editRow() override; // "Szerkesztés"
    void search(const QString &text) override;
    void showEvent(QShowEvent *e) override;

private:
    void LeadvaMa();
    // The dialog over the member's row of the year (a new one when there is
    // none, or when kiadas), then the row shown again and the counts.
    void Szerkeszt(bool kiadas, bool gyors);
    void szamokKiir();

    QDate m_ma;
    DataSet *m_lista;
    DataSet *m_leadas; // the row being written
    QSpinBox *m_ev;
    QComboBox *m_szuro;
    QMap<QString, int> m_szamok;
};

// The log of one member and year: the whole row ("Kiadás", "Szerkesztés"), or
// for "Leadva ma" only the day handed in, the summarised box and the serial
// number, with OK focused so Enter accepts.
class Tfrm_FogLeadas_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_FogLeadas_Szerkeszt(DataSet *leadas, const QString &cim, bool gyors, QWidget *parent = nullptr);
};

// "Fogási naplók leadása": the window on today.
void FogLeadasMutat(QWidget *owner = nullptr);
