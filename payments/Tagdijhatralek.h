#pragma once
// The arrears of the membership fee: the active members who have not paid a
// year, with their last fee payment and the reminders sent for that year; from
// here the payments, the list, the reminder letters, envelopes and labels.
#include "platform/ui/ListWindow.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

class QAction;
class QSpinBox;
class WorkAfterPaint;

// The members who owe the year :ev (parameters :ev, :evkezdet, :evvege), in
// Hungarian name order; with reszletek also their last fee payment and the
// year's reminders (utolso_befizetes, felszolitva, utoljara).
QString TagdijhatralekSql(bool reszletek = true);

class Tfrm_Tagdijhatralek : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_Tagdijhatralek(QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_lista; }
    QSpinBox *evValaszto() const { return m_ev; }
    int ev() const;
    // The list of the chosen year: its first screen is read at once, the rest
    // in steps while the window is shown; the status gives the count (and the
    // sum) once every row is read.
    void Megnyit();
    // The marked members, or every member of the list (read whole first) when
    // none is marked.
    QList<int> Kivalasztott();
    // Marks or unmarks the current row.
    void Jelol();

protected:
    // Double-click, Enter, F4: the member's payments window; a year now paid
    // takes the row off the list.
    void editRow() override;

private:
    void Allapot();
    void reszletekUjra();  // the reminders recorded show
    void Nyomtat();
    void Rogzit();

    DataSet *m_lista;
    QSpinBox *m_ev;
    WorkAfterPaint *m_olvaso;  // the rest of the list, once the first screen is painted
    QSet<int> m_jelolt;
    // The last fee payment and the year's reminders of the members shown,
    // read when a row is first shown, so a long list opens at once.
    QHash<int, QVariantList> m_reszletek;
    qint64 m_osszeg = -1;  // the fee of the settings; -1 when none
};

// "Tagdíjhátralék": the window over the current year, modal.
void TagdijhatralekMutat(QWidget *owner = nullptr);
