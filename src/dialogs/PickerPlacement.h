#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

/**
 * Where a picker window opens: just below the field that opened it, or just above when the
 * screen has no room below, always whole on the field's screen. Without a field the picker
 * opens where it always did.
 */
class PickerPlacement
{
public:
    /** The field the next showing opens beside; nullptr for none. */
    void setField(QWidget* field) { m_field = field; }
    QWidget* field() const { return m_field; }

    /** Moves \a picker beside the field; false (and nothing moved) when there is no field. */
    bool place(QWidget& picker) const;
    /** Beside the field, or at the screen's bottom-right corner when there is none. */
    void placeOrBottomRight(QWidget& picker) const;

    /** Top-left corner for a picker of \a size beside a field at \a field (both in screen
        coordinates) on a screen whose usable area is \a screen. */
    static QPoint besideField(const QRect& field, const QSize& size, const QRect& screen);

private:
    QPointer<QWidget> m_field;
};
