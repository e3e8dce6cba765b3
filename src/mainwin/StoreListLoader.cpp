/*
 * Loads the store directory into a grid, then copies the grid's rows below its fixed rows into the
 * list, turning the outline on at the first heading row.
 */
#include "mainwin/StoreListLoader.h"

#include "app/ErrorLog.h"
#include "mainwin/StoreList.h"
#include "platform/GridModel.h"
#include "selection/StoreDirectory.h"

#include <optional>

void frmMenu_LoadStoreList(StoreList& list)
{
    GridModel grid;
    // The first failure is kept and logged once after both stages, so the rows read before it are
    // still shown.
    std::optional<ErrorInfo> failure;
    try {
        list.clear();
        storedirectory::load(grid);
    } catch (...) {
        failure = currentError();
    }
    // The rows read before a failure show before its box does.
    try {
        for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
            if (storedirectory::isHeading(grid, row)) {
                list.setOutline(true);
                list.addHeading(grid.textMatrix(row, storedirectory::StoreIdCol));
            } else {
                list.addStore(grid.textMatrix(row, storedirectory::StoreIdCol),
                              grid.textMatrix(row, storedirectory::CompNoCol),
                              grid.textMatrix(row, storedirectory::StoreNameCol));
            }
        }
    } catch (...) {
        // A failure while copying is logged only when the load itself did not already fail.
        if (!failure)
            failure = currentError();
    }
    if (failure)
        ErrLog(QStringLiteral("frmMenu_LoadStoreList"), *failure);
}
