#include "reports/DeliveredQuantities.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QStringList>

DeliveredQuantities::DeliveredQuantities(const Selection& selection, const QString& date)
{
    // Without a date nothing can match; NULL says so on every server, where an empty text
    // would be refused as a date by some of them.
    m_dateLiteral = date.isEmpty() ? QStringLiteral("NULL") : QuotStr(date);
    m_orderNoTest = QStringLiteral(" = ") + QuotStr(selection.deliveryOrderNo());
    QStringList stores;
    for (const QString& store : selection.stores)
        stores << QuotStr(store);
    m_storeList = stores.join(QLatin1Char(','));
}

QString DeliveredQuantities::sql(DbConnection& connection) const
{
    // A planner without statistics (SQLite) would walk every 'DPX' row of the years through an
    // index on OrderNo where an installation has one. The unary plus leaves it no way in but the
    // date; the other servers weigh their indexes themselves.
    const QString orderNoColumn = DatabaseBehaviour::of(connection).plansWithoutStatistics()
                                      ? QStringLiteral("+OrderNO")
                                      : QStringLiteral("OrderNO");
    return QStringLiteral(" SELECT MATName , StoreID ,  sum(Qty) AS ORDERQTY") +
           QStringLiteral(" From MATORDER") + QStringLiteral(" WHERE OrderDate = ") + m_dateLiteral +
           QStringLiteral(" And Qty <> 0 ") + QStringLiteral(" And ") + orderNoColumn + m_orderNoTest +
           QStringLiteral(" And StoreID in (") + m_storeList + QStringLiteral(")") +
           QStringLiteral(" Group by MATName , StoreID  ") + QStringLiteral(" Order by MATName , StoreID ");
}

void DeliveredQuantities::load(DbConnection& connection)
{
    m_byName.clear();
    m_texts = DatabaseBehaviour::of(connection).texts();
    const TextComparison::Rule& names = m_texts.rule(TextComparison::Column::OrderMaterialName);
    const TextComparison::Rule& stores = m_texts.rule(TextComparison::Column::OrderStoreId);
    SqlText = sql(connection);
    auto rs = connection.openRecordSet(SqlText);
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull(0))
            continue; // no material name can match a missing one
        m_byName[names.key(rs->text(0))].append({stores.key(rs->text(1)), NumVal(rs->value(2))});
    }
}

bool DeliveredQuantities::find(const QString& matName, const QStringList& stores, QList<double>& quantities,
                               double& total) const
{
    quantities.clear();
    total = 0;
    // The name is compared as "MatName = literal" compares it: the literal trimmed, the rest by
    // the column's rule.
    const auto it =
        m_byName.constFind(m_texts.rule(TextComparison::Column::OrderMaterialName).literalKey(matName));
    if (it == m_byName.cend())
        return false;
    if (stores != m_stores) {
        // The same stores come with every material: their keys are worked out once.
        const TextComparison::Rule& storeIds = m_texts.rule(TextComparison::Column::OrderStoreId);
        m_stores = stores;
        m_positions.clear();
        for (qsizetype i = 0; i < stores.size(); ++i)
            m_positions[storeIds.literalKey(stores.at(i))].append(int(i));
    }
    quantities.fill(0, stores.size());
    for (const auto& [id, qty] : *it)
        for (int i : m_positions.value(id))
            quantities[i] += qty;
    for (const auto& line : *it)
        total += line.second;
    return true;
}
