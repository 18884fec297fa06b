#pragma once
// The daily catches of all members over a period, by default today only, and
// the window that edits one catch.
#include "platform/ui/EditDialog.h"
#include "platform/ui/ListWindow.h"

#include <QDate>

class QLabel;

// The catches dated from also to felso, in order of entry; the list posts the
// edited row.
class Tfrm_NapiFogas : public ListWindow {
    Q_OBJECT
public:
    // The period starts as ma ... ma.
    explicit Tfrm_NapiFogas(const QDate &ma, QWidget *parent = nullptr);
    DataSet *Tbl() const { return m_napifogas; }

    // The period strip's text, "yyyy.mm.dd - yyyy.mm.dd".
    QString idoszakSzoveg() const;
    // Shows the catches of the days also to felso, both included, at once.
    void IdoszakAlkalmaz(const QDate &also, const QDate &felso);
    // A new catch (true), starting with the member picker, or an edit of the
    // current one (false), through the edit window.
    void NapiFogasSzerkeszt(bool uj);

protected:
    void newRow() override;
    void editRow() override;
    void initNewRow() override;
    bool execEditDialog() override;

private:
    void Szur();

    DataSet *m_napifogas;
    QLabel *m_sav;
    QDate m_also;
    QDate m_felso;
    int m_ujTag = -1; // the member of the catch being recorded
};

// Edits the list's current row in place; saves nothing itself. The member is shown, not changed.
class Tfrm_NapiFogas_Szerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_NapiFogas_Szerkeszt(DataSet *napifogas, QWidget *parent = nullptr);
};

// "Napi fogások": the daily-catches window, modal, over today's catches.
void NapiFogasMutat(QWidget *owner = nullptr);
