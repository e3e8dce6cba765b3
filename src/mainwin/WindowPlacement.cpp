#include "mainwin/WindowPlacement.h"

#include "mainwin/RememberedOptions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

WindowPlacement::WindowPlacement(QWidget& window) : m_window(window) {}

void WindowPlacement::show()
{
    const RememberedOptions options = RememberedOptions::load();
    QRect geometry = options.windowGeometry;
    if (geometry.isValid()) {
        const QScreen* screen = QGuiApplication::screenAt(geometry.center());
        if (screen) {
            // Never larger than the screen it is on, e.g. after a change of resolution.
            const QRect room = screen->availableGeometry();
            geometry.setSize(geometry.size().boundedTo(room.size()));
            m_window.setGeometry(geometry);
            m_fromMemory = true;
        } else {
            // The screen it was left on is gone: keep the size, the window is centred.
            m_window.resize(geometry.size());
        }
    }
    m_shown = true;
    if (options.windowMaximized || !geometry.isValid())
        m_window.showMaximized();
    else
        m_window.showNormal();
}

void WindowPlacement::remember() const
{
    if (m_shown)
        RememberedOptions::saveWindowPlacement(m_window.normalGeometry(), m_window.isMaximized());
}
