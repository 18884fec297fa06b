// Waiting for another workstation that holds a lock (the data folder's file,
// or a row on the database server): the wait cursor and the status text show
// it, the window keeps painting, and the waiting connection is left alone
// meanwhile; a lock held beyond the timeout ends the wait with the busy message.
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class tst_UiWait : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installWidgetBehaviour(); }

    // What another workstation holds: a row it changes, or the next key of a
    // table it stores a row in without its key; it ends its transaction as `end`
    // says, and this workstation's statement then goes on.
    void waitIsShownWhileTheWindowPaints_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a row changed") << "UPDATE tipus SET szin = 1 WHERE tipus = 1"
                                       << "UPDATE tipus SET szin = 7 WHERE tipus = 1"
                                       << "ROLLBACK"
                                       << "SELECT szin FROM tipus WHERE tipus = 1"
                                       << QStringList{"7"};
        QTest::newRow("a key taken") << "INSERT INTO tipus (Tipus_nev) VALUES ('Másik')"
                                     << "INSERT INTO tipus (Tipus_nev) VALUES ('Ez')"
                                     << "COMMIT"
                                     << "SELECT Tipus, Tipus_nev FROM tipus WHERE Tipus > 200 ORDER BY Tipus"
                                     << QStringList{"201|Másik", "202|Ez"};
    }
    void waitIsShownWhileTheWindowPaints()
    {
        QFETCH(QString, held);
        QFETCH(QString, statement);
        QFETCH(QString, end);
        QFETCH(QString, check);
        QFETCH(QStringList, expected);
        TestDataFolder folder;
        Db::Transaction tr;
        for (int i = 1; i <= 200; ++i)
            Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (?, ?)", {i, QStringLiteral("Típus %1").arg(i, 3, 10, QChar('0'))});
        tr.commit();
        DataSet ds;
        ds.setTable("tipus", "Tipus_nev");
        ds.open();
        GridModel model(&ds);
        model.setColumns({GridColumn{"Tipus_nev", "típus"}});

        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *grid = new GridView(&w);
        grid->setModel(&model);
        layout->addWidget(grid);
        w.resize(360, 240);
        PaintCounter counter;
        grid->viewport()->installEventFilter(&counter);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Another workstation writes; it ends after a while, well within the busy timeout.
        holdLock(folder, held);
        struct {
            bool waitCursor = false;
            QString text;
            bool textShown = false;
            int paints = -1;
            QVariant unreadRow;
        } seen;
        int paintsBefore = 0;
        QTimer::singleShot(150, [&] {
            paintsBefore = counter.paints;
            grid->viewport()->update();
        });
        QTimer::singleShot(400, [&] {
            seen.waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (auto *label = w.findChild<QLabel *>("lblVarakozas")) {
                seen.text = label->text();
                seen.textShown = label->isVisible() && w.rect().contains(label->geometry());
            }
            seen.paints = counter.paints - paintsBefore;
            seen.unreadRow = model.data(model.index(150, 0));
            Db::exec(end, {}, "masik");
        });
        try {
            Db::exec(statement);
        } catch (const DbError &e) {
            QFAIL(qPrintable("the wait ended in an error: " + e.message()));
        }
        QVERIFY(seen.waitCursor);
        QCOMPARE(seen.text, QStringLiteral("Várakozás egy másik munkaállomásra ..."));
        QVERIFY(seen.textShown);
        QVERIFY(seen.paints > 0);
        // A row nobody had read stays unread while its connection waits ...
        QCOMPARE(seen.unreadRow.toString(), QString());
        // ... and is read once the wait is over.
        QCOMPARE(model.data(model.index(150, 0)).toString(), QStringLiteral("Típus 151"));
        QCOMPARE(storedRows(check), expected);
        Db::close("masik");

        // Once the statement is through, the program looks as before.
        QTRY_VERIFY(!QApplication::overrideCursor());
        QTRY_VERIFY(!w.findChild<QLabel *>("lblVarakozas"));
    }

    void lockHeldBeyondTheTimeoutEndsWithTheBusyMessage()
    {
        TestDataFolder folder;
        Db::exec("INSERT INTO tipus (Tipus, Tipus_nev) VALUES (1, 'Felnőtt')");
        QWidget w;
        w.resize(360, 240);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        holdLock(folder);
        bool shown = false;
        QTimer::singleShot(1000, [&] { shown = w.findChild<QLabel *>("lblVarakozas") != nullptr; });
        QElapsedTimer waited;
        waited.start();
        try {
            Db::exec("UPDATE tipus SET szin = 7 WHERE tipus = 1");
            QFAIL("the statement went through the other's lock");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QString("Az adatbázist egy másik munkaállomás használja (zárolva); próbálja újra később."));
        }
        QVERIFY(shown);
        QVERIFY2(waited.elapsed() >= 7000, qPrintable(QString::number(waited.elapsed())));
        QTRY_VERIFY(!QApplication::overrideCursor());
        QTRY_VERIFY(!w.findChild<QLabel *>("lblVarakozas"));
        Db::exec("ROLLBACK", {}, "masik");
        Db::close("masik");
    }

    // A statement that is slow without waiting for anyone shows no wait.
    void slowStatementShowsNoWait()
    {
        TestDataFolder folder;
        QWidget w;
        w.resize(360, 240);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool shown = false;
        QTimer::singleShot(300, [&] { shown = w.findChild<QLabel *>("lblVarakozas") != nullptr; });
        QElapsedTimer took;
        took.start();
        Db::scalar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) "
                   "SELECT count(*) FROM n");
        QVERIFY2(took.elapsed() > 300, "the statement was too quick to tell");
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    // Another workstation writes and keeps its transaction open: the file's
    // write lock, or on a server the row's lock or the table's next key.
    static void holdLock(const TestDataFolder &folder, const QString &held = "UPDATE tipus SET szin = 1 WHERE tipus = 1")
    {
        folder.openOther("masik");
        Db::exec("BEGIN", {}, "masik");
        Db::exec(held, {}, "masik");
    }
};

QTEST_MAIN(tst_UiWait)
#include "tst_ui_wait.moc"
