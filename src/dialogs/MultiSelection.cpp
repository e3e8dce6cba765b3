/*
 * Keeps one mark per data row. Rows outside the list are ignored when toggling and read as
 * unselected.
 */
#include "dialogs/MultiSelection.h"

void MultiSelection::reset(int rows)
{
    // A zero or negative count gives an empty list.
    m_marks = QList<bool>(rows > 0 ? rows : 0, false);
    m_changed = false;
}

void MultiSelection::toggle(int row)
{
    if (row < 0 || row >= m_marks.size())
        return;
    m_marks[row] = !m_marks[row];
    m_changed = true;
}

bool MultiSelection::isSelected(int row) const
{
    return row >= 0 && row < m_marks.size() && m_marks.at(row);
}
