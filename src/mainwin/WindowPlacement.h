#pragma once

class QWidget;

/**
 * Where the main window opens: where the clerk left it (size, place, maximised), maximised the
 * first time, and what it remembers of that when the program ends.
 */
class WindowPlacement
{
public:
    explicit WindowPlacement(QWidget& window);

    /** Shows the window where it was left, never larger than the screen it lands on. */
    void show();
    /** The window went back to a remembered place: start-up leaves it there, uncentred. */
    bool placedFromMemory() const { return m_fromMemory; }
    /** Remembers the normal geometry and whether maximised; only after show(), so a window
        that never opened as the program's leaves the remembered place as it was. */
    void remember() const;

private:
    QWidget& m_window;
    bool m_shown = false;
    bool m_fromMemory = false;
};
