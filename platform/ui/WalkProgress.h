#pragma once
// The progress bar of a walk over many rows (an export): it moves, and the
// events waiting meanwhile (a click on the stop button) are handled, only at
// every hundredth of the way, so a long walk spends its time on the rows.
class QProgressBar;

class WalkProgress {
public:
    // A walk of count rows; with events set, waiting events are handled at
    // every step.
    WalkProgress(QProgressBar *bar, int count, bool events);
    // Before the row (0-based) is written; at a step the bar shows row + 1.
    void at(int row)
    {
        if (row >= m_next)
            step(row);
    }

private:
    void step(int row);
    QProgressBar *m_bar;
    int m_step;
    int m_next = 0;
    bool m_events;
};
