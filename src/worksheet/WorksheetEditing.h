#pragma once

#include "worksheet/WorksheetModel.h"

#include <QList>

/**
 * The clerk's commands on a selection of worksheet cells, as the edits they make (to be taken as
 * one step by WorksheetModel::applyEdits). Cells the command does not apply to are left out.
 */
class WorksheetEditing
{
public:
    /**
     * Delete: every selected delivery cell that holds a quantity other than 0 gets "0". The
     * editing rule lets no delivery cell be emptied (an empty cell is "nothing was built here"),
     * and 0 is what the save writes for a cleared line: the cell says what will be saved. Empty
     * cells and read-only cells stay as they are.
     */
    static QList<WorksheetModel::CellText> clearing(const WorksheetModel& sheet,
                                                    const QList<WorksheetModel::CellRef>& cells);

    /**
     * "依訂貨量配送": for every selected cell of a store's column pair, that store's delivery cell
     * of the row gets what the store ordered; where it ordered nothing, a delivery cell holding a
     * quantity gets 0 and an empty one stays empty.
     */
    static QList<WorksheetModel::CellText> asOrdered(const WorksheetModel& sheet,
                                                     const QList<WorksheetModel::CellRef>& cells);
};
