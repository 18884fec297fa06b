#pragma once
// The users edit dialog: edits the list's current row in place and posts it
// itself once a new password is typed twice alike (or none, to keep the
// stored one). The password is stored only as its hash.
#include "platform/ui/EditDialog.h"

class DataSet;
class QCheckBox;
class QLineEdit;

class Tfrm_FelhasznaloSzerkeszt : public EditDialog {
    Q_OBJECT
public:
    Tfrm_FelhasznaloSzerkeszt(DataSet *felhasznalo, QWidget *parent = nullptr);

protected:
    void firstShow() override;

private:
    void Rendben();

    DataSet *m_felhasznalo;
    QLineEdit *DBEdit2; // the new password; empty keeps the stored one
    QLineEdit *Edit1;   // the new password typed again
    QList<QCheckBox *> m_jelolok;
};
