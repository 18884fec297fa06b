/*
 * Prints one member's address on a DYMO label in one of two ways. When the printlabel tool is on
 * the search path, it writes a command line for that tool into a batch file and starts it. When
 * the tool is missing, it lays out an 89 x 36 mm report and prints it directly. DymoNyomtat reads
 * the address from the ugyfel table and runs Tfrm_DymoUgyf modally; the dialog previews the
 * address, loads the printer and label file from the [Dymo] settings, and nyomtat picks the route
 * on OK. Both accept and reject pass through done, which writes the two choices back and saves the
 * window size.
 */
#include "output/DymoUgyf.h"

#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/io/Documents.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace {

// The settings section shared by the constructor, which reads Printer and UgyfFile, and done,
// which writes them.
const QString Szakasz = QStringLiteral("Dymo");

QString batchFile()
{
    // Rewritten on each print through printlabel, so only the latest command line is kept in it.
    return folders().dataRoot + QStringLiteral("/DymoUgyf.bat");
}

// The settings' label file, empty when it names no existing file.
QString cimkeFile(const IniFile &ini)
{
    // With no UgyfFile key the default is ugyfcimke.lwl in the data root; the existence check
    // below applies to the default too, so a missing default also gives an empty field.
    const QString file =
        ini.value(Szakasz, QStringLiteral("UgyfFile"), folders().dataRoot + QStringLiteral("/ugyfcimke.lwl"));
    return QFileInfo(file).isFile() ? file : QString();
}

QLabel *adat(QWidget *parent, const char *name, const QString &text, const QPoint &pos, int points, bool bold)
{
    // Parented to the dialog, which owns it; the font is set before adjustSize so the label is
    // sized to its text at the final font and nothing is clipped.
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    l->setFont(f);
    l->move(pos);
    l->adjustSize();
    return l;
}

// A white address label on its backing strip: the dialog's picture.
QPixmap cimkeKep()
{
    // 134 x 44 matches the geometry of the Image1 label the constructor shows it in.
    QPixmap kep(134, 44);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(0.5, 6.5, 133, 31), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10.5, 2.5, 113, 39), 6, 6);
    p.setPen(QPen(QColor(60, 60, 140), 2));
    // Three strokes at y 12, 21 and 30, each starting at x 20 and 70, 56 and 44 pixels long, drawn
    // as shrinking address lines.
    for (const auto &[y, w] : {std::pair{12, 70}, std::pair{21, 56}, std::pair{30, 44}})
        p.drawLine(20, y, 20 + w, y);
    return kep;
}

} // namespace

QByteArray DymoParancs(const QString &printer, const QString &labelFile, const DymoCim &cim)
{
    // Each item becomes /objdata "name=value" followed by a space; member values go to the DOS
    // code page before quoting, while the printer and the label file below use the local 8-bit
    // encoding.
    const auto elem = [](const char *nev, const QString &ertek) {
        return QByteArray("/objdata \"") + nev + '=' + ParancsIdezett(DosKodlap(ertek)) + "\" ";
    };
    // The contact person has no field of its own: the item goes empty so the
    // label design's object is filled and the line keeps its shape.
    return "printlabel /printer \"" + ParancsIdezett(printer.toLocal8Bit()) + "\" /tray 0 /copies 1 " +
           elem("ugyfel_nev", cim.nev) + elem("kapcsolat", QString()) + elem("cim_irsz", cim.irsz) +
           elem("cim_varos", cim.varos) + elem("cim_cim", cim.cim) + '"' +
           ParancsIdezett(labelFile.toLocal8Bit()) + '"';
}

ReportDefinition DymoCimke(const DymoCim &cim)
{
    ReportDefinition def;
    // 36 x 89 mm with landscape set gives the 89 mm wide, 36 mm high label; with zero margins the
    // item rectangles below are in label millimetres.
    def.paperSize = QSizeF(36, 89);
    def.landscape = true;
    def.margins = QMarginsF(0, 0, 0, 0);
    def.fontFamily = QStringLiteral("Arial");
    def.title = QStringLiteral("Dymo címke");
    // Without a data set the detail prints once: the one label.
    ReportBand &lap = def.addBand(ReportBand::Kind::Detail, 36);
    // A text too long for the label's width is printed smaller, never cut.
    const auto sor = [&](double top, double height, const QString &text, double points, bool bold) {
        ReportFont font = reportFont(points, bold, false, QStringLiteral("Arial"));
        QFont mert(QStringLiteral("Arial"));
        mert.setBold(bold);
        // Measured with a QFont of the same family and weight: starting at the given size, 0.5
        // points come off while the text is wider than the 81 mm item, stopping at 4 points even
        // if still too wide. Example: a name 90 mm wide at 12 pt is tried at 11.5, 11 and so on
        // until it fits.
        for (mert.setPointSizeF(points); points > 4 && textWidthMm(text, mert) > 81; mert.setPointSizeF(points))
            points -= 0.5;
        font.size = points;
        // Every item starts 4 mm from the left and is 81 mm wide, leaving 4 mm free on the right
        // of the 89 mm label.
        lap.add(ReportItem::label(QRectF(4, top, 81, height), text, font));
    };
    // The dialog's preview, pixels to millimetres: name, town, street, then the
    // postal code large at the bottom.
    sor(2.5, 6.5, cim.nev, 12, true);
    sor(10, 5.5, cim.varos, 10, false);
    sor(15.5, 5.5, cim.cim, 10, false);
    // The postal code runs from 23 to 33 mm, inside the band's 36 mm height.
    sor(23, 10, cim.irsz, 20, true);
    return def;
}

// The widgets are placed at fixed positions first; the printer and the file are filled from the
// settings only after both editors exist. The preview labels take cim once and never change.
Tfrm_DymoUgyf::Tfrm_DymoUgyf(const DymoCim &cim, QWidget *parent)
    : EditDialog(QStringLiteral("frm_DymoUgyf"), parent), m_cim(cim)
{
    setWindowTitle(QStringLiteral("DYMO címzés etikett nyomtatás"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(624, 273);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto *kep = new QLabel(this);
    kep->setObjectName("Image1");
    kep->setGeometry(468, 9, 134, 44);
    kep->setPixmap(cimkeKep());

    ComboBox1 = addControl<QComboBox>("ComboBox1", {}, QRect(16, 28, 277, 21));
    ComboBox1->setEditable(true);
    // The list holds the installed printers. The box stays editable so that a name saved in the
    // settings is shown even when it is not installed.
    ComboBox1->addItems(QPrinterInfo::availablePrinterNames());
    addCaption("Label1", QStringLiteral("Nyomtató"), ComboBox1, QRect(16, 12, 100, 16));
    Edit2 = addControl<QLineEdit>("Edit2", {}, QRect(16, 72, 553, 21));
    addCaption("Label3", QStringLiteral("Cimke file"), Edit2, QRect(16, 56, 100, 16));
    auto *tallo = addButton("BitBtn1", {}, QRect(572, 68, 33, 33));
    tallo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    tallo->setToolTip(QStringLiteral("Cimke file megnyitás"));

    auto *keret = new QFrame(this);
    keret->setObjectName("Shape1");
    keret->setGeometry(16, 104, 413, 121);
    keret->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid black; border-radius: 12px; }"));
    // The preview's sizes and boldness match the sor calls in DymoCimke, so the printed label
    // follows this frame.
    adat(this, "DBText1", cim.nev, QPoint(32, 112), 12, true);
    adat(this, "DBText3", cim.varos, QPoint(32, 144), 10, false);
    adat(this, "DBText4", cim.cim, QPoint(32, 160), 10, false);
    adat(this, "DBText5", cim.irsz, QPoint(32, 188), 20, true);

    auto *ok = addButton("Button1", QStringLiteral("OK"), QRect(528, 168, 75, 25));
    auto *megsem = addButton("Button2", QStringLiteral("Mégsem"), QRect(528, 200, 75, 25));
    setTabOrder({ok, megsem, ComboBox1, Edit2, tallo});

    const IniFile ini(folders().settingsFile);
    ComboBox1->setEditText(ini.value(Szakasz, QStringLiteral("Printer")));
    // cimkeFile clears a path whose file is gone, so the printlabel route asks for a file instead
    // of passing on a missing one.
    Edit2->setText(cimkeFile(ini));

    // A cancelled file dialog returns an empty name, which leaves the current path as it was.
    connect(tallo, &QPushButton::clicked, this, guarded(this, [this] {
                const QString file = OpenFileName(this, QStringLiteral("Cimke file megnyitás"), Edit2->text(),
                                                  QStringLiteral("Cimke file-ok (*.lwl)|*.lwl"),
                                                  QStringLiteral(".lwl"));
                if (!file.isEmpty())
                    Edit2->setText(file);
            }));
    connect(ok, &QPushButton::clicked, this, guarded(this, &Tfrm_DymoUgyf::nyomtat));
    connect(megsem, &QPushButton::clicked, this, &QDialog::reject);
    enableDialogBehaviour(this);
}

void Tfrm_DymoUgyf::firstShow()
{
    // Runs at first display, after the constructor has filled the box, so the loaded printer name
    // is left unselected with the focus in the box.
    ComboBox1->lineEdit()->deselect();
    ComboBox1->setFocus();
}

void Tfrm_DymoUgyf::done(int result)
{
    // The choices are kept however the dialog ends.
    IniFile ini(folders().settingsFile);
    // Values are stored as typed, even when empty or naming a missing file; cimkeFile drops a
    // missing file on the next open.
    ini.setValue(Szakasz, QStringLiteral("Printer"), ComboBox1->currentText());
    ini.setValue(Szakasz, QStringLiteral("UgyfFile"), Edit2->text());
    ini.save();
    AblakMeretMent(objectName(), geometry().x(), geometry().y(), width(), height());
    // The settings are written before QDialog::done, so a close through reject or Esc saves them
    // as well.
    QDialog::done(result);
}

void Tfrm_DymoUgyf::nyomtat()
{
    const QString printer = ComboBox1->currentText();
    // An empty printer stops before any printing and leaves the dialog open with focus on the box.
    if (printer.isEmpty()) {
        HibaUzenet(QStringLiteral("Válassz nyomtatót!"), this);
        ComboBox1->setFocus();
        return;
    }
    // Only the executable search path is checked, and that alone decides between the batch route
    // and direct printing.
    const bool eszkoz = !QStandardPaths::findExecutable(QStringLiteral("printlabel")).isEmpty();
    if (!eszkoz) {
        // No label tool on this system: the printer gets the label from us,
        // and the label design is not needed.
        printDocument(layoutReport(DymoCimke(m_cim)), printer);
        InfoUzenet(QStringLiteral("A címke közvetlenül a(z) \"%1\" nyomtatóra ment "
                                  "(a printlabel program nem található ezen a gépen).")
                       .arg(printer),
                   this);
        accept();
        return;
    }
    const QString file = Edit2->text();
    // Checked again at print time because the field can be edited after the settings were loaded.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        HibaUzenet(QStringLiteral("Válassz címke file-t!"), this);
        Edit2->setFocus();
        return;
    }
    // The batch file is written before it is started with the data root; accept then closes the
    // dialog through done, which stores the choices.
    ParancsFajlIr(batchFile(), DymoParancs(printer, file, m_cim));
    ParancsFajlIndit(batchFile(), folders().dataRoot);
    accept();
}

void DymoNyomtat(int ugyfel, QWidget *owner)
{
    DataSet tag;
    tag.setQuery(QStringLiteral("SELECT\n ugyfel_nev,\n cim_irsz,\n cim_varos,\n cim_cim\nFROM ugyfel\n"
                                "WHERE ugyfel=:pugyfel;"));
    tag.setParam(QStringLiteral("pugyfel"), ugyfel);
    tag.open();
    DymoCim cim;
    // With no member found, the address stays empty and the dialog still opens with a blank
    // preview.
    if (!tag.isEmpty()) {
        cim.nev = tag.value(QStringLiteral("Ugyfel_nev")).toString();
        cim.irsz = tag.value(QStringLiteral("Cim_irsz")).toString();
        cim.varos = tag.value(QStringLiteral("Cim_varos")).toString();
        cim.cim = tag.value(QStringLiteral("Cim_cim")).toString();
    }
    // Closed before the modal dialog runs, since the address has already been copied into cim.
    tag.close();
    Tfrm_DymoUgyf w(cim, owner);
    w.exec();
}
