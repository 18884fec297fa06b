// Work done in slices after a widget's first paint: nothing before it, slices
// until the step says it is done with the keys handled between them, a fresh
// start that waits for the next paint, a stop, a closed window, and a step that
// fails: its error shown once and the work ended.
#include "foundation/Error.h"
#include "platform/ui/WorkAfterPaint.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Busy for ms, as a step of real work is.
void busy(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
    }
}

// A line edit that notes, after each of its paints, how many steps had run.
class Painted : public QLineEdit {
public:
    explicit Painted(const int &calls) : m_calls(calls) { resize(240, 30); }
    QList<int> callsAtPaint;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QLineEdit::paintEvent(e);
        callsAtPaint << m_calls;
    }

private:
    const int &m_calls;
};

enum class Ending { Stop, StartAfresh, Close, Minimize };

} // namespace

Q_DECLARE_METATYPE(Ending)

class tst_UiWorkAfterPaint : public QObject {
    Q_OBJECT

private slots:
    // Started before the window shows: a grab of the hidden widget runs
    // nothing; the first paint comes before the first step.
    void noSliceBeforeTheFirstPaint()
    {
        int calls = 0;
        Painted w(calls);
        WorkAfterPaint work(&w, 10, [&] { return ++calls < 5; });
        work.start();
        w.grab();
        QTest::qWait(50);
        QCOMPARE(calls, 0);
        QVERIFY(work.running());
        w.show();
        QTRY_VERIFY(!work.running());
        QVERIFY(!w.callsAtPaint.isEmpty());
        QCOMPARE(w.callsAtPaint.first(), 0);
        QCOMPARE(calls, 5);
    }

    // The step runs slice after slice until it gives false, a key typed
    // meanwhile is handled before the work ends, and nothing runs after.
    void slicesUntilTheStepIsDone()
    {
        const int Steps = 60;
        int calls = 0;
        Painted w(calls);
        WorkAfterPaint work(&w, 10, [&] {
            busy(2);
            return ++calls < Steps;
        });
        QList<bool> progress;
        connect(&work, &WorkAfterPaint::progressed, this, [&](bool complete) {
            if (progress.isEmpty())
                QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
            progress << complete;
        });
        int callsAtKey = -1;
        connect(&w, &QLineEdit::textChanged, this, [&] { callsAtKey = calls; });
        work.start();
        w.show();
        QTRY_VERIFY(!work.running());
        QCOMPARE(calls, Steps);
        QVERIFY2(progress.size() > 1, qPrintable(QString::number(progress.size())));
        QCOMPARE(progress.count(true), 1);
        QVERIFY(progress.last());
        QCOMPARE(w.text(), QStringLiteral("x"));
        QVERIFY2(callsAtKey >= 0 && callsAtKey < Steps, qPrintable(QString::number(callsAtKey)));
        w.update();
        QTest::qWait(50);
        QCOMPARE(calls, Steps);
        QCOMPARE(progress.size(), progress.count(false) + 1);
    }

    // The work ended or started afresh while it goes on, from outside or from
    // within a step (as a nested event loop of the step would): stopped, it
    // runs no more, not even after a paint; started afresh, it runs again only
    // after the next paint; closing the window stops it, minimizing does not.
    void stopOrStartAfresh_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("inStep");
        QTest::newRow("stop") << Ending::Stop << false;
        QTest::newRow("stop in a step") << Ending::Stop << true;
        QTest::newRow("start afresh") << Ending::StartAfresh << false;
        QTest::newRow("start afresh in a step") << Ending::StartAfresh << true;
        QTest::newRow("window closed") << Ending::Close << false;
        QTest::newRow("window closed in a step") << Ending::Close << true;
        QTest::newRow("window minimized") << Ending::Minimize << false;
    }
    void stopOrStartAfresh()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, inStep);
        int calls = 0;
        Painted w(calls);
        WorkAfterPaint *work = nullptr;
        const auto end = [&] {
            switch (ending) {
            case Ending::Stop:
                work->stop();
                break;
            case Ending::StartAfresh:
                work->start();
                break;
            case Ending::Close:
                w.close();
                break;
            case Ending::Minimize: {
                QHideEvent e;
                QSpontaneKeyEvent::setSpontaneous(&e);
                qApp->notify(&w, &e);
                break;
            }
            }
        };
        const int EndAt = 20;
        work = new WorkAfterPaint(&w, 5, [&] {
            busy(1);
            if (++calls == EndAt && inStep)
                end();
            return true;
        });
        int progressed = 0;
        connect(work, &WorkAfterPaint::progressed, this, [&] { ++progressed; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        work->start();
        w.update();
        QTRY_VERIFY(calls >= EndAt);
        if (!inStep)
            end();
        const int ended = calls;
        if (inStep)
            QCOMPARE(ended, EndAt);  // not one more step in that slice
        const int progressedThen = progressed;
        QTest::qWait(50);
        if (ending == Ending::Minimize) {
            QTRY_VERIFY(calls > ended);
            QVERIFY(work->running());
            return;
        }
        QCOMPARE(calls, ended);
        QCOMPARE(progressed, progressedThen);
        QCOMPARE(work->running(), ending == Ending::StartAfresh);
        w.callsAtPaint.clear();
        w.show();
        w.update();
        if (ending == Ending::StartAfresh) {
            QTRY_VERIFY(calls > ended);
            QVERIFY(!w.callsAtPaint.isEmpty());
            QCOMPARE(w.callsAtPaint.first(), ended);
        } else {
            QTRY_VERIFY(!w.callsAtPaint.isEmpty());
            QTest::qWait(50);
            QCOMPARE(calls, ended);
        }
    }

    // A step that fails: its message is shown once, in a real box whose own
    // event loop runs while it is open, and no step runs after it; finish()
    // fails the same way.
    void failingStepShownOnce_data()
    {
        QTest::addColumn<bool>("finishing");
        QTest::newRow("in a slice") << false;
        QTest::newRow("finish()") << true;
    }
    void failingStepShownOnce()
    {
        QFETCH(bool, finishing);
        const int FailAt = 30;
        int calls = 0;
        Painted w(calls);
        WorkAfterPaint work(&w, 5, [&] {
            busy(1);
            if (++calls == FailAt)
                throw VornError(QStringLiteral("A lista nem olvasható."));
            return true;
        });
        int failed = 0;
        connect(&work, &WorkAfterPaint::failed, this, [&] { ++failed; });
        bool finished = true;
        bool failedInTime = true;
        QStringList texts;
        const int boxes = driveModals(
            [&] {
                if (finishing) {
                    finished = work.finish();
                } else {
                    w.show();
                    work.start();
                    failedInTime = QTest::qWaitFor([&] { return failed > 0; }, 10000);
                }
            },
            [&](QDialog *box) {
                texts << qobject_cast<QMessageBox *>(box)->text();
                QTest::qWait(100);  // the box open: the work's timer would fire now
            });
        QVERIFY(failedInTime);
        QCOMPARE(boxes, 1);
        QCOMPARE(texts, QStringList{QStringLiteral("A lista nem olvasható.")});
        QCOMPARE(failed, 1);
        QCOMPARE(calls, FailAt);
        QCOMPARE(finished, !finishing);
        QVERIFY(!work.running());
        w.show();
        w.update();
        QTest::qWait(50);
        QCOMPARE(calls, FailAt);
    }
};

QTEST_MAIN(tst_UiWorkAfterPaint)
#include "tst_ui_workafterpaint.moc"
