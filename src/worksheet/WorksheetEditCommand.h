#pragma once

#include "worksheet/WorksheetModel.h"

#include <QList>
#include <QUndoCommand>

/**
 * One step the clerk took on the delivery cells (a typed cell, a paste, a fill, an allocation),
 * as every cell it changed held before and after it. Undo and redo put the cells back through the
 * worksheet; the worksheet asks holds() first, as a cell may have changed another way since.
 */
class WorksheetEditCommand : public QUndoCommand
{
public:
    WorksheetEditCommand(WorksheetModel& sheet, QList<WorksheetModel::Change> changes);

    void undo() override;
    void redo() override;

    /** True when the step's cells hold what it left (\a done) or what it found. */
    bool holds(bool done) const;
    int cellCount() const { return static_cast<int>(m_changes.size()); }

private:
    WorksheetModel& m_sheet;
    QList<WorksheetModel::Change> m_changes;
};
