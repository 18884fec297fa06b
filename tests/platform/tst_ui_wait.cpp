// Waiting for another workstation that holds the data folder's file: the wait
// cursor and the status text show it, the window keeps painting, and the
// waiting connection is left alone meanwhile.
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/WidgetBehaviour.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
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

    void waitIsShownWhileTheWindowPaints()
    {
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
        Db::open(folder.data(), "masik");
        Db::exec("BEGIN EXCLUSIVE", {}, "masik");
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
            Db::exec("ROLLBACK", {}, "masik");
        });
        try {
            Db::exec("UPDATE tipus SET szin = 7 WHERE tipus = 1");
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
        QCOMPARE(Db::scalar("SELECT szin FROM tipus WHERE tipus = 1").toInt(), 7);
        Db::close("masik");

        // Once the statement is through, the program looks as before.
        QTRY_VERIFY(!QApplication::overrideCursor());
        QTRY_VERIFY(!w.findChild<QLabel *>("lblVarakozas"));
    }
};

QTEST_MAIN(tst_UiWait)
#include "tst_ui_wait.moc"
