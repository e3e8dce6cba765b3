#include "worksheet/SaveLookups.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

SaveLookups::SaveLookups(DbConnection& connection, const QString& dateLiteral, const QString& orderNoLiteral)
    : m_db(connection), m_dateLiteral(dateLiteral), m_orderNoLiteral(orderNoLiteral)
{
    m_cached = DBType == QLatin1String("SQLITE") || DBType == QLatin1String("PG_SQL");
}

void SaveLookups::startStore(const QString& storeId)
{
    m_storeLiteral = QuotStr(storeId);
    m_lines.clear();
    if (!m_cached)
        return;
    auto rs = m_db.openRecordSet(QStringLiteral("select rno , qty , matname from matorder ")
                                 + QStringLiteral(" Where OrderDate = ") + m_dateLiteral
                                 + QStringLiteral("   And StoreID = ") + m_storeLiteral
                                 + QStringLiteral("   And OrderNo = ") + m_orderNoLiteral);
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = rs->text(2);
        if (!m_lines.contains(name))
            m_lines.insert(name, NumVal(rs->value(0)));
    }
}

double SaveLookups::storedRNo(const QString& matName)
{
    if (m_cached)
        return m_lines.value(keyOf(matName), 0);
    auto rs = m_db.openRecordSet(QStringLiteral("select rno , qty from matorder ") + QStringLiteral(" Where OrderDate = ")
                                 + m_dateLiteral + QStringLiteral("   And StoreID = ") + m_storeLiteral
                                 + QStringLiteral("   And OrderNo = ") + m_orderNoLiteral
                                 + QStringLiteral("   And matname = ") + QuotStr(matName));
    return rs->eof() ? 0 : NumVal(rs->value(0));
}

void SaveLookups::inserted(const QString& matName, double rno)
{
    if (m_cached && !m_lines.contains(keyOf(matName)))
        m_lines.insert(keyOf(matName), rno);
}

bool SaveLookups::material(const QString& matName, QString& matNo, double& price)
{
    if (!m_cached) {
        auto rs = m_db.openRecordSet(QStringLiteral("select matNo , matprice from matlist ")
                                     + QStringLiteral(" Where MatName = ") + QuotStr(matName));
        if (rs->eof())
            return false;
        matNo = rs->text(0);
        price = NumVal(rs->value(1));
        return true;
    }
    if (!m_materialsRead) {
        auto rs = m_db.openRecordSet(QStringLiteral("select MatName , matNo , matprice from matlist"));
        for (; !rs->eof(); rs->moveNext()) {
            const QString name = rs->text(0);
            if (!m_materials.contains(name))
                m_materials.insert(name, Material{rs->text(1), NumVal(rs->value(2))});
        }
        m_materialsRead = true;
    }
    const auto found = m_materials.constFind(keyOf(matName));
    if (found == m_materials.constEnd())
        return false;
    matNo = found->matNo;
    price = found->price;
    return true;
}
