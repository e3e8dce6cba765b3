/*
 * Counts ticks against the stay: a 3-second stay beeps twice, then closes at the third tick.
 */
#include "dialogs/MsgCountdown.h"

void MsgCountdown::start(int seconds)
{
    m_seconds = seconds;
    m_ticks = 0;
}

MsgCountdown::Action MsgCountdown::tick()
{
    ++m_ticks;
    return m_ticks < m_seconds ? Action::Beep : Action::Close;
}
