#pragma once

#include <QList>

/**
 * The marks of the multi-select list: one selected flag per data row and whether the clerk has
 * clicked a data row since the list was loaded. Rows are counted from 0 over the data rows.
 */
class MultiSelection
{
public:
    /** Starts over with \a rows unmarked rows and nothing clicked. */
    void reset(int rows);
    /** A click on a data row turns its mark over; rows outside the list change nothing. */
    void toggle(int row);

    int rowCount() const { return m_marks.size(); }
    bool isSelected(int row) const;
    bool changed() const { return m_changed; }
    /** The answer of the list: a data row was clicked and the clerk did not cancel. */
    bool result(bool cancelled) const { return !cancelled && m_changed; }

private:
    QList<bool> m_marks;
    bool m_changed = false;
};
