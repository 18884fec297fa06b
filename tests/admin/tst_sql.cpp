// The SQL console: a SELECT to the result grid, scripts split into statements
// as SQLite reads them and run one by one up to the first failure, the selection run alone, and the script
// files in code page 1250 with CR LF (UTF-8 files read as such). A transaction a
// script leaves open is ended as the user answers, never left on the connection.
#include "admin/SQL.h"
#include "foundation/Beall.h"
#include "foundation/Folders.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

namespace {

const QString NyitottTranzakcio = "A szkript nyitott tranzakciót hagyott. Véglegesíti a módosításokat?";

// A second workstation on the same tables, which gives up on a lock at once.
void masikMunkaallomas(const TestDataFolder &folder)
{
    folder.openOther("masik");
    Db::exec(Db::engine("masik") == Db::Engine::SQLite ? "PRAGMA busy_timeout = 200" : "SET lock_timeout = '200ms'", {},
             "masik");
}

// This workstation can still save: a data set posts in its own transaction.
void tipusAtnevez(int tipus, const QString &nev)
{
    DataSet ds;
    ds.setTable("tipus", "Tipus");
    ds.open();
    QVERIFY(ds.locate("Tipus", tipus));
    ds.edit();
    ds.setValue("Tipus_nev", nev);
    ds.post();
}

} // namespace

class TestSql : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        Beall() = TBeall();
        MessageBoxHook::arm();
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt'), (2, 'Ifjúsági')");
        m_exported = 0;
        m_w = std::make_unique<Tfrm_SQL>([this](DataSet &ds) { m_exported = ds.recordCount(); });
        m_w->show();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    }
    void cleanup()
    {
        m_w.reset();
        MessageBoxHook::clear();
        FileDialogHook::clear();
        m_folder.reset();
    }

    void queryOrScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("query");
        QTest::newRow("small letters after blanks and line breaks")
            << "  \n\n  select tipus_nev from tipus order by tipus" << true;
        QTest::newRow("a comment first: a script") << "-- típusok\nSELECT * FROM tipus;" << false;
        QTest::newRow("a parenthesis first: a script") << "(SELECT 1);" << false;
        QTest::newRow("a query with its ; and a comment after it")
            << "SELECT tipus_nev FROM tipus ORDER BY tipus; -- a típusok\n"
            << true;
    }
    void queryOrScript()
    {
        QFETCH(QString, text);
        QFETCH(bool, query);
        m_w->editor()->setText(text);
        m_w->findChild<QAction *>("aFuttat")->trigger();
        auto *lapok = m_w->findChild<QTabWidget *>("PageControl1");
        QCOMPARE(lapok->currentIndex(), query ? 1 : 0);
        QCOMPARE(m_w->result()->isOpen(), query);
        QCOMPARE(m_w->findChild<QAction *>("aExport")->isEnabled(), query);
        if (query) {
            QCOMPARE(m_w->result()->recordCount(), 2);
            QCOMPARE(m_w->result()->valueAt(1, 0).toString(), QString("Ifjúsági"));
            m_w->findChild<QAction *>("aExport")->trigger();
            QCOMPARE(m_exported, 2);
        }
    }

    void scriptStopsAtTheFirstFailure()
    {
        m_w->editor()->setText("UPDATE tipus SET szin = 1 WHERE tipus = 1;\n"
                               "UPDATE nincs SET x = 1;\n"
                               "UPDATE tipus SET szin = 3 WHERE tipus = 2;");
        m_w->findChild<QAction *>("aFuttat")->trigger();
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1").toInt(), 1);
        QVERIFY(Db::scalar("SELECT szin FROM tipus WHERE tipus = 2").isNull());
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
        QVERIFY(MessageBoxHook::shown()[0].text.startsWith("SQL hiba:\r\n"));
        QVERIFY(MessageBoxHook::shown()[0].text.contains("nincs"));
        auto *progress = m_w->findChild<QProgressBar *>("ProgressBar1");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->value(), 1);
        QCOMPARE(progress->maximum(), 3);
    }

    void everyStatementRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("szin");
        QTest::addColumn<QString>("nev");
        QTest::newRow("the last one without ;") << "UPDATE tipus SET szin = 7" << 7 << "Felnőtt";
        QTest::newRow("with ;") << "UPDATE tipus SET szin = 7;" << 7 << "Felnőtt";
        QTest::newRow("a comment only before ;") << "-- semmi\n;" << 0 << "Felnőtt";
        QTest::newRow("; inside a literal")
            << "UPDATE tipus SET tipus_nev = 'a;b' WHERE tipus = 1;\nUPDATE tipus SET szin = 5" << 5 << "a;b";
        QTest::newRow("; inside comments")
            << "/* első; */ UPDATE tipus SET szin = 4; -- második;\nUPDATE tipus SET tipus_nev = 'X'" << 4 << "X";
    }
    void everyStatementRuns()
    {
        QFETCH(QString, text);
        QFETCH(int, szin);
        QFETCH(QString, nev);
        m_w->editor()->setText(text);
        m_w->findChild<QAction *>("aFuttat")->trigger();
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("SQL futtatás kész."));
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1").toInt(), szin);
        QCOMPARE(Db::scalar("SELECT tipus_nev FROM tipus WHERE tipus = 1").toString(), nev);
        QVERIFY(!m_w->findChild<QProgressBar *>("ProgressBar1")->isVisible());
    }

    void selectionRunsAlone()
    {
        m_w->editor()->setText("UPDATE tipus SET szin = 1;\nUPDATE tipus SET szin = 2 WHERE tipus = 2;\n");
        m_w->editor()->setSelection(1, 0, 1, 42);
        QCOMPARE(m_w->editor()->selectedText(), QString("UPDATE tipus SET szin = 2 WHERE tipus = 2;"));
        QTest::keyClick(m_w->editor(), Qt::Key_F5);
        QVERIFY(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1").isNull());
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 2").toInt(), 2);
    }

    // A query is one statement: what follows a SELECT is never dropped unseen,
    // nothing of the text runs.
    void queryFollowedByStatementsRunsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("an update after the query") << "SELECT * FROM tipus;\nUPDATE tipus SET szin = 9;";
        QTest::newRow("a second query") << "select 1; select 2";
        QTest::newRow("an update after the query, no ; at its end") << "SELECT 1; UPDATE tipus SET szin = 9";
    }
    void queryFollowedByStatementsRunsNothing()
    {
        QFETCH(QString, text);
        m_w->editor()->setText(text);
        QTest::keyClick(m_w->editor(), Qt::Key_F5);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].caption, QString("Hiba"));
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("SQL hiba:\r\nEgy lekérdezés csak egy utasítás "
                                                          "lehet; a többi utasítást szkriptként futtassa."));
        QVERIFY(!m_w->result()->isOpen());
        QVERIFY(!m_w->findChild<QAction *>("aExport")->isEnabled());
        QCOMPARE(m_w->findChild<QTabWidget *>("PageControl1")->currentIndex(), 0);
        QCOMPARE(Db::scalar("SELECT count(*) FROM tipus WHERE szin = 9").toInt(), 0);
    }

    // Ctrl+A and typing replace the selection: F5 then runs the new text.
    void typedOverSelectionRuns()
    {
        m_w->editor()->setText("UPDATE tipus SET szin = 1;");
        QTest::keyClick(m_w->editor(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(m_w->editor()->hasSelectedText());
        typeText(m_w->editor(), "UPDATE tipus SET szin = 2 WHERE tipus = 2;");
        QTest::keyClick(m_w->editor(), Qt::Key_F5);
        QCOMPARE(MessageBoxHook::shown().size(), 1);
        QCOMPARE(MessageBoxHook::shown()[0].text, QString("SQL futtatás kész."));
        QVERIFY(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1").isNull());
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 2").toInt(), 2);
    }

    // A script that ran leaves one history row with its text, stored or
    // rolled back together with the script's own open transaction.
    void scriptLeavesOneHistoryRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // to the open-transaction question
        QTest::addColumn<int>("rows");
        QTest::newRow("two statements") << "UPDATE tipus SET szin = 1;\nUPDATE tipus SET szin = 2;"
                                        << QMessageBox::NoButton << 1;
        QTest::newRow("first statement fails") << "UPDATE nincs SET x = 1;" << QMessageBox::NoButton << 0;
        QTest::newRow("open transaction committed") << "BEGIN; UPDATE tipus SET szin = 1;" << QMessageBox::Yes << 1;
        QTest::newRow("open transaction rolled back") << "BEGIN; UPDATE tipus SET szin = 1;" << QMessageBox::No << 0;
    }
    void scriptLeavesOneHistoryRow()
    {
        QFETCH(QString, text);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, rows);
        if (answer != QMessageBox::NoButton) {
            MessageBoxHook::expect(QMessageBox::Ok); // "SQL futtatás kész."
            MessageBoxHook::expect(answer);
        }
        m_w->editor()->setText(text);
        m_w->findChild<QAction *>("aFuttat")->trigger();
        QCOMPARE(storedRows("SELECT tabla, uj FROM valtozas"), rows ? QStringList{"SQL|" + text} : QStringList());
    }

    // "Bezár" has no shortcut: Esc in the editor keeps the window and the script.
    void escKeepsTheScript()
    {
        m_w->editor()->setText("UPDATE tipus SET szin = 1;");
        QTest::keyClick(m_w->editor(), Qt::Key_Escape);
        QTest::keyClick(m_w.get(), Qt::Key_Escape);
        QVERIFY(m_w->isVisible());
        QCOMPARE(m_w->editor()->text(), QString("UPDATE tipus SET szin = 1;"));
    }

    // BEGIN without COMMIT: after the run's own message the user is asked;
    // Igen commits, Nem rolls back, and either way the connection is free:
    // this workstation saves and another one writes right afterwards.
    void openTransactionEndsAsAnswered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("igen");
        QTest::addColumn<QString>("runMessage");
        QTest::addColumn<QString>("szin");
        const QString kesz = "BEGIN; UPDATE tipus SET szin = 7 WHERE tipus = 1;";
        const QString hibas = "BEGIN; UPDATE tipus SET szin = 7 WHERE tipus = 1;\nUPDATE nincs SET x = 1;";
        QTest::newRow("finished, Igen commits") << kesz << true << "SQL futtatás kész."
                                                << "7";
        QTest::newRow("finished, Nem rolls back") << kesz << false << "SQL futtatás kész."
                                                  << "";
        QTest::newRow("stopped by an error, Igen commits") << hibas << true << "SQL hiba:"
                                                           << "7";
        QTest::newRow("stopped by an error, Nem rolls back") << hibas << false << "SQL hiba:"
                                                             << "";
    }
    void openTransactionEndsAsAnswered()
    {
        QFETCH(QString, text);
        QFETCH(bool, igen);
        QFETCH(QString, runMessage);
        QFETCH(QString, szin);
        masikMunkaallomas(*m_folder);
        MessageBoxHook::expect(QMessageBox::Ok);
        MessageBoxHook::expect(igen ? QMessageBox::Yes : QMessageBox::No);
        m_w->editor()->setText(text);
        QTest::keyClick(m_w->editor(), Qt::Key_F5);
        const auto &shown = MessageBoxHook::shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.startsWith(runMessage));
        QCOMPARE(shown[1].caption, QString("Megerősítés"));
        QCOMPARE(shown[1].text, NyitottTranzakcio);
        QCOMPARE(shown[1].icon, QMessageBox::Question);

        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1", {}, "masik").toString(), szin);
        // The row the script changed: on a server only its lock would stop the other workstation.
        Db::exec("UPDATE tipus SET szin = 8 WHERE tipus = 1", {}, "masik");
        tipusAtnevez(2, "Ifjú");
        QCOMPARE(storedRows("SELECT tipus, szin, tipus_nev FROM tipus ORDER BY tipus"),
                 QStringList({"1|8|Felnőtt", "2|null|Ifjú"}));

        // Nothing left to ask when the window closes.
        m_w->findChild<QAction *>("aBezar")->trigger();
        QVERIFY(!m_w->isVisible());
        QCOMPARE(MessageBoxHook::shown().size(), 2);
        Db::close("masik");
    }

    // The commit waits for another workstation's reading and gives up: the
    // failure is shown and the transaction stays for the user to decide.
    // Closing the window asks again, until the transaction is ended. The file
    // alone: on a server a reader never holds up a commit.
    void closingAsksWhileATransactionIsOpen()
    {
        if (Db::engine() != Db::Engine::SQLite)
            QSKIP("a reader holds up a commit only on the file");
        masikMunkaallomas(*m_folder);
        Db::exec("PRAGMA busy_timeout = 200");
        auto olvaso = std::make_unique<Db::Statement>("SELECT * FROM tipus", "masik");
        QVERIFY(olvaso->step()); // holds the file for reading
        MessageBoxHook::expect(QMessageBox::Ok);
        MessageBoxHook::expect(QMessageBox::Yes);
        m_w->editor()->setText("BEGIN; UPDATE tipus SET szin = 7 WHERE tipus = 1;");
        QTest::keyClick(m_w->editor(), Qt::Key_F5);
        const auto &shown = MessageBoxHook::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].text, NyitottTranzakcio);
        QCOMPARE(shown[2].caption, QString("Hiba"));
        QVERIFY(shown[2].text.startsWith("SQL hiba:\r\n"));
        QVERIFY(m_w->isVisible());
        olvaso.reset();

        // Igen once more while the reader is gone: the close commits.
        MessageBoxHook::expect(QMessageBox::Yes);
        m_w->close();
        QVERIFY(!m_w->isVisible());
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[3].caption, QString("Megerősítés"));
        QCOMPARE(shown[3].text, NyitottTranzakcio);
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1", {}, "masik").toInt(), 7);
        Db::exec("UPDATE tipus SET szin = 8 WHERE tipus = 2", {}, "masik");
        tipusAtnevez(2, "Ifjú");
        Db::close("masik");
    }

    void filesInCodePage1250WithCrLf()
    {
        const QString file = m_folder->root() + "/tipusok.sql";
        m_w->editor()->setText("-- Ifjúsági és őszi típusok\nSELECT * FROM tipus;\n");
        FileDialogHook::expect(file);
        m_w->findChild<QAction *>("aMent")->trigger();
        QCOMPARE(fileBytes(file),
                 QByteArray("-- Ifj\xfas\xe1gi \xe9s \xf5szi t\xedpusok\r\nSELECT * FROM tipus;\r\n"));
        QCOMPARE(FileDialogHook::asked()[0].caption, QString("SQL mentése"));
        QCOMPARE(FileDialogHook::asked()[0].start, folders().program + "/SQL");

        // "Új SQL file" keeps the name: the next save proposes it.
        m_w->findChild<QAction *>("aUj")->trigger();
        QVERIFY(m_w->editor()->text().isEmpty());
        m_w->findChild<QAction *>("aMent")->trigger(); // cancelled by the hook
        QCOMPARE(FileDialogHook::asked()[1].start, file);

        FileDialogHook::expect(file);
        m_w->findChild<QAction *>("aMegnyit")->trigger();
        QCOMPARE(m_w->editor()->text(), QString("-- Ifjúsági és őszi típusok\nSELECT * FROM tipus;\n"));
        QCOMPARE(m_w->fileName(), file);
    }

    void utf8FileReadAsUtf8()
    {
        const QString file = m_folder->root() + "/utf8.sql";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SELECT 'őz' AS állat;\n");
        f.close();
        m_w->betolt(file);
        QCOMPARE(m_w->editor()->text(), QString("SELECT 'őz' AS állat;\n"));
    }

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<Tfrm_SQL> m_w;
    int m_exported = 0;
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
