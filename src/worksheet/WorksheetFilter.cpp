/*
 * Decides which worksheet rows a view filter shows, and searches the shown rows for a material,
 * going round from the row after the current one.
 */
#include "worksheet/WorksheetFilter.h"

#include "worksheet/WorksheetModel.h"

bool WorksheetFilter::shows(const WorksheetModel& sheet, Rows rows, int row)
{
    switch (rows) {
    case Rows::All:
        return true;
    case Rows::Ordered:
        return sheet.hasOrders(row);
    case Rows::Short:
        return sheet.rowShortage(row) != WorksheetModel::Shortage::None;
    case Rows::Edited:
        return sheet.rowHasUnsavedEdits(row);
    }
    return true;
}

int WorksheetFilter::findMaterial(const WorksheetModel& sheet, Rows rows, const QString& text, int afterRow)
{
    const int count = sheet.lastRow();
    const QString sought = text.trimmed();
    if (sought.isEmpty() || count == 0)
        return -1;
    for (int step = 1; step <= count; ++step) {
        // Rows run from 1 to count, and the double modulo keeps the result in that range: with
        // count 5 and afterRow 2 the steps try 3, 4, 5, 1 and last 2 itself.
        const int row = ((afterRow - 1 + step) % count + count) % count + 1;
        if (shows(sheet, rows, row) && sheet.matchesMaterial(row, sought))
            return row;
    }
    return -1;
}
