#pragma once
// Slow work of a window done in slices after its first screen: the window
// shows at once and answers the keys between the slices while the rest is
// read or laid out.
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

class WorkAfterPaint : public QObject {
    Q_OBJECT
public:
    // step does a little of the work and gives false once it is all done.
    // Once started, the slices begin after the next paint of painted, each
    // calling step for about sliceMs; an error is shown over painted's window.
    // Hiding painted (its window closed) stops the work.
    WorkAfterPaint(QWidget *painted, int sliceMs, std::function<bool()> step);

    // Starts the work afresh (the window opened its data again): nothing runs
    // before the next paint.
    void start();
    void stop();
    // The rest of the work at once, without slices; false when a step failed.
    bool finish();
    // Started, and neither done nor stopped nor failed.
    bool running() const { return m_state != State::Idle; }

signals:
    // After each slice and after finish(); complete once step gave false.
    // Emitted inside the guard: what its slots throw fails the work.
    void progressed(bool complete);
    // A step failed; its error was shown once and the work stopped.
    void failed();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum class State { Idle, WaitingForPaint, Slicing };
    void slice();
    // Calls step while it gives true, for ms (all of it when negative); the
    // work ends when it is done, stopped or restarted meanwhile.
    bool run(qint64 ms);

    QWidget *m_painted;
    int m_sliceMs;
    std::function<bool()> m_step;
    QTimer m_timer;  // single shot: a slice that fails is not run again
    State m_state = State::Idle;
};
