/*
 * Fills the store picker grid from the Store table and reads it back. load counts the distinct
 * zones to choose a flat list or zone sections. addRow writes heading and store rows cell by cell
 * and tags each row through its row data. isHeading and storeIds tell the two kinds of row apart
 * only by the "AREA" tag, so they depend on load having tagged headings and left store rows
 * untagged.
 */
#include "selection/StoreDirectory.h"

#include "db/Connection.h"
#include "db/GridLoaders.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/GridModel.h"

namespace
{
const QString kArea = QStringLiteral("AREA");

void addRow(GridModel& grid, const QStringList& cells, const QString& tag)
{
    // Cell by cell, as the loaders fill a row: a TAB inside a name stays in its cell.
    grid.addItem(QString());
    const int row = grid.rows() - 1;
    for (int col = 0; col < cells.size(); ++col)
        grid.setTextMatrix(row, col, cells.at(col));
    grid.setRowData(row, tag);
}
} // namespace

void storedirectory::load(GridModel& grid)
{
    // The grid is cut back to its fixed rows first, so a second load replaces the list instead of
    // appending to it.
    grid.setRows(grid.fixedRows());
    grid.setCols(ColumnCount);
    int countArea = 0;
    {
        const auto rs =
            DBConn().openRecordSet(QStringLiteral("select count(distinct zoneno ) as countArea from store ") +
                                   QStringLiteral(" where zoneno <> 'XXX' "));
        if (!rs->eof())
            countArea = static_cast<int>(rs->text(QStringLiteral("CountArea")).trimmed().toDouble());
    }
    // A single zone, or none, needs no headings. For example, all stores in zone A give one plain
    // list ordered by zone, list number and code.
    if (countArea <= 1) {
        LoadFG(grid,
               QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                   QStringLiteral(" where zoneno <> 'XXX' ") +
                   QStringLiteral(" Order by zoneno , ListNo , storeid"),
               LoadedText::Unpadded);
        return;
    }
    QStringList zones;
    {
        // All zone codes are read before any store query opens. Each zone then gets its heading
        // row followed by its own stores, for example heading A, A's stores, heading B, B's
        // stores.
        const auto rs = DBConn().openRecordSet(QStringLiteral("select distinct zoneno from store ") +
                                               QStringLiteral(" where zoneno <> 'XXX' ") +
                                               QStringLiteral(" order by zoneno "));
        for (; !rs->eof(); rs->moveNext())
            zones << rs->text(0);
    }
    for (const QString& zone : zones) {
        addRow(grid, {zone}, kArea);
        const auto rs =
            DBConn().openRecordSet(QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                                   QStringLiteral(" Where zoneno = ") + QuotStr(zone) +
                                   QStringLiteral(" Order by  ListNo , storeid"));
        for (; !rs->eof(); rs->moveNext())
            addRow(grid, {rs->shownText(0), rs->shownText(1), rs->shownText(2)}, QString());
    }
}

bool storedirectory::isHeading(const GridModel& grid, int row)
{
    return grid.rowData(row).toString() == kArea;
}

QStringList storedirectory::storeIds(const GridModel& grid)
{
    QStringList stores;
    // Only data rows are scanned, and headings are skipped by their tag, so the result holds store
    // IDs alone.
    for (int row = grid.fixedRows(); row < grid.rows(); ++row)
        if (!isHeading(grid, row))
            stores << grid.textMatrix(row, StoreIdCol);
    return stores;
}
