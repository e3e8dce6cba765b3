#pragma once

#include <QString>

class GridModel;

/** How a loaded text reads: as the database client gives it, or without the blanks a
    fixed-length (CHAR) column pads it with. */
enum class LoadedText { AsGiven, Unpadded };

/**
 * Fills \a grid's data rows from \a pvSQL on DBConn: one row per record (row data 9), one
 * column per field; date fields other than FILEDATE and UPDDATE in the Calendar form. The fixed
 * rows stay. True when at least one record was loaded; failures logged with the query.
 */
bool LoadFG(GridModel& grid, const QString& pvSQL, LoadedText text = LoadedText::AsGiven);
/** As LoadFG, every value as the database client gives it. */
bool FGLoad(GridModel& grid, const QString& pvSQL);
