#include "worksheet/MatOrderWriter.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

QString matorder::updateSql(const MatOrderRec& rec)
{
    return QStringLiteral("UPDATE MATORDER SET ") + QStringLiteral(" StoreID = ") + QuotStr(rec.StoreID)
           + QStringLiteral(", ") + QStringLiteral(" OrderDate = ") + QuotDate(rec.OrderDate) + QStringLiteral(", ")
           + QStringLiteral(" OrderNo = ") + QuotStr(rec.OrderNo) + QStringLiteral(", ") + QStringLiteral(" MatNo = ")
           + QuotStr(rec.MatNo) + QStringLiteral(", ") + QStringLiteral(" MatName = ") + QuotStr(rec.MatName)
           + QStringLiteral(", ") + QStringLiteral(" Qty = ") + NumText(rec.Qty) + QStringLiteral(", ")
           + QStringLiteral(" MatPrice = ") + NumText(rec.MatPrice) + QStringLiteral(", ")
           + QStringLiteral(" Remark = ") + QuotStr(rec.Remark) + QStringLiteral(", ")
           + QStringLiteral(" FileDate =  FileDate ") + QStringLiteral(", ") + QStringLiteral(" UpdDate =  ") + NowFunc
           + QStringLiteral(" WHERE RNo = ") + NumText(rec.RNo);
}

QString matorder::insertSql(const MatOrderRec& rec)
{
    return QStringLiteral("INSERT INTO MATORDER ( ") + QStringLiteral(" StoreID, ") + QStringLiteral(" OrderDate, ")
           + QStringLiteral(" OrderNo, ") + QStringLiteral(" MatNo, ") + QStringLiteral(" MatName, ")
           + QStringLiteral(" Qty, ") + QStringLiteral(" MatPrice, ") + QStringLiteral(" Remark, ")
           + QStringLiteral(" FileDate ") + QStringLiteral(" ) VALUES ( ") + QuotStr(rec.StoreID)
           + QStringLiteral(", ") + QuotDate(rec.OrderDate) + QStringLiteral(", ") + QuotStr(rec.OrderNo)
           + QStringLiteral(", ") + QuotStr(rec.MatNo) + QStringLiteral(", ") + QuotStr(rec.MatName)
           + QStringLiteral(", ") + NumText(rec.Qty) + QStringLiteral(", ") + NumText(rec.MatPrice)
           + QStringLiteral(", ") + QuotStr(rec.Remark) + QStringLiteral(", ") + NowFunc + QStringLiteral(") ");
}

void matorder::update(const MatOrderRec& rec, DbConnection& connection)
{
    connection.execute(updateSql(rec));
}

void matorder::add(MatOrderRec& rec, DbConnection& connection)
{
    connection.execute(insertSql(rec));
    auto identity = connection.openRecordSet(IdentitySQL);
    if (identity->eof())
        throw Failure(failure::ApplicationDefined, QStringLiteral("No identity value after the insert"));
    rec.RNo = NumVal(identity->value(0));
}

bool UPD_MATORDER(const MatOrderRec& rec, DbConnection& connection)
{
    try {
        matorder::update(rec, connection);
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("UPD_MATORDER"));
        return false;
    }
}

bool ADD_MATORDER(MatOrderRec& rec, DbConnection& connection)
{
    try {
        matorder::add(rec, connection);
        return true;
    } catch (...) {
        ErrLogSilent(QStringLiteral("ADD_MATORDER"));
        return false;
    }
}
