/*
 * Runs a step function in time slices, starting after the watched widget's first visible paint.
 * start sets the WaitingForPaint state. The event filter turns that into Slicing and fires a
 * zero-interval single-shot timer. Each slice calls step for about sliceMs and restarts the timer
 * while the state is still Slicing. run wraps the loop in runGuarded; a failure stops the work and
 * emits failed, and a non-spontaneous hide stops it too.
 */
#include "platform/ui/WorkAfterPaint.h"

#include "platform/ui/Guard.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

WorkAfterPaint::WorkAfterPaint(QWidget *painted, int sliceMs, std::function<bool()> step)
    : QObject(painted), m_painted(painted), m_sliceMs(sliceMs), m_step(std::move(step))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &WorkAfterPaint::slice);
    painted->installEventFilter(this);
}

void WorkAfterPaint::start()
{
    m_timer.stop();
    m_state = State::WaitingForPaint;
}

void WorkAfterPaint::stop()
{
    m_timer.stop();
    m_state = State::Idle;
}

bool WorkAfterPaint::finish()
{
    m_timer.stop();
    m_state = State::Slicing;
    // finish switches to Slicing from any state and runs with no time limit until step gives false
    // or the state changes.
    return run(-1);
}

bool WorkAfterPaint::eventFilter(QObject *, QEvent *e)
{
    // A grab of the hidden widget paints too, but shows nothing yet.
    if (e->type() == QEvent::Paint && m_state == State::WaitingForPaint && m_painted->isVisible()) {
        m_state = State::Slicing;
        m_timer.start();  // the first slice once this paint is done
    } else if (e->type() == QEvent::Hide && !e->spontaneous()) {
        stop();  // closed, not minimized
    }
    return false;
}

void WorkAfterPaint::slice()
{
    run(m_sliceMs);
    if (m_state == State::Slicing)
        m_timer.start();
}

bool WorkAfterPaint::run(qint64 ms)
{
    const bool ok = runGuarded(m_painted, [&] {
        QElapsedTimer t;
        t.start();
        bool more = true;
        // The time is checked only before each step, so one long step can run past the slice. The
        // state is checked too, because the state can change while a step waits.
        while (more && m_state == State::Slicing && (ms < 0 || t.elapsed() < ms))
            more = m_step();
        if (m_state != State::Slicing)
            return;  // stopped or started afresh while a step waited
        if (!more)
            m_state = State::Idle;
        emit progressed(!more);
    });
    if (!ok) {
        stop();
        emit failed();
    }
    return ok;
}
