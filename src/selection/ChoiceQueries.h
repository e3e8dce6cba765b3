#pragma once

#include <QString>

/**
 * The queries of the lists the clerk picks from besides the stores, in one place for the window's
 * pickers and batch mode's options: each caller reads the rows its own way.
 */
namespace choicequeries
{

/** The shifts: shiftid, shiftname, by code; the empty code left out. */
QString shifts();
/** The material types of the material master, in type order: MatType. */
QString materialTypes();

} // namespace choicequeries
