#pragma once

class GridModel;

/**
 * The lists the clerk picks from besides the stores, in one place for the window's pickers and
 * batch mode's options. Each fills a grid's data rows through the list loaders, which log a
 * failure with the query and leave the rows read before it.
 */
namespace choicequeries
{

/** The shifts through FGLoad: shiftid, shiftname, by code; the empty code left out. True when
    a shift was listed. */
bool loadShifts(GridModel& grid);
/** The material types of the material master through LoadFG: MatType, in type order. True when
    a type was listed. */
bool loadMaterialTypes(GridModel& grid);

} // namespace choicequeries
