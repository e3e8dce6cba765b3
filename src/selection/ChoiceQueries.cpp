#include "selection/ChoiceQueries.h"

QString choicequeries::shifts()
{
    return QStringLiteral("Select shiftid , shiftname from shift ") + QStringLiteral(" Where shiftid <> '' ") +
           QStringLiteral(" order by shiftid ");
}

QString choicequeries::materialTypes()
{
    return QStringLiteral("Select distinct MatType from matList ") + QStringLiteral(" Order by MatType ");
}
