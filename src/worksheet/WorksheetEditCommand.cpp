/*
 * Undo and redo replay the stored changes through the worksheet, one way or the other. holds
 * compares every changed cell's content and allocation flag with the after or before side of its
 * change.
 */
#include "worksheet/WorksheetEditCommand.h"

WorksheetEditCommand::WorksheetEditCommand(WorksheetModel& sheet, QList<WorksheetModel::Change> changes)
    : m_sheet(sheet), m_changes(std::move(changes))
{
}

void WorksheetEditCommand::undo()
{
    // false replays toward the before side of each change.
    m_sheet.replay(m_changes, false);
}

void WorksheetEditCommand::redo()
{
    m_sheet.replay(m_changes, true);
}

bool WorksheetEditCommand::holds(bool done) const
{
    for (const WorksheetModel::Change& c : m_changes) {
        // One cell differing, in content or allocation, is enough for false; an empty change list
        // holds.
        if (m_sheet.content(c.row, c.col) != (done ? c.after : c.before))
            return false;
        if (m_sheet.isAllocated(c.row, c.col) != (done ? c.allocatedAfter : c.allocatedBefore))
            return false;
    }
    return true;
}
