#pragma once
// The settings dialog: three values of the settings record (the file Vorn.ini
// gets them when the main window closes), the beallit row shared by every
// workstation of the data folder, and where this workstation's tables live
// (Vorn.ini's [Adatbazis], written on OK).
#include "platform/ui/EditDialog.h"

class DataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class BoundLineEdit;
class BoundSpinBox;
struct TBeall;
namespace Db {
struct ServerSettings;
}

class Tfrm_Beallit : public EditDialog {
    Q_OBJECT
public:
    // beallit is in insert or edit state; the other controls start from Beall().
    Tfrm_Beallit(DataSet *beallit, QWidget *parent = nullptr);

    // TeljesKep, AlapVaros and Utvonal as the controls hold them.
    void Atir(TBeall &b) const;

private:
    void Tallozas(); // BitBtn1
    void Rendben();  // Button1: refuses a login nobody could pass
    void Proba();    // btnProba: the connection test with the password typed
    // The server's fields serve only PostgreSQL.
    void motorValt();
    // The page "Adatbázis" into s; false after the message of a server's port
    // out of range, which keeps the focus.
    bool kiszolgalo(Db::ServerSettings &s);

    DataSet *m_beallit;

    QCheckBox *CheckBox1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QTabWidget *m_lapok;
    BoundLineEdit *m_hatarido; // the catch-log deadline, "hónap.nap"
    // The age bounds of the categories: child up to, junior up to, elderly from.
    BoundSpinBox *m_korok[3];

    QComboBox *cbMotor;
    QLineEdit *edKiszolgalo;
    QLineEdit *edPort;
    QLineEdit *edAdatbazis;
    QLineEdit *edFelhasznalo;
    QLineEdit *edJelszo; // for the test only, never stored
    QPushButton *btnProba;
    QLabel *lblProba;    // the test's result
};

// The "Beállítások" command: the dialog over the first beallit row (a first row
// is stored when the table is empty); OK writes [Adatbazis], posts the row and
// sets the settings record, anything else changes nothing. Either way it then
// warns that the settings take effect at the next start.
void BeallitasokSzerkeszt(QWidget *owner = nullptr);
