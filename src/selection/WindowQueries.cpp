/*
 * Thin pass-throughs to the parameter, date and connection helpers. param discards whatever
 * getParamValue left in value when it fails and returns an empty string.
 */
#include "selection/WindowQueries.h"

#include "db/Connection.h"
#include "db/Literals.h"
#include "db/Params.h"
#include "platform/DbConnection.h"

QString windowqueries::param(const QString& paramId)
{
    QString value;
    if (!getParamValue(paramId, value))
        return QString();
    return value;
}

bool windowqueries::saveParam(const QString& paramId, const QString& value)
{
    return SetParamValue(paramId, value);
}

QString windowqueries::displayDate(const QDate& date)
{
    return DBDateDisp(date);
}

QString windowqueries::dataSource()
{
    return DBConn().dataSource();
}
