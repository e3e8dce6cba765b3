/*
 * Hands literal SQL for the shift and material-type lists to the list loaders and returns what
 * each loader reports.
 */
#include "selection/ChoiceQueries.h"

#include "db/GridLoaders.h"

#include <QString>

bool choicequeries::loadShifts(GridModel& grid)
{
    return FGLoad(grid, QStringLiteral("Select shiftid , shiftname from shift ") +
                            QStringLiteral(" Where shiftid <> '' ") + QStringLiteral(" order by shiftid "));
}

bool choicequeries::loadMaterialTypes(GridModel& grid)
{
    return LoadFG(grid, QStringLiteral("Select distinct MatType from matList ") +
                            QStringLiteral(" Order by MatType "));
}
