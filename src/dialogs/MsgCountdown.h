#pragma once

/**
 * The message window's clock: it stays a whole number of seconds and beeps at every tick before
 * the last one. A stay of 1 second or less closes at the first tick without a beep.
 */
class MsgCountdown
{
public:
    enum class Action { Beep, Close };

    /** Starts over with \a seconds to stay and no tick counted. */
    void start(int seconds);
    /** Counts one tick and tells what the window does now. */
    Action tick();

    int seconds() const { return m_seconds; }
    int ticks() const { return m_ticks; }

private:
    int m_seconds = 3;
    int m_ticks = 0;
};
