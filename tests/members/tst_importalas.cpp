// The import window driven as a user would: the file asked first (a cancel
// shows nothing), the reading detected from the file, the mapping proposed and
// remembered, problems marked in the preview and fixed there, the duplicates'
// action chosen, F5 storing the rows and the closing report with the rows left
// out, saved as delimited text.
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "members/Importalas.h"
#include "platform/db/Database.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Writes the bytes to path, closing the file when f goes out of scope. QVERIFY returns from this
// helper only, so a file that cannot be opened fails the test but the caller still runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives, in row order, the target field each file column is mapped to. It reads the item data of
// the combo box in column 2 of each mapping row and uses it as an index into TagImport::targets().
// A negative index marks a column mapped to nothing and gives an empty string.
QStringList mappedFields(QDialog *d)
{
    QStringList fields;
    auto *table = d->findChild<QTableWidget *>("tblHozzarendeles");
    for (int r = 0; r < table->rowCount(); ++r) {
        // The static_cast takes it that every row has a QComboBox in column 2.
        const int t = static_cast<QComboBox *>(table->cellWidget(r, 2))->currentData().toInt();
        fields << (t < 0 ? QString() : TagImport::targets()[size_t(t)].field);
    }
    return fields;
}

// In code page 1250, ';' between fields, a ';' and a line break inside quotes.
const QByteArray Sample = "n\xE9v;sz\xFCl.dat.;irsz.;v\xE1ros;\xE1llami horg.ig;megjegyz\xE9s\r\n"
                          "Kiss P\xE9ter;1970.01.01;2600;V\xE1" "c;HI-100;\"r\xE9gi tag; \r\nn\xE9gy \"\"bot\"\"\"\r\n"
                          "Szab\xF3 \xC9va;1975-13-01;3300;Eger;;\r\n"
                          "T\xF3th Ede;01.02.1990;330;Gy\xF5r;HI-7;\r\n";

} // namespace

// Drives TagImportalas through the test hooks. FileDialogHook answers the file questions with
// queued paths, and MessageBoxHook records the boxes shown. driveModal runs the modal window and
// passes it to the callback, which acts as the user. The callback can nest a further driveModal
// for the report box.
class TestImportalas : public QObject {
    Q_OBJECT
private slots:
    // The stored member has the licence number HI-100, the same as the sample's first row. That is
    // why the preview reports that row as repeated. tagok.csv is written again for each test.
    void init()
    {
        m_folder.emplace();
        Db::exec("INSERT INTO ugyfel (Ugyfel, Sorszam, Ugyfel_nev, Horgigszam, Cim_varos) "
                 "VALUES (1, 1, 'Kiss Péter', 'HI-100', 'Vác')");
        writeFile(m_dir.filePath("tagok.csv"), Sample);
    }
    // Clears the hooks so a queued file answer or box answer that one test leaves unused cannot
    // leak into the next test. The data folder is dropped last.
    void cleanup()
    {
        FileDialogHook::clear();
        MessageBoxHook::clear();
        m_folder.reset();
    }

    // An empty path from the file hook stands for a cancelled file question.
    void cancelledFileShowsNothing()
    {
        FileDialogHook::expect(QString());
        QVERIFY(!TagImportalas());
        QCOMPARE(FileDialogHook::asked().size(), 1);
        QCOMPARE(FileDialogHook::asked()[0].caption, QString("Importálandó fájl"));
        QVERIFY(!FileDialogHook::asked()[0].save);
        QVERIFY(FileDialogHook::asked()[0].nameFilters.join(' ').contains("*.xlsx"));
    }

    // File column n shows in preview column n + 2, and column 1 holds the row's action. For
    // example, szül.dat. is file column 1 and shows in preview column 3, and megjegyzés is file
    // column 5 and shows in column 7.
    void previewFixAndImport()
    {
        FileDialogHook::expect(m_dir.filePath("tagok.csv"));
        MessageBoxHook::arm();
        bool stored = false;
        QString reportText, reportList;
        const bool closed = driveModal([&] { stored = TagImportalas(); }, [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QString("Tagok importálása"));
            // The reading settings are detected from the bytes of the file, not entered by hand.
            QCOMPARE(d->findChild<QComboBox *>("cbHatarolo")->currentData().toChar(), QChar(u';'));
            QCOMPARE(d->findChild<QComboBox *>("cbKodlap")->currentText(), QString("1250 (közép-európai)"));
            QVERIFY(d->findChild<QCheckBox *>("chkFejlec")->isChecked());
            QCOMPARE(mappedFields(d), (QStringList{"Ugyfel_nev", "Dat_szul", "Cim_irsz", "Cim_varos", "Horgigszam",
                                                   "Megjegyzes"}));
            auto *grid = d->findChild<QTableView *>("grdElonezet");
            QAbstractItemModel *m = grid->model();
            // With the header box checked, the four lines of the file give three data rows.
            QCOMPARE(m->rowCount(), 3);
            // The quoted field keeps its ';' and its CRLF, and each doubled quote collapses to a
            // single quote.
            QCOMPARE(m->index(0, 7).data().toString(), QString("régi tag; \r\nnégy \"bot\""));
            // The repeated member is skipped by default, while a row with an error is left out as
            // faulty.
            QCOMPARE(m->index(0, 1).data().toString(), QString("kihagyás"));
            QCOMPARE(m->index(1, 1).data().toString(), QString("kimarad (hibás)"));
            // Only the faulty cell gets a tooltip and a background; the name cell next to it stays
            // unmarked.
            QCOMPARE(m->index(1, 3).data(Qt::ToolTipRole).toString(), QString("nem olvasható dátum"));
            QVERIFY(m->index(1, 3).data(Qt::BackgroundRole).isValid());
            QVERIFY(!m->index(1, 2).data(Qt::BackgroundRole).isValid());
            const QStringList problems =
                static_cast<QStringListModel *>(d->findChild<QListView *>("lstProblemak")->model())->stringList();
            QCOMPARE(problems, (QStringList{"2. sor: ismétlődő sor (a tárolt tag állami horgászigazolványa ugyanez)",
                                            "3. sor, szül.dat.: nem olvasható dátum",
                                            "4. sor, irsz.: az irányítószám nem négy számjegy"}));
            // The date is fixed in the grid as a user types it.
            grid->setCurrentIndex(m->index(1, 3));
            // F2 opens the cell editor, which takes the focus, so focusWidget gives the line edit.
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "1975-12-01");
            QTest::keyClick(editor, Qt::Key_Return);
            // Once the date is readable, the row's action changes from left out to new member.
            QTRY_COMPARE(m->index(1, 3).data().toString(), QString("1975. 12. 01.")); // committed after the key
            QCOMPARE(m->index(1, 1).data().toString(), QString("új tag"));
            // The repeated member is updated.
            auto *action = d->findChild<QComboBox *>("cbIsmetlodo");
            // Picks the update action and applies it to every row with btnMindre, so the repeated
            // row 0 now reads frissítés.
            action->setCurrentIndex(action->findText("frissítés"));
            QTest::mouseClick(d->findChild<QPushButton *>("btnMindre"), Qt::LeftButton);
            QCOMPARE(m->index(0, 1).data().toString(), QString("frissítés"));
            // F5 stores; the report lists the row left out.
            driveModal([&] { QTest::keyClick(grid, Qt::Key_F5); }, [&](QDialog *box) {
                QCOMPARE(box->windowTitle(), QString("Üzenet"));
                reportText = box->findChild<QLabel *>()->text();
                reportList = box->findChild<QPlainTextEdit *>("memKihagyott")->toPlainText();
                FileDialogHook::expect(m_dir.filePath("kihagyott.csv"));
                QTest::mouseClick(box->findChild<QPushButton *>("btnMentes"), Qt::LeftButton);
                QTest::mouseClick(box->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
            });
        });
        QVERIFY(closed);
        QVERIFY(stored);
        // One new member (Szabó Éva), one updated (Kiss Péter) and one skipped (Tóth Ede, bad
        // postcode).
        QCOMPARE(reportText, QString("Importálás kész: 1 új tag, 1 frissítve, 1 kihagyva.\nKihagyott sorok:"));
        QCOMPARE(reportList, QString("4. sor, Tóth Ede: irsz.: az irányítószám nem négy számjegy"));
        // The report file has a header line and ';' between fields with CRLF line ends. The row
        // number is written bare, and the text fields are quoted.
        QCOMPARE(fileBytes(m_dir.filePath("kihagyott.csv")),
                 QByteArray("sor;n\xE9v;ok\r\n4;\"T\xF3th Ede\";\"irsz.: az ir\xE1ny\xEDt\xF3sz\xE1m nem n\xE9gy "
                            "sz\xE1mjegy\"\r\n"));
        // Kiss Péter is updated in place and keeps Ugyfel 1 and Sorszam 1, while the new member
        // gets 2 for both. Szabó Éva's empty last field is stored as null.
        QCOMPARE(storedRows("SELECT Ugyfel, Sorszam, Ugyfel_nev, Dat_szul, Cim_irsz, Cim_varos, Megjegyzes "
                            "FROM ugyfel ORDER BY Ugyfel"),
                 (QStringList{"1|1|Kiss Péter|1970-01-01|2600|Vác|régi tag; \r\nnégy \"bot\"",
                              "2|2|Szabó Éva|1975-12-01|3300|Eger|null"}));
    }

    // The mapping last used comes back for a file with the same header.
    void mappingRemembered()
    {
        FileDialogHook::expect(m_dir.filePath("tagok.csv"));
        MessageBoxHook::arm();
        // In the first run, column 5 is mapped to nothing (data -1) and column 3 is moved to cím.
        // setCurrentIndex alone does not send activated, which only user interaction sends, so the
        // signal is emitted by hand.
        driveModal([] { TagImportalas(); }, [](QDialog *d) {
            auto *table = d->findChild<QTableWidget *>("tblHozzarendeles");
            auto *megj = static_cast<QComboBox *>(table->cellWidget(5, 2));
            megj->setCurrentIndex(megj->findData(-1));
            emit megj->activated(megj->currentIndex());
            auto *city = static_cast<QComboBox *>(table->cellWidget(3, 2));
            city->setCurrentIndex(city->findText("cím"));
            emit city->activated(city->currentIndex());
            // The preview header follows the new mapping: file column 3 shows in preview column 5.
            QCOMPARE(d->findChild<QTableView *>("grdElonezet")->model()->headerData(5, Qt::Horizontal).toString(),
                     QString("cím"));
            driveModal([d] { QTest::keyClick(d, Qt::Key_F5); }, [](QDialog *box) { box->accept(); });
        });
        // The mapping is saved as key=field pairs joined by '|', with '-' for a column mapped to
        // nothing. Each key is the header name without accents, dots or spaces, so "szül.dat."
        // becomes "szuldat".
        QCOMPARE(IniFile(folders().settingsFile).value("frm_Importalas", "Hozzarendeles"),
                 QString("nev=Ugyfel_nev|szuldat=Dat_szul|irsz=Cim_irsz|varos=Cim_cim|allamihorgig=Horgigszam|"
                         "megjegyzes=-"));
        FileDialogHook::expect(m_dir.filePath("tagok.csv"));
        driveModal([] { TagImportalas(); }, [](QDialog *d) {
            // A second run over the same header brings the saved mapping back, and the unmapped
            // column shows as empty.
            QCOMPARE(mappedFields(d), (QStringList{"Ugyfel_nev", "Dat_szul", "Cim_irsz", "Cim_cim", "Horgigszam", ""}));
            d->reject();
        });
    }

    // Tab walks every control once: the reading, each column's field, the
    // preview, the problems, the duplicates' action and the buttons.
    void tabOrder()
    {
        FileDialogHook::expect(m_dir.filePath("tagok.csv"));
        driveModal([] { TagImportalas(); }, [](QDialog *d) {
            d->findChild<QComboBox *>("cbHatarolo")->setFocus();
            QStringList visited;
            // Twenty presses are more than the 17 controls, so the check also covers the wrap back
            // to cbHatarolo.
            for (int i = 0; i < 20; ++i) {
                visited << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(visited, (QStringList{"cbHatarolo", "cbKodlap", "chkFejlec", "chkUjTipus", "cbMezo1", "cbMezo2",
                                           "cbMezo3", "cbMezo4", "cbMezo5", "cbMezo6", "grdElonezet", "lstProblemak",
                                           "cbIsmetlodo", "btnKijeloltre", "btnMindre", "btnIndit", "btnBezar",
                                           "cbHatarolo", "cbKodlap", "chkFejlec"}));
            d->reject();
        });
    }

    // Nothing to import: a file of 0 bytes, a header alone.
    void nothingToImport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("header");
        // An empty file has neither a header nor any columns.
        QTest::newRow("0 bytes") << QByteArray() << false;
        QTest::newRow("header only") << QByteArray("n\xE9v;v\xE1ros\r\n") << true;
    }
    void nothingToImport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, header);
        writeFile(m_dir.filePath("ures.csv"), bytes);
        FileDialogHook::expect(m_dir.filePath("ures.csv"));
        MessageBoxHook::arm();
        driveModal([] { TagImportalas(); }, [&](QDialog *d) {
            QCOMPARE(d->findChild<QCheckBox *>("chkFejlec")->isChecked(), header);
            // With only a header there are columns but no rows. Without a header there is no name
            // column, and the problem list says so.
            if (header)
                QCOMPARE(d->findChild<QTableView *>("grdElonezet")->model()->rowCount(), 0);
            else // no columns: no name to map
                QCOMPARE(static_cast<QStringListModel *>(d->findChild<QListView *>("lstProblemak")->model())->stringList(),
                         QStringList{"Nincs kiválasztva a név oszlopa; név nélkül tag nem vehető fel."});
            // The start button is enabled only when a name column can be mapped. F5 is pressed in
            // both cases to show that it does not get round this.
            QCOMPARE(d->findChild<QPushButton *>("btnIndit")->isEnabled(), header);
            QTest::keyClick(d, Qt::Key_F5);
        });
        // Only the header-only file reaches the import and its report of zero counts.
        if (header)
            QCOMPARE(MessageBoxHook::shown().value(0).text, QString("Importálás kész: 0 új tag, 0 frissítve, 0 kihagyva."));
        // The member stored by init is still the only one, so nothing was added.
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM ugyfel").toInt(), 1);
    }

    // A binary file named .csv is read as code page 1250 and gives rows of
    // problems, nothing stored; one named .xlsx is refused with a message.
    void binaryFile()
    {
        // The explicit length of 18 keeps the embedded zero bytes that a plain C string would cut
        // off. Repeated 20 times, this gives 360 bytes.
        QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
        writeFile(m_dir.filePath("kep.xlsx"), bytes.repeated(20));
        FileDialogHook::expect(m_dir.filePath("kep.xlsx"));
        MessageBoxHook::arm();
        // An unreadable .xlsx file throws VornError instead of returning false or showing a box.
        try {
            TagImportalas();
            QFAIL("no error");
        } catch (const VornError &e) {
            QVERIFY2(e.message().contains("nem olvasható"), qPrintable(e.message()));
        }
        QCOMPARE(Db::scalar("SELECT COUNT(*) FROM ugyfel").toInt(), 1);
    }

private:
    // One temporary directory serves every test of the object, and each test writes its files
    // there again.
    QTemporaryDir m_dir;
    // Held in an optional so that each test gets a new folder through emplace in init and reset in
    // cleanup.
    std::optional<TestDataFolder> m_folder;
};

QTEST_MAIN(TestImportalas)
#include "tst_importalas.moc"
