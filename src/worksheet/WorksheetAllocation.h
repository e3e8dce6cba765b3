#pragma once

#include "db/TextComparison.h"
#include "worksheet/StockAllocation.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class DbConnection;
class Notifier;
class WorksheetModel;

/**
 * "依庫存分配" on the worksheet: the stock figures of every material are read in two queries, the
 * delivery cells handed to StockAllocation, and the cells it changes put back as one step of the
 * allocation (undoable, marked until saved). Cells the clerk edited by hand keep their values;
 * the cells an earlier run shared are shared again from what the build put there, so a run after
 * another with other stock or 可動用安全庫存 changed gives what it would have given first.
 */
class WorksheetAllocation
{
public:
    /** Headquarters' stock by material name, each table's names keyed as its own column
        compares them with a worksheet name: safety stock (MatList) and every dated count (matrpt). */
    struct Stock {
        TextComparison::Rule listNames;
        TextComparison::Rule stockNames;
        QHash<QString, double> safetyStock;
        QHash<QString, QList<StockAllocation::Count>> counts;
    };

    struct Report {
        int allocated = 0;    // materials whose cells the allocation cut below the build
        int shortOfStock = 0; // materials short of stock
        int cells = 0;        // delivery cells changed
    };

    /** The stock figures of every material on \a connection; throws on a database failure. */
    static Stock readStock(DbConnection& connection);

    /** Allocates the worksheet's delivery cells with \a stock counted on \a orderDate. */
    static Report allocate(WorksheetModel& sheet, const Stock& stock, const QDate& orderDate,
                           bool allowDipping);

    /** The status text of a finished allocation. */
    static QString reportText(const Report& report);
};

/**
 * "依庫存分配": the worksheet built for its date shares headquarters' stock (see WorksheetAllocation);
 * the status panel says how many materials were allocated and how many were short. False when
 * there is no worksheet or the stock could not be read.
 */
bool fmDPX703_cmdAllocate_Click(WorksheetModel& sheet, Notifier& notifier, bool allowDipping);
