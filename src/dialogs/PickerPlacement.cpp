/*
 * Puts a picker window beside the field that opened it. place finds the field's rectangle on
 * screen and the screen it is on, and besideField works out the top-left corner.
 * placeOrBottomRight falls back to the bottom-right placement when there is no visible field.
 */
#include "dialogs/PickerPlacement.h"

#include "app/Utilities.h"
#include "ui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

bool PickerPlacement::place(QWidget& picker) const
{
    if (!m_field || !m_field->isVisible())
        return false;
    const QRect field(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
    // The screen under the field's centre is used; if none is found there, the field's own screen
    // is used.
    const QScreen* screen = QGuiApplication::screenAt(field.center());
    if (!screen)
        screen = m_field->screen();
    if (!screen)
        return false;
    picker.move(besideField(field, picker.frameGeometry().size(), screen->availableGeometry()));
    return true;
}

void PickerPlacement::placeOrBottomRight(QWidget& picker) const
{
    if (!place(picker))
        PlaceFormBottomRight(&picker);
}

QPoint PickerPlacement::besideField(const QRect& field, const QSize& size, const QRect& screen)
{
    constexpr int Gap = 2;
    int y = field.bottom() + 1 + Gap;
    // QRect's bottom is inclusive, hence the +1. The picker moves above the field only when it
    // fits there whole; otherwise it stays below and the clamp further down pulls it up onto the
    // screen.
    if (y + size.height() > screen.bottom() + 1 && field.top() - Gap - size.height() >= screen.top())
        y = field.top() - Gap - size.height();
    // std::max keeps the upper bound from falling below the lower one, so a picker wider than the
    // screen is aligned with the screen's left edge.
    const int x =
        std::clamp(field.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}
