/*
 * Sorts key and focus events for the picker fields; the panels' event filters use them to decide
 * when to take typed text and when to open a picker.
 */
#include "mainwin/PickerKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace
{
Qt::KeyboardModifiers modifiersOf(const QKeyEvent& event)
{
    // The keypad flag tells where a key sits, not how it was pressed.
    return event.modifiers() & ~Qt::KeypadModifier;
}
} // namespace

bool isEnterKey(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           modifiersOf(event) == Qt::NoModifier;
}

bool opensPicker(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    if (event.key() == Qt::Key_F4)
        return modifiers == Qt::NoModifier;
    if (event.key() == Qt::Key_Down)
        return modifiers == Qt::AltModifier;
    return isEnterKey(event);
}

bool leftForGood(const QFocusEvent& event)
{
    // Focus lost to another window becoming active or to a popup does not count; tabbing, clicking
    // elsewhere and every other reason do.
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}
