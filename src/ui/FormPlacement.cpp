/*
 * Moves a window to the bottom-right corner or the centre of the screen it is on, keeping a fixed
 * task-bar allowance above the bottom edge; a null window or a missing screen leaves it where it
 * is.
 */
#include "ui/FormPlacement.h"

#include "app/Utilities.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{
constexpr double TaskbarTwips = 375;

// A window not yet on a screen falls back to the primary screen; with no screen at all the
// rectangle is empty.
QRect screenOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
} // namespace

void PlaceFormBottomRight(QWidget* window)
{
    if (!window)
        return;
    const QRect screen = screenOf(window);
    if (screen.isEmpty())
        return;
    // The frame size is used, so the title bar and borders stay on the screen too.
    const QSize size = window->frameGeometry().size();
    // From the screen's own corner, so a window on a second screen stays on it.
    window->move(screen.x() + screen.width() - size.width(),
                 screen.y() + screen.height() - size.height() - twips::toPixels(TaskbarTwips));
}

void CenterForm(QWidget* window)
{
    if (!window)
        return;
    const QRect screen = screenOf(window);
    if (screen.isEmpty())
        return;
    const QSize size = window->frameGeometry().size();
    window->move(screen.x() + (screen.width() - size.width()) / 2,
                 screen.y() + (screen.height() - size.height() - twips::toPixels(TaskbarTwips)) / 2);
}
