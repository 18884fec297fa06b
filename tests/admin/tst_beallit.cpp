// The settings dialog: OK stores the beallit row and the three values of the
// settings record, anything else nothing; a first row for an empty table; the
// restart warning; the folder browser, typing limits and tab order; the owner
// record's dialog.
#include "admin/Beallit.h"
#include "admin/Tulajdonos.h"
#include "foundation/Beall.h"
#include "foundation/IniFile.h"
#include "foundation/Schema.h"
#include "foundation/Seged.h"
#include "platform/db/DataSet.h"
#include "platform/db/Server.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The warning the settings dialog shows on every way out, whatever the result.
const QString Restart = QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez!");

// The four ways to leave the dialog: OK (Button1), Mégsem (Button2), Esc and the window's close
// box.
enum class Close { Ok, Megsem, Esc, CloseBox };

// Characters as the keyboard gives them, accented ones included; an empty text
// clears the edit.
void retype(QLineEdit *e, const QString &text)
{
    // Select all and Backspace empty the edit, then the text is typed in; with an empty text the
    // edit is simply left empty.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
}

void close(QDialog *d, Close how)
{
    switch (how) {
    case Close::Ok:
        d->findChild<QPushButton *>("Button1")->click();
        break;
    case Close::Megsem:
        d->findChild<QPushButton *>("Button2")->click();
        break;
    case Close::Esc:
        QTest::keyClick(d, Qt::Key_Escape);
        break;
    case Close::CloseBox:
        // QWidget::close, the same path a click on the title bar's close box takes.
        d->close();
        break;
    }
}

// Every beallit row as "vanbelep|m1|...|m6".
QStringList beallitRows()
{
    // storedRows writes NULL as "null", which the expected rows below rely on.
    return storedRows("SELECT vanbelep, m1, m2, m3, m4, m5, m6 FROM beallit ORDER BY beallit");
}

QStringList tulajdonosRows()
{
    // Columns in table order, which differs from the order of the owner dialog's edits.
    return storedRows("SELECT tulajdonos, telefon, mobil, fax, irsz, varos, cim, adoszam, bankszamlaszam "
                      "FROM tulajdonos ORDER BY tulajdonos");
}

// The values the dialog may touch, the ones it must not touch included.
QString record(const TBeall &b)
{
    // Serialised as TeljesKep (1/0); AlapVaros; Utvonal; vanbelep (I/N); the six m values joined
    // by "|"; Betumeret.
    QStringList m(b.m.begin(), b.m.end());
    return QStringList({b.TeljesKep ? "1" : "0", b.AlapVaros, b.Utvonal, b.vanbelep ? "I" : "N", m.join('|'),
                        QString::number(b.Betumeret)})
        .join(';');
}

// The row of a fresh test database: the login flag I, then the six captions. .mid(2) drops the
// leading "I|" to leave only the captions.
const QString FreshRow =
    QStringLiteral("I|anyja neve|MOHOSZ lap|csónakkikötő|fog.napló|törv.képv.|horgászhely");

const QString PortMessage = QStringLiteral("A port 1 és 65535 közötti egész szám legyen.");

QString settingsFileText()
{
    QFile f(folders().settingsFile);
    // "<missing>" makes any comparison against an unreadable file fail visibly.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

void writeSettingsFile(const QString &text)
{
    QFile f(folders().settingsFile);
    // Truncate replaces the whole file, so each test starts from exactly this text.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The page "Adatbázis" shown, as Ctrl+Tab from the first page brings it.
QWidget *databasePage(QDialog *d)
{
    // Three Ctrl+Tab presses from page 0 reach page 3; any other page yields nullptr, which fails
    // the caller's QVERIFY.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    auto *lapok = d->findChild<QTabWidget *>("PageControl1");
    return lapok->currentIndex() == 3 ? lapok->currentWidget() : nullptr;
}

// The values of the page's controls, "motor|kiszolgáló|port|adatbázis|felhasználó".
QString pageValues(QDialog *d)
{
    return QStringList{d->findChild<QComboBox *>("cbMotor")->currentText(),
                       d->findChild<QLineEdit *>("edKiszolgalo")->text(), d->findChild<QLineEdit *>("edPort")->text(),
                       d->findChild<QLineEdit *>("edAdatbazis")->text(),
                       d->findChild<QLineEdit *>("edFelhasznalo")->text()}
        .join('|');
}

// The same of the settings file's [Adatbazis].
QString storedServer()
{
    // Read back through ServerSettings::read, so a missing section shows the defaults: SQLite and
    // port 5432.
    const Db::ServerSettings s = Db::ServerSettings::read(IniFile(folders().settingsFile));
    return QStringList{s.motor == Db::Engine::PostgreSQL ? "PostgreSQL" : "SQLite", s.kiszolgalo,
                       QString::number(s.port), s.adatbazis, s.felhasznalo}
        .join('|');
}

} // namespace

Q_DECLARE_METATYPE(Close)

class TestBeallit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;
    // Longer than 42 characters, the typing limit checked in typingIsLimited.
    QString m_longFolder; // longer than can be typed
    // Started on first use, shared by every connectionTest row, and stopped in cleanupTestCase.
    std::unique_ptr<PgTestServer> m_server; // started by the first test that needs it

    // Changes every control of the dialog.
    static void changeAll(QDialog *d)
    {
        // Toggles both check boxes and clears DBEdit1, so OK stores the login flag as N and the
        // first caption as NULL.
        d->findChild<QCheckBox *>("CheckBox1")->click();
        retype(d->findChild<QLineEdit *>("Edit1"), "Kecskemét");
        retype(d->findChild<QLineEdit *>("Edit2"), "/srv/vorn/adat");
        d->findChild<QCheckBox *>("DBCheckBox1")->click();
        retype(d->findChild<QLineEdit *>("DBEdit1"), "");
        for (int i = 2; i <= 6; ++i)
            retype(d->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(i)),
                   QStringLiteral("új felirat %1").arg(i));
    }

private slots:
    // Provides Enter moving the focus and the focus colour, both checked in tabOrderAndKeys.
    void initTestCase() { installWidgetBehaviour(); }
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        m_longFolder = m_folder->root() + "/egy/nagyon/hosszu/eleresi/utvonal/ami/tobb/mint/negyvenketto";
        // Reset to defaults first; the untouched Betumeret then shows as 9 in record().
        Beall() = TBeall();
        Beall().TeljesKep = false;
        Beall().AlapVaros = QStringLiteral("Szeged");
        Beall().Utvonal = m_longFolder;
        Beall().vanbelep = true;
        Beall().m = {"a", "b", "c", "d", "e", "f"};
        MessageBoxHook::arm();
    }
    void cleanup()
    {
        MessageBoxHook::clear();
        FileDialogHook::clear();
        m_folder.reset();
    }
    void cleanupTestCase() { m_server.reset(); }

    void controlsShowTheSettings()
    {
        // The folder must exceed the typing limit so that the edit is shown holding more than can
        // be typed.
        QVERIFY(m_longFolder.size() > 42);
        bool full = true, login = false;
        QString town, folder;
        QStringList captions;
        QVERIFY(driveModal(
            [&] { BeallitasokSzerkeszt(); },
            [&](QDialog *dlg) {
                auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                QVERIFY(d);
                full = d->findChild<QCheckBox *>("CheckBox1")->isChecked();
                town = d->findChild<QLineEdit *>("Edit1")->text();
                folder = d->findChild<QLineEdit *>("Edit2")->text();
                login = d->findChild<QCheckBox *>("DBCheckBox1")->isChecked();
                for (int i = 1; i <= 6; ++i)
                    captions << d->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(i))->text();
                close(d, Close::Megsem);
            }));
        QVERIFY(!full);
        QCOMPARE(town, QStringLiteral("Szeged"));
        QCOMPARE(folder, m_longFolder); // whole, though longer than can be typed
        QVERIFY(login);
        // The six captions equal the fresh row without its login flag.
        QCOMPARE(captions.join('|'), FreshRow.mid(2));
    }

    void okStoresBoth()
    {
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               changeAll(d);
                               close(d, Close::Ok);
                           }));
        // Login unticked gives N, the cleared first caption gives NULL, and the other five are the
        // new texts.
        QCOMPARE(beallitRows(),
                 QStringList{"N|null|új felirat 2|új felirat 3|új felirat 4|új felirat 5|új felirat 6"});
        // The three values of the dialog; the login switch and captions wait for the next start.
        QCOMPARE(record(Beall()), QStringLiteral("1;Kecskemét;/srv/vorn/adat;I;a|b|c|d|e|f;9"));
        // The settings file gets them only when the main window closes.
        const IniFile ini(folders().settingsFile);
        // Town and folder are held in memory only; the settings file has neither key yet.
        QVERIFY(!ini.contains("Alapertek", "AlapVaros"));
        QVERIFY(!ini.contains("Alapertek", "Utvonal"));
        // Exactly one box, the restart warning.
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Figyelmeztetés"));
        QCOMPARE(MessageBoxHook::shown()[0].icon, QMessageBox::Warning);
        QCOMPARE(MessageBoxHook::shown()[0].text, Restart);
    }

    // The page "Felszólítás": the letter's text, the fee and the deadline,
    // reached by Ctrl+Tab and walked by Tab; OK stores them with the row.
    void reminderPage()
    {
        QString shownText;
        QStringList order;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               auto *lapok = d->findChild<QTabWidget *>("PageControl1");
                               QCOMPARE(lapok->tabText(1), QStringLiteral("Felszólítás"));
                               // One Ctrl+Tab from page 0 shows page 1.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                               QCOMPARE(lapok->currentIndex(), 1);
                               auto *memo = d->findChild<QPlainTextEdit *>("DBMemo1");
                               shownText = memo->toPlainText();
                               memo->setFocus();
                               memo->selectAll();
                               // With everything selected, typing replaces the default letter
                               // text.
                               typeText(memo, QStringLiteral("Kedves {nev}! Fizessen {osszeg} Ft-ot."));
                               // Tab leaves the plain text edit instead of inserting a tab, then
                               // walks DBEdit7, DBEdit8 and the two buttons.
                               for (int i = 0; i < 5; ++i) {
                                   order << QApplication::focusWidget()->objectName();
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                               }
                               retype(d->findChild<QLineEdit *>("DBEdit7"), "15000");
                               retype(d->findChild<QLineEdit *>("DBEdit8"), "május 15.");
                               close(d, Close::Ok);
                           }));
        // The text shown first is the schema's default letter.
        QCOMPARE(shownText, QString::fromUtf8(Schema::FelszolitasAlapszoveg));
        QCOMPARE(order, (QStringList{"DBMemo1", "DBEdit7", "DBEdit8", "Button1", "Button2"}));
        QCOMPARE(storedRows("SELECT felsz_szoveg, tagdij_osszeg, tagdij_hatarido FROM beallit"),
                 QStringList{"Kedves {nev}! Fizessen {osszeg} Ft-ot.|15000|május 15."});
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<Close>("how");
        QTest::newRow("Mégsem") << Close::Megsem;
        QTest::newRow("Esc") << Close::Esc;
        QTest::newRow("close box") << Close::CloseBox;
    }
    void cancelChangesNothing()
    {
        QFETCH(Close, how);
        const QString before = record(Beall());
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               changeAll(d);
                               close(d, how);
                           }));
        // The fresh row, the in-memory settings and the single warning are all as if nothing had
        // been typed.
        QCOMPARE(beallitRows(), QStringList{FreshRow});
        QCOMPARE(record(Beall()), before);
        QCOMPARE(MessageBoxHook::shown().size(), 1); // the warning comes whatever the result
        QCOMPARE(MessageBoxHook::shown()[0].text, Restart);
    }

    void emptyTable_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("OK stores a first row")
            << Close::Ok << QStringList{"I|null|null|csónak|null|null|null"};
        QTest::newRow("Mégsem stores none") << Close::Megsem << QStringList();
    }
    void emptyTable()
    {
        QFETCH(Close, how);
        QFETCH(QStringList, rows);
        // With beallit empty, the dialog shows the check box unticked and every caption blank.
        Db::exec("DELETE FROM beallit");
        bool ticked = true;
        QString captions;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               ticked = d->findChild<QCheckBox *>("DBCheckBox1")->isChecked();
                               for (int i = 1; i <= 6; ++i)
                                   captions +=
                                       d->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(i))->text();
                               // Ticking login and typing only the third caption gives
                               // "I|null|null|csónak|null|null|null" on OK; Mégsem inserts no row.
                               d->findChild<QCheckBox *>("DBCheckBox1")->click();
                               retype(d->findChild<QLineEdit *>("DBEdit3"), "csónak");
                               close(d, how);
                           }));
        QVERIFY(!ticked);
        QCOMPARE(captions, QString());
        QCOMPARE(beallitRows(), rows);
    }

    // Asking for a login while nobody holds a password would lock everybody
    // out: OK refuses it and the dialog stays; unticked, OK goes through.
    void loginNobodyCouldPassRefused()
    {
        // No user has a password, so requiring a login must be refused.
        Db::exec("UPDATE felhasznalo SET jelszo = NULL, jelszo_hash = NULL");
        bool openAfterOk = false;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(d->findChild<QCheckBox *>("DBCheckBox1")->isChecked());
                               retype(d->findChild<QLineEdit *>("DBEdit2"), "taglap");
                               close(d, Close::Ok);
                               // Still visible: the refused OK did not close the dialog.
                               openAfterOk = d->isVisible();
                               // After unticking login, the second OK goes through and stores N
                               // with the changed caption.
                               d->findChild<QCheckBox *>("DBCheckBox1")->click();
                               close(d, Close::Ok);
                           }));
        QVERIFY(openAfterOk);
        // Two boxes: the refusal error, then the restart warning.
        QCOMPARE(MessageBoxHook::shown().size(), 2);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
        QCOMPARE(MessageBoxHook::shown()[0].text,
                 QStringLiteral("A belépés nem kérhető, amíg nincs jelszóval rendelkező felhasználó."));
        QCOMPARE(MessageBoxHook::shown()[1].text, Restart);
        QCOMPARE(beallitRows(), QStringList{"N|" + FreshRow.mid(2).replace("MOHOSZ lap", "taglap")});
    }

    void browseForTheFolder_data()
    {
        QTest::addColumn<QString>("answer"); // empty: the folder dialog is cancelled
        QTest::addColumn<bool>("replaced");
        QTest::newRow("folder picked")
            << "/mnt/halozat/egyesulet/nyilvantarto/adatbazis/masodik/peldany" << true;
        QTest::newRow("cancelled") << "" << false;
    }
    void browseForTheFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        // The folder browser answers with this path; an empty answer acts as cancel.
        FileDialogHook::expect(answer);
        QString after, afterTyping;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               auto *edit = d->findChild<QLineEdit *>("Edit2");
                               // BitBtn1 opens the folder browser at the current path, here
                               // m_longFolder.
                               d->findChild<QPushButton *>("BitBtn1")->click();
                               after = edit->text();
                               // Moves the cursor to the end without selecting, so the typed "x"
                               // would append.
                               edit->end(false);
                               typeText(edit, "x");
                               afterTyping = edit->text();
                               close(d, Close::Ok);
                           }));
        QCOMPARE(FileDialogHook::asked().size(), 1);
        // Asked as a folder dialog, not a file dialog.
        QVERIFY(FileDialogHook::asked()[0].folder);
        QCOMPARE(FileDialogHook::asked()[0].start, m_longFolder);
        const QString expected = replaced ? answer : m_longFolder;
        QCOMPARE(after, expected);
        QCOMPARE(afterTyping, expected); // a text this long takes no more typing
        QCOMPARE(Beall().Utvonal, expected);
    }

    void typingIsLimited_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        // Limits: 42 for town and folder, 25 for a caption. A 41-character text stays whole, and
        // each accented character counts as one.
        QTest::newRow("town") << "Edit1" << 50 << 42;
        QTest::newRow("folder") << "Edit2" << 50 << 42;
        QTest::newRow("town, short") << "Edit1" << 41 << 41;
        QTest::newRow("caption") << "DBEdit4" << 30 << 25;
    }
    void typingIsLimited()
    {
        QFETCH(QString, edit);
        QFETCH(int, typed);
        QFETCH(int, kept);
        QString text;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               auto *e = d->findChild<QLineEdit *>(edit);
                               // A text of the given length made only of "é".
                               retype(e, QString(typed, QChar(u'é')));
                               text = e->text();
                               close(d, Close::Megsem);
                           }));
        QCOMPARE(text, QString(kept, QChar(u'é')));
    }

    void deadlineOnItsOwnPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "-" when refused
        // Month.day must name a real day of the year. 02.29 is accepted, an empty text stores
        // NULL, and anything else is refused.
        QTest::newRow("default") << "02.28" << "02.28";
        QTest::newRow("another day") << "03.15" << "03.15";
        QTest::newRow("29 February") << "02.29" << "02.29";
        QTest::newRow("empty: the default") << "" << "null";
        QTest::newRow("no such month") << "13.01" << "-";
        QTest::newRow("no such day") << "02.30" << "-";
        QTest::newRow("words") << "febr.28" << "-";
        QTest::newRow("no day") << "02." << "-";
    }
    // "Fogási napló" holds the deadline of the catch logs; a text that is no
    // day of the year is refused with a message and the dialog stays open on it.
    void deadlineOnItsOwnPage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Precondition: the fresh database holds 02.28.
        QCOMPARE(storedRows("SELECT fognaplo_hatarido FROM beallit"), QStringList{"02.28"});
        bool stayed = false;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               auto *lapok = d->findChild<QTabWidget *>("PageControl1");
                               QVERIFY(lapok);
                               QCOMPARE(lapok->tabText(2), QStringLiteral("Fogási napló"));
                               auto *e = d->findChild<QLineEdit *>("edHatarido");
                               QCOMPARE(e->text(), QStringLiteral("02.28"));
                               QCOMPARE(d->findChild<QLabel *>("lblHatarido")->text(),
                                        QStringLiteral("Leadási határidő (hónap.nap)"));
                               // The page is shown and the edit focused before typing, so a
                               // refusal can be seen to keep both.
                               lapok->setCurrentIndex(2);
                               e->setFocus();
                               retype(e, typed);
                               close(d, Close::Ok);
                               // Visible after OK means refused; the page and the focus must still
                               // be on the deadline.
                               stayed = d->isVisible();
                               if (stayed) {
                                   QCOMPARE(lapok->currentIndex(), 2);
                                   QCOMPARE(QApplication::focusWidget(), e);
                                   close(d, Close::Megsem);
                               }
                           }));
        QCOMPARE(stayed, stored == "-");
        QCOMPARE(storedRows("SELECT fognaplo_hatarido FROM beallit"),
                 QStringList{stored == "-" ? QStringLiteral("02.28") : stored});
        if (stayed)
            QCOMPARE(MessageBoxHook::shown().first().text,
                     QStringLiteral("A leadási határidő hónap.nap alakú nap legyen, például 02.28."));
    }

    void ageBoundsOnTheCatchLogPage_data()
    {
        QTest::addColumn<QString>("typed");   // gyermek|ifjúsági|idős
        QTest::addColumn<QString>("refused"); // the spin box keeping the focus, empty when stored
        QTest::newRow("the defaults") << "14|18|70" << "";
        QTest::newRow("all changed") << "15|19|65" << "";
        QTest::newRow("one year apart") << "14|15|16" << "";
        // The bounds must rise strictly; equal neighbours are refused too.
        QTest::newRow("child as old as junior") << "18|18|70" << "seKorGyermek";
        QTest::newRow("child older than junior") << "20|18|70" << "seKorGyermek";
        QTest::newRow("junior as old as elderly") << "14|70|70" << "seKorIfjusagi";
        QTest::newRow("junior older than elderly") << "14|80|70" << "seKorIfjusagi";
    }
    // "Fogási napló" holds the age bounds of the categories; bounds out of
    // order are refused with a message, the dialog staying open on the first
    // one out of order with every value as typed.
    void ageBoundsOnTheCatchLogPage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        // Concatenated into one string to compare with the typed "a|b|c".
        const QString korok = "SELECT kor_gyermek || '|' || kor_ifjusagi || '|' || kor_idos FROM beallit";
        QCOMPARE(storedRows(korok), QStringList{"14|18|70"});
        const QStringList nevek{"seKorGyermek", "seKorIfjusagi", "seKorIdos"};
        QStringList shown, captions, kept;
        QString focus;
        bool stayed = false;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               auto *lapok = d->findChild<QTabWidget *>("PageControl1");
                               lapok->setCurrentIndex(2);
                               const QStringList ertekek = typed.split('|');
                               for (int i = 0; i < 3; ++i) {
                                   auto *s = d->findChild<QSpinBox *>(nevek[i]);
                                   QVERIFY(s);
                                   shown << QString::number(s->value());
                                   captions << d->findChild<QLabel *>("lbl" + nevek[i])->text();
                                   // Focus, select all, then type: the typed digits replace the
                                   // spin box value.
                                   s->setFocus();
                                   s->selectAll();
                                   typeText(s, ertekek[i]);
                               }
                               close(d, Close::Ok);
                               stayed = d->isVisible();
                               if (stayed) {
                                   QCOMPARE(lapok->currentIndex(), 2);
                                   // The focus lands on the first bound out of order: gyermek when
                                   // child ≥ junior, ifjúsági when junior ≥ elderly.
                                   focus = QApplication::focusWidget()->objectName();
                                   for (const QString &n : nevek)
                                       kept << QString::number(d->findChild<QSpinBox *>(n)->value());
                                   close(d, Close::Megsem);
                               }
                           }));
        QCOMPARE(shown, (QStringList{"14", "18", "70"}));
        QCOMPARE(captions, (QStringList{"gyermek: legfeljebb", "ifjúsági: legfeljebb", "idős: legalább"}));
        QCOMPARE(stayed, !refused.isEmpty());
        // A refused set leaves the stored bounds at 14|18|70.
        QCOMPARE(storedRows(korok), QStringList{stayed ? QStringLiteral("14|18|70") : typed});
        if (stayed) {
            QCOMPARE(focus, refused);
            QCOMPARE(kept.join('|'), typed);  // nothing typed is lost
            QCOMPARE(MessageBoxHook::shown().first().text,
                     QStringLiteral("A korhatárok növekvő sorrendben legyenek: gyermek < ifjúsági < idős."));
        }
    }

    // A bound left empty in the table shows, and is stored as, the rule's default.
    void emptyAgeBoundShowsTheDefault()
    {
        // A NULL junior bound is shown as 18 and stored as 18 on OK.
        Db::exec("UPDATE beallit SET kor_ifjusagi = NULL");
        int shown = 0;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               shown = d->findChild<QSpinBox *>("seKorIfjusagi")->value();
                               close(d, Close::Ok);
                           }));
        QCOMPARE(shown, 18);
        QCOMPARE(storedRows("SELECT kor_ifjusagi FROM beallit"), QStringList{"18"});
    }

    // Tab and Enter walk the page "Fogási napló" one control at a time.
    void catchLogPageKeys()
    {
        QStringList tab, enter;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               // Two Ctrl+Tab presses show page 2, "Fogási napló".
                               for (int i = 0; i < 2; ++i)
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                               QCOMPARE(d->findChild<QTabWidget *>("PageControl1")->currentIndex(), 2);
                               d->findChild<QLineEdit *>("edHatarido")->setFocus();
                               // Records the focus before each key and once after, so n steps give
                               // n + 1 names.
                               const auto walk = [](QStringList &order, int steps, Qt::Key key) {
                                   for (int i = 0; i < steps; ++i) {
                                       order << QApplication::focusWidget()->objectName();
                                       QTest::keyClick(QApplication::focusWidget(), key);
                                   }
                                   order << QApplication::focusWidget()->objectName();
                               };
                               // Six Tabs wrap from Button2 back to edHatarido; four Enters stop
                               // on Button1 without pressing it, which would accept the dialog.
                               walk(tab, 6, Qt::Key_Tab);
                               walk(enter, 4, Qt::Key_Return);
                               close(d, Close::Megsem);
                           }));
        QCOMPARE(tab, (QStringList{"edHatarido", "seKorGyermek", "seKorIfjusagi", "seKorIdos", "Button1", "Button2",
                                   "edHatarido"}));
        QCOMPARE(enter, (QStringList{"edHatarido", "seKorGyermek", "seKorIfjusagi", "seKorIdos", "Button1"}));
    }

    // The page shows [Adatbazis] of the settings file; the server's fields
    // serve only PostgreSQL.
    void databasePageShowsTheSettings_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // Without a section: SQLite, the default port 5432, and the server fields disabled.
        QTest::newRow("no section: SQLite") << "" << "SQLite||5432||" << false;
        QTest::newRow("PostgreSQL")
            << "[Adatbazis]\nMotor=PostgreSQL\nKiszolgalo=db.egyesulet.lan\nPort=5433\nAdatbazis=vorn\nFelhasznalo=iroda\n"
            << "PostgreSQL|db.egyesulet.lan|5433|vorn|iroda" << true;
        // Server values kept under SQLite are shown, but their fields stay disabled.
        QTest::newRow("SQLite with a server kept")
            << "[Adatbazis]\nMotor=SQLite\nKiszolgalo=db.egyesulet.lan\nPort=5433\n"
            << "SQLite|db.egyesulet.lan|5433||" << false;
    }
    void databasePageShowsTheSettings()
    {
        QFETCH(QString, section);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        // The [Alapertek] header comes first, then the case's section, if any.
        writeSettingsFile("[Alapertek]\n" + section);
        QString values, tabText;
        QList<bool> enabledStates;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               tabText = d->findChild<QTabWidget *>("PageControl1")->tabText(3);
                               values = pageValues(d);
                               // All six server controls, the password and the test button
                               // included, share one enabled state.
                               for (const char *name : {"edKiszolgalo", "edPort", "edAdatbazis", "edFelhasznalo",
                                                        "edJelszo", "btnProba"})
                                   enabledStates << d->findChild<QWidget *>(name)->isEnabled();
                               QCOMPARE(d->findChild<QLineEdit *>("edJelszo")->echoMode(), QLineEdit::Password);
                               close(d, Close::Megsem);
                           }));
        QCOMPARE(tabText, QStringLiteral("Adatbázis"));
        QCOMPARE(values, shown);
        QCOMPARE(enabledStates, QList<bool>(6, enabled));
    }

    // OK writes [Adatbazis] at once, beside the rest of the file and never
    // with the password; any other way out writes nothing.
    void databasePageStoredOnOk_data()
    {
        QTest::addColumn<Close>("how");
        QTest::newRow("OK") << Close::Ok;
        QTest::newRow("Mégsem") << Close::Megsem;
        QTest::newRow("Esc") << Close::Esc;
    }
    void databasePageStoredOnOk()
    {
        QFETCH(Close, how);
        // A file with other sections, so the test can check they survive.
        writeSettingsFile("[Alapertek]\nUtvonal=/mnt/egyesulet/Vorn\n[frm_Beallit]\nLeft=30\n");
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(databasePage(d));
                               auto *motor = d->findChild<QComboBox *>("cbMotor");
                               motor->setFocus();
                               // Down on the engine combo picks the next engine, PostgreSQL.
                               QTest::keyClick(motor, Qt::Key_Down);
                               retype(d->findChild<QLineEdit *>("edKiszolgalo"), "db.egyesulet.lan");
                               retype(d->findChild<QLineEdit *>("edPort"), "5433");
                               retype(d->findChild<QLineEdit *>("edAdatbazis"), "horgász egylet");
                               retype(d->findChild<QLineEdit *>("edFelhasznalo"), "iroda");
                               // Typed but never written: the checks below look for neither the
                               // text nor a password key.
                               retype(d->findChild<QLineEdit *>("edJelszo"), "Titkos!jelszó");
                               close(d, how);
                           }));
        const QString after = settingsFileText();
        // The rest of the file stays (the dialog's place is written on any way out).
        QVERIFY(after.startsWith("[Alapertek]\nUtvonal=/mnt/egyesulet/Vorn\n[frm_Beallit]\nLeft=30\n"));
        if (how == Close::Ok) {
            // OK writes the server settings at once, without waiting for the main window to close.
            QCOMPARE(storedServer(), QStringLiteral("PostgreSQL|db.egyesulet.lan|5433|horgász egylet|iroda"));
            QVERIFY(!after.contains("Titkos"));
            QVERIFY(!after.contains("jelszo", Qt::CaseInsensitive));
        } else {
            // Any other way out writes no Adatbazis section at all.
            QVERIFY2(!after.contains("Adatbazis", Qt::CaseInsensitive), qPrintable(after));
        }
        QCOMPARE(MessageBoxHook::shown().size(), 1); // the restart warning says it takes effect at the next start
        QCOMPARE(MessageBoxHook::shown()[0].text, Restart);
    }

    // A settings file that cannot be written is said so, and the dialog
    // stays with what was typed.
    void unwritableSettingsFile()
    {
        const QString root = m_folder->root();
        // Makes the data folder read-only, so the settings file cannot be written. The guard gives
        // write access back so that cleanup can remove the folder.
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        QVERIFY(QFile::setPermissions(root, readOnly));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(root, readOnly | QFileDevice::WriteOwner); });
        bool stayed = false;
        QString values;
        {
            const WithoutWriteOverride user; // as a user, not as root, who may write anywhere
            if (!user.reason().isEmpty())
                QSKIP(qPrintable(user.reason()));
            QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                               [&](QDialog *d) {
                                   QVERIFY(databasePage(d));
                                   // Index 1 is PostgreSQL and index 0 is SQLite.
                                   d->findChild<QComboBox *>("cbMotor")->setCurrentIndex(1);
                                   retype(d->findChild<QLineEdit *>("edKiszolgalo"), "db.egyesulet.lan");
                                   close(d, Close::Ok);
                                   stayed = d->isVisible();
                                   values = pageValues(d);
                                   close(d, Close::Megsem);
                               }));
        }
        QVERIFY(stayed);
        // What was typed is kept, and the untouched port shows its default 5432.
        QCOMPARE(values, QStringLiteral("PostgreSQL|db.egyesulet.lan|5432||"));
        QCOMPARE(MessageBoxHook::shown().size(), 2);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
        // The path in the message uses the platform's native separators.
        QCOMPARE(MessageBoxHook::shown()[0].text,
                 "A beállítások nem írhatók ide: " + QDir::toNativeSeparators(folders().settingsFile));
        // Neither the file's server section nor the beallit row was written.
        QCOMPARE(storedServer(), QStringLiteral("SQLite||5432||"));
        QCOMPARE(beallitRows(), QStringList{FreshRow}); // the row waits for an OK that goes through
    }

    // A port out of range is refused with a message on OK and on the test;
    // the dialog stays on the page with everything typed.
    void wrongPortRefused_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        // Accepted only from 1 to 65535 inclusive; zero, 65536, a negative number, letters, a
        // decimal comma and an empty text are refused.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("65535") << "65535" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("65536") << "65536" << false;
        QTest::newRow("negative") << "-5432" << false;
        QTest::newRow("letters") << "öt" << false;
        QTest::newRow("fraction") << "5432,5" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wrongPortRefused()
    {
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        // PostgreSQL, so the port field is enabled and can be typed in.
        writeSettingsFile("[Adatbazis]\nMotor=PostgreSQL\n");
        bool stayed = false;
        QString values, focus, testResult;
        int page = -1;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(databasePage(d));
                               retype(d->findChild<QLineEdit *>("edKiszolgalo"), "db.egyesulet.lan");
                               retype(d->findChild<QLineEdit *>("edAdatbazis"), "vorn");
                               retype(d->findChild<QLineEdit *>("edPort"), port);
                               // For a refused port, the test button runs first; it shows the port
                               // message and leaves the result label empty.
                               if (!accepted) {
                                   d->findChild<QPushButton *>("btnProba")->click();
                                   testResult = d->findChild<QLabel *>("lblProba")->text();
                               }
                               // Page 0 is shown before OK, so the refusal has to bring back page
                               // 3 and the focus on edPort.
                               d->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(0);
                               close(d, Close::Ok);
                               stayed = d->isVisible();
                               values = pageValues(d);
                               focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                               page = d->findChild<QTabWidget *>("PageControl1")->currentIndex();
                               if (stayed)
                                   close(d, Close::Megsem);
                           }));
        QCOMPARE(stayed, !accepted);
        if (accepted) {
            QCOMPARE(storedServer(), "PostgreSQL|db.egyesulet.lan|" + port + "|vorn|");
            return;
        }
        QCOMPARE(values, "PostgreSQL|db.egyesulet.lan|" + port + "|vorn|");
        QCOMPARE(focus, QStringLiteral("edPort"));
        QCOMPARE(page, 3);
        QCOMPARE(testResult, QString()); // no test with such a port
        // The file still begins with the section exactly as it was written, with nothing from the
        // page added to it.
        QVERIFY(settingsFileText().startsWith("[Adatbazis]\nMotor=PostgreSQL\n\n")); // nothing of the page written
        QCOMPARE(MessageBoxHook::shown().size(), 3); // the test, OK, the restart warning
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
        QCOMPARE(MessageBoxHook::shown()[0].text, PortMessage);
        QCOMPARE(MessageBoxHook::shown()[1].text, PortMessage);
    }

    // With SQLite the port cannot be typed, so it never stops OK.
    void sqliteIgnoresThePort()
    {
        // Under PostgreSQL the port field takes "nincs"; switching to SQLite then lets OK pass.
        writeSettingsFile("[Adatbazis]\nMotor=PostgreSQL\nPort=5433\n");
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(databasePage(d));
                               retype(d->findChild<QLineEdit *>("edPort"), "nincs");
                               d->findChild<QComboBox *>("cbMotor")->setCurrentIndex(0);
                               close(d, Close::Ok);
                           }));
        // The stored SQLite section keeps no server field, not even the file's port 5433.
        QCOMPARE(storedServer(), QStringLiteral("SQLite||5432||"));
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, Restart);
    }

    // "Kapcsolat próbája" against a private server: "Kapcsolat rendben." or
    // the server's own message, with the password typed, which OK never stores.
    void connectionTest_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user"); // empty: the server's superuser
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("result"); // the text shown, or a part of the server's message
        // An empty user means the private server's superuser, and an empty password means none is
        // typed.
        QTest::newRow("good") << "postgres" << "" << "" << "Kapcsolat rendben.";
        QTest::newRow("wrong database") << "nincs_ilyen" << "" << ""
                                        << "database \"nincs_ilyen\" does not exist";
        QTest::newRow("password typed") << "postgres" << "iroda" << "Titok jó" << "Kapcsolat rendben.";
        QTest::newRow("no password") << "postgres" << "iroda" << "" << "no password supplied";
        QTest::newRow("wrong password") << "postgres" << "iroda" << "titok"
                                        << "password authentication failed for user \"iroda\"";
    }
    void connectionTest()
    {
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, result);
        // The private server and the role iroda are created only once, by the first row; the later
        // rows reuse them.
        if (!m_server) {
            m_server = std::make_unique<PgTestServer>();
            // A server that failed to start fails this row, and every later row fails at the next
            // check.
            QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
            QCOMPARE(m_server->run("CREATE ROLE iroda LOGIN PASSWORD 'Titok jó'"), QString());
        }
        QVERIFY2(m_server->failure().isEmpty(), qPrintable(m_server->failure()));
        // Host, port and superuser of the private server, aimed at this row's database.
        const Db::ServerSettings s = m_server->settings(database);
        // A password file of the user running the tests must not answer.
        qputenv("PGPASSFILE", QFile::encodeName(m_folder->root() + "/nincs.pgpass"));
        QString shown, afterEdit;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(databasePage(d));
                               d->findChild<QComboBox *>("cbMotor")->setCurrentIndex(1);
                               retype(d->findChild<QLineEdit *>("edKiszolgalo"), s.kiszolgalo);
                               retype(d->findChild<QLineEdit *>("edAdatbazis"), database);
                               // An empty user falls back to the server's superuser.
                               retype(d->findChild<QLineEdit *>("edFelhasznalo"), user.isEmpty() ? s.felhasznalo : user);
                               retype(d->findChild<QLineEdit *>("edJelszo"), password);
                               d->findChild<QPushButton *>("btnProba")->click();
                               shown = d->findChild<QLabel *>("lblProba")->text();
                               // Another value makes the result stale.
                               typeText(d->findChild<QLineEdit *>("edAdatbazis"), "x");
                               afterEdit = d->findChild<QLabel *>("lblProba")->text();
                               close(d, Close::Ok);
                           }));
        // Unset so the setting does not reach the following tests.
        qunsetenv("PGPASSFILE");
        // Results that start with "Kapcsolat" must match exactly; server messages need only
        // contain the expected part.
        QVERIFY2(result.startsWith("Kapcsolat") ? shown == result : shown.contains(result), qPrintable(shown));
        QCOMPARE(afterEdit, QString());
        QCOMPARE(MessageBoxHook::shown().size(), 1); // no box: the result is on the page
        // The password never reaches the settings file.
        QVERIFY(!settingsFileText().contains("Titok"));
        // OK stores the engine and the host that were typed.
        QCOMPARE(storedServer().section('|', 0, 1), "PostgreSQL|" + s.kiszolgalo);
    }

    // Tab and Enter walk the page one control at a time; the server's fields
    // join the walk only for PostgreSQL.
    void databasePageKeys()
    {
        QTemporaryDir nowhere; // a socket folder without a server
        // An empty folder given as the host, so the connection test fails with a message naming
        // it.
        writeSettingsFile("[Adatbazis]\nKiszolgalo=" + nowhere.path() + "\n");
        QStringList sqlite, postgres, enter;
        QString result;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *d) {
                               QVERIFY(databasePage(d));
                               auto *motor = d->findChild<QComboBox *>("cbMotor");
                               motor->setFocus();
                               const auto walk = [](QStringList &order, int steps, Qt::Key key) {
                                   for (int i = 0; i < steps; ++i) {
                                       order << QApplication::focusWidget()->objectName();
                                       QTest::keyClick(QApplication::focusWidget(), key);
                                   }
                                   order << QApplication::focusWidget()->objectName();
                               };
                               // Under SQLite, Tab skips the disabled server fields: cbMotor,
                               // Button1, Button2, then back to cbMotor.
                               walk(sqlite, 3, Qt::Key_Tab);
                               QTest::keyClick(motor, Qt::Key_Down); // PostgreSQL
                               // Nine Tabs go around the whole PostgreSQL page and return to
                               // cbMotor.
                               walk(postgres, 9, Qt::Key_Tab);
                               // Six Enters move from cbMotor to btnProba; the next Enter presses
                               // the button and runs the test.
                               walk(enter, 6, Qt::Key_Return);
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                               result = d->findChild<QLabel *>("lblProba")->text();
                               close(d, Close::Megsem);
                           }));
        QCOMPARE(sqlite, (QStringList{"cbMotor", "Button1", "Button2", "cbMotor"}));
        QCOMPARE(postgres, (QStringList{"cbMotor", "edKiszolgalo", "edPort", "edAdatbazis", "edFelhasznalo", "edJelszo",
                                        "btnProba", "Button1", "Button2", "cbMotor"}));
        QCOMPARE(enter, (QStringList{"cbMotor", "edKiszolgalo", "edPort", "edAdatbazis", "edFelhasznalo", "edJelszo",
                                     "btnProba"}));
        // Enter on the button runs the test: no server in that folder.
        QVERIFY2(result.contains(nowhere.path()), qPrintable(result));
    }

    void tabOrderAndKeys()
    {
        // Betumeret 10 must become the dialog's font size.
        Beall().Betumeret = 10;
        // The stored window place (30, 40), which the dialog must restore.
        AblakHelyMent("frm_Beallit", 30, 40);
        DataSet beallit;
        beallit.setTable("beallit");
        beallit.open();
        beallit.edit();
        // Built directly on an open data set in edit mode, not through BeallitasokSzerkeszt, so
        // the test drives it without driveModal.
        Tfrm_Beallit d(&beallit);
        d.show();
        d.activateWindow();
        // Waits until the window is active so that focusWidget() returns a control inside the
        // dialog.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.geometry().topLeft(), QPoint(30, 40));
        // The pages add their tab row to the design height.
        QCOMPARE(d.width(), 436);
        QVERIFY2(d.height() > 384 && d.height() < 424, qPrintable(QString::number(d.height())));
        QCOMPARE(d.font().pointSize(), 10);
        QCOMPARE(d.windowTitle(), QStringLiteral("Beállítások"));

        // Sixteen controls in Tab order; the seventeenth entry checks the wrap back to Edit1.
        const QStringList expected = {"Edit1",   "CheckBox1", "Edit2",       "DBEdit1",       "DBEdit2",
                                      "DBEdit3", "DBEdit4",   "DBEdit5",     "DBEdit6",       "DBEdit9", "DBEdit10", "Button1",
                                      "Button2", "BitBtn1",   "DBCheckBox1", "btnTulajdonos", "Edit1"};
        QStringList order;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            order << focus->objectName();
            // A focused line edit takes FocusColor as its background.
            if (auto *e = qobject_cast<QLineEdit *>(focus))
                QCOMPARE(e->palette().color(QPalette::Base), FocusColor);
            // No Tab after the last entry, so the focus stays on Edit1 for the Enter checks.
            if (i + 1 < expected.size())
                QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(order, expected);

        // Enter moves on from an edit and from a check box, and presses a button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CheckBox1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
        QVERIFY(d.isVisible());
        d.findChild<QPushButton *>("Button1")->setFocus();
        // After moving the dialog, Enter on OK accepts it, and the new place 60, 70 is written as
        // Left and Top.
        d.setGeometry(QRect(QPoint(60, 70), d.size()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const IniFile ini(folders().settingsFile);
        QCOMPARE(ini.intValue("frm_Beallit", "Left", 0), 60);
        QCOMPARE(ini.intValue("frm_Beallit", "Top", 0), 70);
    }

    void ownerDialogFromTheSettings()
    {
        // The owner dialog posts on its own OK; the settings dialog's Mégsem does not undo it.
        bool ownerShown = false;
        QVERIFY(driveModal([&] { BeallitasokSzerkeszt(); },
                           [&](QDialog *dlg) {
                               auto *d = qobject_cast<Tfrm_Beallit *>(dlg);
                               QVERIFY(d);
                               // A nested driveModal handles the owner dialog opened from inside
                               // the settings dialog.
                               QVERIFY(driveModal(
                                   [&] { d->findChild<QPushButton *>("btnTulajdonos")->click(); },
                                   [&](QDialog *dlg) {
                                       auto *t = qobject_cast<Tfrm_Tulajdonos *>(dlg);
                                       QVERIFY(t);
                                       ownerShown = t->windowTitle() == QStringLiteral("Egyesület adatai");
                                       retype(t->findChild<QLineEdit *>("DBEdit1"),
                                              "Pontyos Horgászegyesület");
                                       t->findChild<QPushButton *>("btnOK")->click();
                                   }));
                               close(d, Close::Megsem);
                           }));
        QVERIFY(ownerShown);
        // The owner row is stored even though the settings dialog was cancelled, and beallit is
        // unchanged.
        QCOMPARE(tulajdonosRows(),
                 QStringList{"Pontyos Horgászegyesület|null|null|null|null|null|null|null|null"});
        QCOMPARE(beallitRows(), QStringList{FreshRow});
    }

    void ownerOk_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("first row edited") << false;
        QTest::newRow("empty table gets a row") << true;
    }
    void ownerOk()
    {
        QFETCH(bool, empty);
        if (empty)
            Db::exec("DELETE FROM tulajdonos");
        QString nameShown;
        QList<int> limits;
        // TulajdonosSzerkeszt must return true when OK goes through.
        QVERIFY(driveModal([&] { QVERIFY(TulajdonosSzerkeszt()); },
                           [&](QDialog *dlg) {
                               auto *t = qobject_cast<Tfrm_Tulajdonos *>(dlg);
                               QVERIFY(t);
                               nameShown = t->findChild<QLineEdit *>("DBEdit1")->text();
                               // In DBEdit1..9 order: name, postcode, town, address, phone,
                               // mobile, fax, tax number and bank account. Each value fits its
                               // limit; for example, the tax number has exactly 11 characters.
                               const QStringList values = {
                                   "Kárász HE",     "6720",        "Szeged",
                                   "Tisza-part 1.", "62/123-456",  "30/987-6543",
                                   "62/123-457",    "12345678106", "11111111-22222222"};
                               for (int i = 0; i < values.size(); ++i) {
                                   auto *e = t->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(i + 1));
                                   limits << e->maxLength();
                                   retype(e, values[i]);
                               }
                               t->findChild<QPushButton *>("btnOK")->click();
                           }));
        // The fresh database's first row is named "Horgászegyesület"; an empty table shows an
        // empty name.
        QCOMPARE(nameShown, empty ? QString() : QStringLiteral("Horgászegyesület"));
        QCOMPARE(limits, QList<int>({100, 5, 25, 50, 25, 25, 25, 11, 24}));
        QCOMPARE(tulajdonosRows(), QStringList{"Kárász HE|62/123-456|30/987-6543|62/123-457|6720|Szeged|"
                                               "Tisza-part 1.|12345678106|11111111-22222222"});
        // No box is shown when OK succeeds.
        QVERIFY(MessageBoxHook::shown().isEmpty());
    }

    void ownerRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << ""
                                    << "Az egyesület nevét meg kell adni.";
        QTest::newRow("only blanks") << "   "
                                     << "Az egyesület nevét meg kell adni.";
        // The name is the key: renaming the first row to the second one's name.
        QTest::newRow("name of another row") << "Zsinóros HE"
                                             << "Hiányos, vagy hibás adatmegadás\r\n"
                                                "Ismétlődő kulcs";
    }
    void ownerRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // A second row whose name is the key value that the first row is renamed to.
        Db::exec("INSERT INTO tulajdonos (tulajdonos) VALUES ('Zsinóros HE')");
        const QStringList before = tulajdonosRows();
        bool openAfter = false;
        // After the refused OK, Mégsem makes TulajdonosSzerkeszt return false.
        QVERIFY(driveModal([&] { QVERIFY(!TulajdonosSzerkeszt()); },
                           [&](QDialog *dlg) {
                               auto *t = qobject_cast<Tfrm_Tulajdonos *>(dlg);
                               QVERIFY(t);
                               retype(t->findChild<QLineEdit *>("DBEdit1"), name);
                               t->findChild<QPushButton *>("btnOK")->click();
                               // Still visible after the refused OK; the table is left as it was.
                               openAfter = t->isVisible();
                               t->findChild<QPushButton *>("btnMegsem")->click();
                           }));
        QVERIFY(openAfter);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QStringLiteral("Hiba"));
        QVERIFY2(MessageBoxHook::shown()[0].text.startsWith(message),
                 qPrintable(MessageBoxHook::shown()[0].text));
        QCOMPARE(tulajdonosRows(), before);
    }
};

QTEST_MAIN(TestBeallit)
#include "tst_beallit.moc"
