// The SQL console: a SELECT to the result grid, scripts split into statements
// as SQLite reads them and run one by one up to the first failure, the selection run alone, and the script
// files in code page 1250 with CR LF (UTF-8 files read as such).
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
