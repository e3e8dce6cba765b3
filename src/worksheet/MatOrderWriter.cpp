/*
 * Writes one MatOrderRec to the MATORDER table as literal SQL on a given connection. updateSql and
 * insertSql splice each field in through QuotStr, QuotDate or NumText, and take the database's
 * current-time expression from DatabaseBehaviour. UPD_MATORDER rewrites the row matched by RNo,
 * while ADD_MATORDER inserts and then reads the new RNo back through the database's identity
 * query, so that query must follow the insert on the same connection.
 */
#include "worksheet/MatOrderWriter.h"

#include "app/NumberText.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

namespace
{
QString updateSql(const MatOrderRec& rec, const QString& now)
{
    // FileDate is set to itself so the first filing time survives; only UpdDate takes the now
    // text, which goes in unquoted as SQL.
    return QStringLiteral("UPDATE MATORDER SET ") + QStringLiteral(" StoreID = ") + QuotStr(rec.StoreID) +
           QStringLiteral(", ") + QStringLiteral(" OrderDate = ") + QuotDate(rec.OrderDate) +
           QStringLiteral(", ") + QStringLiteral(" OrderNo = ") + QuotStr(rec.OrderNo) +
           QStringLiteral(", ") + QStringLiteral(" MatNo = ") + QuotStr(rec.MatNo) + QStringLiteral(", ") +
           QStringLiteral(" MatName = ") + QuotStr(rec.MatName) + QStringLiteral(", ") +
           QStringLiteral(" Qty = ") + NumText(rec.Qty) + QStringLiteral(", ") +
           QStringLiteral(" MatPrice = ") + NumText(rec.MatPrice) + QStringLiteral(", ") +
           QStringLiteral(" Remark = ") + QuotStr(rec.Remark) + QStringLiteral(", ") +
           QStringLiteral(" FileDate =  FileDate ") + QStringLiteral(", ") + QStringLiteral(" UpdDate =  ") +
           now + QStringLiteral(" WHERE RNo = ") + NumText(rec.RNo);
}

QString insertSql(const MatOrderRec& rec, const QString& now)
{
    // RNo is left out of the column list because the database assigns it; FileDate takes the now
    // text and UpdDate is not set.
    return QStringLiteral("INSERT INTO MATORDER ( ") + QStringLiteral(" StoreID, ") +
           QStringLiteral(" OrderDate, ") + QStringLiteral(" OrderNo, ") + QStringLiteral(" MatNo, ") +
           QStringLiteral(" MatName, ") + QStringLiteral(" Qty, ") + QStringLiteral(" MatPrice, ") +
           QStringLiteral(" Remark, ") + QStringLiteral(" FileDate ") + QStringLiteral(" ) VALUES ( ") +
           QuotStr(rec.StoreID) + QStringLiteral(", ") + QuotDate(rec.OrderDate) + QStringLiteral(", ") +
           QuotStr(rec.OrderNo) + QStringLiteral(", ") + QuotStr(rec.MatNo) + QStringLiteral(", ") +
           QuotStr(rec.MatName) + QStringLiteral(", ") + NumText(rec.Qty) + QStringLiteral(", ") +
           NumText(rec.MatPrice) + QStringLiteral(", ") + QuotStr(rec.Remark) + QStringLiteral(", ") + now +
           QStringLiteral(") ");
}
} // namespace

void UPD_MATORDER(const MatOrderRec& rec, DbConnection& connection)
{
    connection.execute(updateSql(rec, DatabaseBehaviour::of(connection).nowFunc()));
}

void ADD_MATORDER(MatOrderRec& rec, DbConnection& connection)
{
    const DatabaseBehaviour& database = DatabaseBehaviour::of(connection);
    connection.execute(insertSql(rec, database.nowFunc()));
    // Asked on the same connection straight after the insert, so the identity it returns is this
    // insert's.
    auto identity = connection.openRecordSet(database.identitySql());
    // An empty result throws before rec.RNo is touched, so the record keeps its old RNo.
    if (identity->eof())
        throw Failure(failure::ApplicationDefined, QStringLiteral("No identity value after the insert"));
    rec.RNo = NumVal(identity->value(0));
}
