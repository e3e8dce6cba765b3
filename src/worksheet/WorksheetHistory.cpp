/*
 * Keeps its own undo and redo lists of the change steps the model announces, and replays them
 * through WorksheetModel::replay. Both lists are dropped whenever the sheet's layout changes, or
 * when a step no longer matches the cells it would act on.
 */
#include "worksheet/WorksheetHistory.h"

WorksheetHistory::WorksheetHistory(WorksheetModel& sheet, QObject* parent) : QObject(parent), m_sheet(sheet)
{
    connect(&m_sheet, &WorksheetModel::edited, this, &WorksheetHistory::record);
    // Cells are addressed by row and column: a new layout leaves nothing to go back to.
    connect(&m_sheet, &QAbstractItemModel::modelReset, this, &WorksheetHistory::clear);
    connect(&m_sheet, &QAbstractItemModel::columnsInserted, this, &WorksheetHistory::clear);
    connect(&m_sheet, &QAbstractItemModel::rowsRemoved, this, &WorksheetHistory::clear);
}

// A new step drops the redo list, because those steps start from a state the sheet no longer
// holds.
void WorksheetHistory::record(const Step& step)
{
    m_undo.append(step);
    m_redo.clear();
    emit changed();
}

void WorksheetHistory::clear()
{
    // Emits changed only when something was actually dropped.
    if (m_undo.isEmpty() && m_redo.isEmpty())
        return;
    m_undo.clear();
    m_redo.clear();
    emit changed();
}

bool WorksheetHistory::holds(const Step& step, bool after) const
{
    for (const WorksheetModel::Change& c : step) {
        if (m_sheet.content(c.row, c.col) != (after ? c.after : c.before))
            return false;
        if (m_sheet.isAllocated(c.row, c.col) != (after ? c.allocatedAfter : c.allocatedBefore))
            return false;
    }
    return true;
}

WorksheetHistory::Outcome WorksheetHistory::move(QList<Step>& from, QList<Step>& to, bool forward, int* cells)
{
    if (from.isEmpty())
        return Outcome::Nothing;
    // Undoing needs the cells to still show the step's after values, and redoing needs its before
    // values; otherwise the whole history is dropped instead of replaying over another change.
    if (!holds(from.constLast(), !forward)) {
        clear();
        return Outcome::CellsChanged;
    }
    Step step = from.takeLast();
    // replay does not emit edited, so the replayed step is not recorded a second time.
    m_sheet.replay(step, forward);
    if (cells)
        *cells = static_cast<int>(step.size());
    to.append(std::move(step));
    emit changed();
    return Outcome::Done;
}

WorksheetHistory::Outcome WorksheetHistory::undo(int* cells)
{
    return move(m_undo, m_redo, false, cells);
}

WorksheetHistory::Outcome WorksheetHistory::redo(int* cells)
{
    return move(m_redo, m_undo, true, cells);
}
