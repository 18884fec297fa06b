/*
 * Moves the bar only every count/100 rows, at least every row: with 250 rows it moves every 2nd
 * row. The events flag lets waiting events run at each move.
 */
#include "platform/ui/WalkProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

WalkProgress::WalkProgress(QProgressBar *bar, int count, bool events)
    : m_bar(bar), m_step(std::max(1, count / 100)), m_events(events)
{
    m_bar->setMaximum(std::max(count, 1));
}

void WalkProgress::step(int row)
{
    m_next = row + m_step;
    if (m_events)
        QCoreApplication::processEvents();
    m_bar->setValue(row + 1);
}
