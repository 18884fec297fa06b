#pragma once
// The address label of one member on a DYMO label printer. Where the label
// maker's command-line tool `printlabel` is on the search path, the label
// design (.lwl) is filled and printed by it through a one-line batch file in the
// data root; elsewhere (Linux, where DYMO printers are CUPS printers) the same
// address is printed directly on the chosen printer on an 89 x 36 mm label.
#include "platform/ui/EditDialog.h"

#include <QByteArray>

class DataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ReportDefinition;

// The member's address as the label shows it.
struct DymoCim {
    QString nev, irsz, varos, cim;
};

// The batch file's line (without its line end), byte for byte: the member
// values in the DOS code page, the printer and the label file as they are, each
// made fit for its quotes (ParancsIdezett).
QByteArray DymoParancs(const QString &printer, const QString &labelFile, const DymoCim &cim);

// The label printed when the tool is missing: one page of 89 x 36 mm, landscape,
// name, town, street and postal code placed as the dialog's preview shows them.
ReportDefinition DymoCimke(const DymoCim &cim);

class Tfrm_DymoUgyf : public EditDialog {
    Q_OBJECT
public:
    Tfrm_DymoUgyf(const DymoCim &cim, QWidget *parent = nullptr);

    QComboBox *printerBox() const { return ComboBox1; }
    QLineEdit *fileBox() const { return Edit2; }

    void done(int result) override;

protected:
    void firstShow() override;

private:
    void nyomtat();

    DymoCim m_cim;
    QComboBox *ComboBox1;
    QLineEdit *Edit2;
};

// "Dymo címke": the dialog for the member ugyfel, modal. The [Dymo] settings
// take the printer and the label file when it closes, also on cancel.
void DymoNyomtat(int ugyfel, QWidget *owner = nullptr);
