/*
 * Runs a save's per-line lookups, letting the database compare names with its own "=". The
 * constructor quotes the date and order number once, and each call splices the store and material
 * into a fresh query.
 */
#include "worksheet/SaveLookups.h"

#include "app/NumberText.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

SaveLookups::SaveLookups(DbConnection& connection, const QString& date, const QString& orderNo)
    : m_db(connection), m_dateLiteral(QuotDate(date)), m_orderNoLiteral(QuotStr(orderNo))
{
}

SaveLookups::Stored SaveLookups::storedLine(const QString& storeId, const QString& matName)
{
    auto rs = m_db.openRecordSet(QStringLiteral("select rno , qty , matprice from matorder ") +
                                 QStringLiteral(" Where OrderDate = ") + m_dateLiteral +
                                 QStringLiteral("   And StoreID = ") + QuotStr(storeId) +
                                 QStringLiteral("   And OrderNo = ") + m_orderNoLiteral +
                                 QStringLiteral("   And matname = ") + QuotStr(matName));
    // With several matches, only the first row returned is used; no row gives found false with
    // zeros.
    if (rs->eof())
        return {};
    return {true, NumVal(rs->value(0)), NumVal(rs->value(1)), NumVal(rs->value(2))};
}

bool SaveLookups::material(const QString& matName, QString& matNo, double& price)
{
    auto rs = m_db.openRecordSet(QStringLiteral("select matNo , matprice from matlist ")
                                 + QStringLiteral(" Where MatName = ") + QuotStr(matName));
    // An unknown name leaves matNo and price as the caller passed them.
    if (rs->eof())
        return false;
    matNo = rs->text(0);
    price = NumVal(rs->value(1));
    return true;
}
