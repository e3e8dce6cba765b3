/*
 * Gives the main window its parameter reads and writes, pick-list rows, date display and data
 * source by delegating to the parameter helpers, the shared choice queries and the main
 * connection. rowsOf copies a query's field names and then every record's values, in field order,
 * into plain RecordRows.
 */
#include "mainwin/WindowQueries.h"

#include "db/Connection.h"
#include "db/Literals.h"
#include "db/Params.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "selection/ChoiceQueries.h"

namespace
{
RecordRows rowsOf(const QString& sql)
{
    RecordRows rows;
    const auto rs = DBConn().openRecordSet(sql);
    for (int i = 0; i < rs->fieldCount(); ++i)
        rows.fields << rs->fieldName(i);
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList record;
        for (int i = 0; i < rs->fieldCount(); ++i)
            record << rs->value(i);
        rows.records << record;
    }
    return rows;
}
} // namespace

QString windowqueries::param(const QString& paramId)
{
    QString value;
    // A failed read returns a null string, not whatever value was left in the buffer.
    if (!getParamValue(paramId, value))
        return QString();
    return value;
}

bool windowqueries::saveParam(const QString& paramId, const QString& value)
{
    return SetParamValue(paramId, value);
}

RecordRows windowqueries::shiftRows()
{
    return rowsOf(choicequeries::shifts());
}

RecordRows windowqueries::matTypeRows()
{
    return rowsOf(choicequeries::materialTypes());
}

QString windowqueries::displayDate(const QDate& date)
{
    return DBDateDisp(date);
}

QString windowqueries::dataSource()
{
    return DBConn().dataSource();
}
