// The DYMO address label: the label tool's command line byte for byte, the
// [Dymo] settings kept however the dialog ends, its two refusals, and the label
// printed directly where the tool is missing.
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "output/DymoUgyf.h"
#include "platform/db/Database.h"
#include "platform/io/Documents.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

#ifdef Q_OS_WIN
const QByteArray LineEnd = "\r\n";
#else
const QByteArray LineEnd = "\n";
#endif

void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(DymoCim)

class TestDymo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    QTemporaryDir m_bin; // holds a stand-in `printlabel` when a test needs the tool
    QByteArray m_path;

private slots:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        MessageBoxHook::arm();
        DocumentHook::arm();
        Db::exec("INSERT INTO ugyfel (Ugyfel, Ugyfel_nev, Aktiv, Tipus, Cim_irsz, Cim_varos, Cim_cim) VALUES "
                 "(1, 'Kovács Áron', 'I', 1, '6722', 'Szeged', 'Tisza Lajos körút 2.'),"
                 "(2, 'Pál Ödön', 'I', 1, '1011', NULL, 'Fő utca 1.')");
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        DocumentHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    void commandLine_data()
    {
        QTest::addColumn<DymoCim>("cim");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("accents in the DOS code page: á 160, ő 139")
            << DymoCim{"Őz Ábel", "6722", "Szeged", "Tó u. 1."}
            << QByteArray("printlabel /printer \"LabelWriter 450\" /tray 0 /copies 1 "
                          "/objdata \"ugyfel_nev=\x8az \xb5\x62\x65l\" /objdata \"kapcsolat=\" "
                          "/objdata \"cim_irsz=6722\" /objdata \"cim_varos=Szeged\" "
                          "/objdata \"cim_cim=T\xa2 u. 1.\" \"/cimkek/ugyf.lwl\"");
        QTest::newRow("a null town: the item stays, empty; á 160, ő 139 in small letters")
            << DymoCim{"Pál Szőke", "1011", QString(), "Fő utca 1."}
            << QByteArray("printlabel /printer \"LabelWriter 450\" /tray 0 /copies 1 "
                          "/objdata \"ugyfel_nev=P\xa0l Sz\x8bke\" /objdata \"kapcsolat=\" "
                          "/objdata \"cim_irsz=1011\" /objdata \"cim_varos=\" "
                          "/objdata \"cim_cim=F\x8b utca 1.\" \"/cimkek/ugyf.lwl\"");
#ifdef Q_OS_WIN
        // cmd.exe: a doubled quote stays inside the argument, a doubled percent is no variable.
        QTest::newRow("quotes and the shell's own characters stay inside their argument")
            << DymoCim{"Kiss \"Csuka\" Bt.", "6722", "100% Szeged", "Tó u. 1."}
            << QByteArray("printlabel /printer \"LabelWriter 450\" /tray 0 /copies 1 "
                          "/objdata \"ugyfel_nev=Kiss \"\"Csuka\"\" Bt.\" /objdata \"kapcsolat=\" "
                          "/objdata \"cim_irsz=6722\" /objdata \"cim_varos=100%% Szeged\" "
                          "/objdata \"cim_cim=T\xa2 u. 1.\" \"/cimkek/ugyf.lwl\"");
#else
        // The POSIX shell: within double quotes a backslash keeps ", $, ` and \ literal.
        QTest::newRow("quotes and the shell's own characters stay inside their argument")
            << DymoCim{"Kiss \"Csuka\" $HOME", "6722", "`id` Szeged", "Tó u. 1\\2"}
            << QByteArray("printlabel /printer \"LabelWriter 450\" /tray 0 /copies 1 "
                          "/objdata \"ugyfel_nev=Kiss \\\"Csuka\\\" \\$HOME\" /objdata \"kapcsolat=\" "
                          "/objdata \"cim_irsz=6722\" /objdata \"cim_varos=\\`id\\` Szeged\" "
                          "/objdata \"cim_cim=T\xa2 u. 1\\\\2\" \"/cimkek/ugyf.lwl\"");
#endif
    }
    void commandLine()
    {
        QFETCH(DymoCim, cim);
        QFETCH(QByteArray, line);
        QCOMPARE(DymoParancs("LabelWriter 450", "/cimkek/ugyf.lwl", cim), line);
    }

    // With the tool on the search path: the line goes into DymoUgyf.bat in the
    // data root, ended as the system's shell expects, and the batch file is started.
    void toolPrintsThroughTheBatchFile()
    {
        toolOnPath();
        const QString lwl = m_folder->root() + "/ugyfcimke.lwl";
        writeFile(lwl, "<label/>");
        driveModal([] { DymoNyomtat(2); }, [&](QDialog *d) {
            auto *w = static_cast<Tfrm_DymoUgyf *>(d);
            QCOMPARE(w->fileBox()->text(), lwl); // the default: the data root's label file
            w->printerBox()->setEditText("LabelWriter 450");
            w->findChild<QPushButton *>("Button1")->click();
        });
        const QString bat = folders().dataRoot + "/DymoUgyf.bat";
        QCOMPARE(fileBytes(bat),
                 DymoParancs("LabelWriter 450", lwl, {"Pál Ödön", "1011", QString(), "Fő utca 1."}) + LineEnd);
        QCOMPARE(DocumentHook::started(), QStringList{bat});
        QVERIFY(MessageBoxHook::shown().isEmpty());
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.value("Dymo", "Printer"), QString("LabelWriter 450"));
        QCOMPARE(ini.value("Dymo", "UgyfFile"), lwl);
    }

#ifndef Q_OS_WIN
    // The batch file run by the real shell: the tool gets every item as one
    // argument, quotes, $ and ` in the member's data and a space in the label
    // file's path included, and the path without a carriage return.
    void theShellPassesEachItemWhole()
    {
        toolOnPath("printf '%s\\n' \"$@\" > argumentumok.tmp && mv argumentumok.tmp argumentumok.txt\n");
        DocumentHook::clear(); // the batch file really runs
        Db::exec("UPDATE ugyfel SET Ugyfel_nev = 'Kiss \"Csuka\" $HOME', Cim_varos = '`id` Szeged', "
                 "Cim_cim = 'Tisza u. 1\\2' WHERE Ugyfel = 1");
        QVERIFY(QDir().mkpath(m_folder->root() + "/címke tervek"));
        const QString lwl = m_folder->root() + "/címke tervek/ugyf.lwl";
        writeFile(lwl, "<label/>");
        driveModal([] { DymoNyomtat(1); }, [&](QDialog *d) {
            auto *w = static_cast<Tfrm_DymoUgyf *>(d);
            w->printerBox()->setEditText("LabelWriter 450");
            w->fileBox()->setText(lwl);
            w->findChild<QPushButton *>("Button1")->click();
        });
        const QString args = folders().dataRoot + "/argumentumok.txt";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 10000);
        const QList<QByteArray> expected{"/printer", "LabelWriter 450", "/tray", "0", "/copies", "1",
                                         "/objdata", "ugyfel_nev=Kiss \"Csuka\" $HOME",
                                         "/objdata", "kapcsolat=",
                                         "/objdata", "cim_irsz=6722",
                                         "/objdata", "cim_varos=`id` Szeged",
                                         "/objdata", "cim_cim=Tisza u. 1\\2",
                                         QFile::encodeName(lwl)};
        QCOMPARE(fileBytes(args).split('\n'), expected + QList<QByteArray>{""});
    }
#endif

    void cancelStillStoresTheChoices()
    {
        const QString lwl = m_folder->root() + "/sajat.lwl";
        writeFile(lwl, "<label/>");
        driveModal([] { DymoNyomtat(1); }, [&](QDialog *d) {
            auto *w = static_cast<Tfrm_DymoUgyf *>(d);
            w->printerBox()->setEditText("Irodai DYMO");
            w->fileBox()->setText(lwl);
            w->findChild<QPushButton *>("Button2")->click();
        });
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.value("Dymo", "Printer"), QString("Irodai DYMO"));
        QCOMPARE(ini.value("Dymo", "UgyfFile"), lwl);
        QVERIFY(!QFile::exists(folders().dataRoot + "/DymoUgyf.bat"));

        // The label file deleted since: an empty box next time, the printer kept.
        QVERIFY(QFile::remove(lwl));
        driveModal([] { DymoNyomtat(1); }, [](QDialog *d) {
            auto *w = static_cast<Tfrm_DymoUgyf *>(d);
            QCOMPARE(w->printerBox()->currentText(), QString("Irodai DYMO"));
            QCOMPARE(w->fileBox()->text(), QString());
            d->reject();
        });
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no printer") << QString() << true << "Válassz nyomtatót!" << "ComboBox1";
        QTest::newRow("label file missing") << "LabelWriter 450" << false << "Válassz címke file-t!" << "Edit2";
    }
    void refusals()
    {
        QFETCH(QString, printer);
        QFETCH(bool, fileExists);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        toolOnPath();
        const QString lwl = m_folder->root() + "/ugyfcimke.lwl";
        if (fileExists)
            writeFile(lwl, "<label/>");
        Tfrm_DymoUgyf w({"Kovács Áron", "6722", "Szeged", "Tisza Lajos körút 2."});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.printerBox()->setEditText(printer);
        w.fileBox()->setText(lwl);
        w.findChild<QPushButton *>("Button1")->click();
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, message);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.findChild<QWidget *>(focus));
        QVERIFY(!QFile::exists(folders().dataRoot + "/DymoUgyf.bat"));
        QVERIFY(DocumentHook::started().isEmpty());
    }

    // Without the tool the label is printed on the chosen printer by the
    // program itself, and the dialog says so; no label file is needed.
    void withoutTheToolTheLabelIsPrintedDirectly()
    {
        qputenv("PATH", QByteArray("/nonexistent"));
        CapturedReports printed;
        driveModal([] { DymoNyomtat(1); }, [](QDialog *d) {
            auto *w = static_cast<Tfrm_DymoUgyf *>(d);
            w->printerBox()->setEditText("LabelWriter 450");
            w->fileBox()->clear();
            w->findChild<QPushButton *>("Button1")->click();
        });
        const ReportDocument &doc = printed.only();
        QCOMPARE(printed.modes[0], ReportOutputMode::Print);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, QSizeF(89, 36));
        QCOMPARE(doc.pages[0].textList(),
                 QStringList({"Kovács Áron", "Szeged", "Tisza Lajos körút 2.", "6722"}));
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QVERIFY(MessageBoxHook::shown()[0].text.contains("közvetlenül"));
        QVERIFY(MessageBoxHook::shown()[0].text.contains("LabelWriter 450"));
        QVERIFY(!QFile::exists(folders().dataRoot + "/DymoUgyf.bat"));
    }

    // Each text stands inside the label and is wide and high enough for its
    // box, a long name shrunk rather than cut.
    void labelTextsFitTheLabel_data()
    {
        QTest::addColumn<DymoCim>("cim");
        QTest::newRow("usual") << DymoCim{"Kovács Áron", "6722", "Szeged", "Tisza Lajos körút 2."};
        QTest::newRow("longest fields")
            << DymoCim{QString(50, 'W'), "99999", QString(25, 'M'), QString(50, 'W')};
    }
    void labelTextsFitTheLabel()
    {
        QFETCH(DymoCim, cim);
        const ReportDocument doc = layoutReport(DymoCimke(cim));
        QCOMPARE(doc.pageCount(), 1);
        const QRectF label(QPointF(0, 0), doc.pageSize);
        QCOMPARE(doc.pages[0].texts().size(), size_t(4));
        for (const ReportText &t : doc.pages[0].texts()) {
            QVERIFY2(label.contains(t.rect), qPrintable(t.text));
            QVERIFY2(textWidthMm(t.text, t.font()) <= t.rect.width(), qPrintable(t.text));
            QVERIFY2(textHeightMm(t.text, t.font(), t.rect.width(), false) <= t.rect.height(), qPrintable(t.text));
        }
        // Top to bottom as in the preview: name, town, street, postal code.
        for (size_t i = 1; i < 4; ++i)
            QVERIFY(doc.pages[0].texts()[i].rect.top() >= doc.pages[0].texts()[i - 1].rect.bottom());
    }

private:
    // A stand-in `printlabel` on the search path, running body.
    void toolOnPath(const QByteArray &body = "exit 0\n")
    {
        const QString tool = m_bin.path() + "/printlabel";
        writeFile(tool, "#!/bin/sh\n" + body);
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
    }
};

QTEST_MAIN(TestDymo)
#include "tst_dymo.moc"
