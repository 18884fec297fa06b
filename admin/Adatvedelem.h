#pragma once
// The club's data-protection duties: a member's data on request (one HTML
// page and a ZIP of CSV files), the anonymisation of a former member, and the
// list of former members whose data nothing requires any more.
#include "platform/ui/ListWindow.h"

#include <functional>

// The member's photo file for a member key.
using FotoUtvonal = std::function<QString(int ugyfel)>;

// The member's fields that anonymisation empties.
const QStringList &SzemelyesMezok();

// Why the member cannot be anonymised; empty when he can: only an inactive
// member who has left (Dat_kilep set) and is not anonymised yet.
QString AnonimizalasAkadaly(int ugyfel);

// In one transaction: the name becomes "Anonim <sorszam>", the personal
// fields are emptied, notes and document links deleted, the values of the
// history rows of those fields emptied, and one history row records the act.
// The photo file is deleted after that. Payments, catches, dates of joining
// and leaving, type and serial number stay. Throws VornError (nothing
// changed) when the member may not be anonymised.
void Anonimizal(int ugyfel, const QString &foto);

// Asks "Megerősítés" naming what will go, then anonymises; true when done.
bool AnonimizalKerdez(int ugyfel, const QString &foto, QWidget *owner);

// Everything stored about the member: html is one page (UTF-8, the photo
// embedded), zip holds one CSV file (UTF-8) per table. Throws VornError.
void AdatkikeresIr(int ugyfel, const QString &foto, const QString &html, const QString &zip);

// "Adatkikérés": proposes "<name> adatai.htm" in the documents folder, writes
// the page and "<name> adatai.zip" beside it.
void Adatkikeres(int ugyfel, const QString &foto, QWidget *owner);

// "Volt tagok adatai": inactive members who left more than the settings'
// years ago (megorzesev of beallit) and paid nothing in that time.
class Tfrm_VoltTagok : public ListWindow {
    Q_OBJECT
public:
    Tfrm_VoltTagok(const FotoUtvonal &foto, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_tagok; }
    bool valtozott() const { return m_valtozott; }  // a member was anonymised

    // The members of the list now.
    static QString Sql();
    static QDate Hatar(const QDate &today);  // the day before which they left

private:
    void anonimizal(bool kijeloltek);

    DataSet *m_tagok;
    FotoUtvonal m_foto;
    bool m_valtozott = false;
};

// Shows the list modally; true when a member was anonymised.
bool VoltTagokMutat(const FotoUtvonal &foto, QWidget *owner);
