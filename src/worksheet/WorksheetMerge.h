#pragma once

#include "db/TextComparison.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class WorksheetModel;

/** A delivery line of the worksheet's date and order number as it is stored now. */
struct StoredDelivery {
    QString storeId;
    QString matName;
    double qty = 0;
    double rno = 0;
};

/**
 * What other clerks' saves changed under a worksheet that is shown: the delivery cells whose stored
 * line is no longer the one the worksheet was built from (or last saved), each with the line as it
 * stands and whether the clerk changed the cell too.
 */
struct StaleCells {
    struct Cell {
        int row = 0;
        int col = 0;
        bool stored = false;       // a line is stored now
        double qty = 0;            // and its quantity
        bool mine = false;         // the clerk changed the cell since it was last saved (or built)
        bool conflict = false;     // and to another value than the line has now
        bool storeHasLines = true; // some line of the cell's store is stored now
    };
    QList<Cell> cells;
    QStringList stores; // the stores whose lines changed, in column order, each once
    bool isEmpty() const { return cells.isEmpty(); }
};

/**
 * The three-way merge of another clerk's save into the shown worksheet: the base is what each
 * delivery cell was last built or saved from, theirs the lines stored now, mine the cells as they
 * stand. The lines are matched to rows and stores as a build matches them, so a cell ends as a
 * new build would show it wherever the clerk left it alone.
 */
namespace worksheetmerge
{

/** The cells \a lines (every stored line of the worksheet's date, order number and stores) change. */
StaleCells find(const WorksheetModel& sheet, const QVector<StoredDelivery>& lines,
                const TextComparison& texts);

struct Outcome {
    int taken = 0;     // cells the clerk had not changed, now showing the other clerk's lines
    int agreed = 0;    // cells both changed to the same quantity
    int conflicts = 0; // cells both changed otherwise, marked to be settled
};

/** Takes \a stale into the worksheet: theirs where the clerk did not edit, a conflict where both did. */
Outcome merge(WorksheetModel& sheet, const StaleCells& stale);

} // namespace worksheetmerge
