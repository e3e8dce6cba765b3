#pragma once

#include "db/TextComparison.h"
#include "worksheet/OrderSnapshot.h"

#include <QHash>
#include <QString>
#include <QVector>

class DbConnection;
class WorksheetModel;
struct Selection;

/**
 * What a build fills the stores' columns from: the orders and delivery lines of one day for every
 * store of the worksheet, read in one statement (one snapshot, never half of another save), and
 * the worksheet's rows by the keys MATORDER.MatName's "=" gives their names.
 */
class DayOrders
{
public:
    /** Reads the day \a date (stored form) for the worksheet's stores; throws on failure. */
    DayOrders(DbConnection& connection, const Selection& selection, const WorksheetModel& sheet,
              const QString& date, const TextComparison& texts);
    DayOrders(const DayOrders&) = delete;
    DayOrders& operator=(const DayOrders&) = delete;

    /**
     * Fills the column pair of the store whose ID heads \a qtyCol: the orders, then the saved
     * delivery lines, which replace the proposal when there are any.
     */
    void fill(WorksheetModel& sheet, int qtyCol) const;

private:
    OrderSnapshot m_snapshot;
    TextComparison::Rule m_orderNames;
    // A store order meets its material's row as the two name columns compare (the name as MatList
    // holds it); a delivery line as the save finds it, by the name its literal carries (blanks at
    // both ends dropped), so the build shows exactly the line the save will update.
    QHash<QString, QVector<int>> m_rowsByName;
    QHash<QString, QVector<int>> m_rowsByLiteral;
    // Per name of the snapshot: the rows it meets as an order and as a delivery line, or none.
    QVector<const QVector<int>*> m_orderRows;
    QVector<const QVector<int>*> m_deliveryRows;
};
