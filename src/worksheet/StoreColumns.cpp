/*
 * Groups the worksheet's store IDs by the column's comparison key, so a StoreID the database
 * returns maps to every store column it equals, numbered from 1 in column order.
 */
#include "worksheet/StoreColumns.h"

#include "db/Literals.h"

StoreColumns::StoreColumns(const QStringList& storeIds, const TextComparison::Rule& orderStoreIds)
    : m_ids(storeIds), m_rule(orderStoreIds)
{
    for (qsizetype i = 0; i < storeIds.size(); ++i)
        m_byKey[m_rule.literalKey(storeIds[i])].append(int(i) + 1);
}

const QVector<int>& StoreColumns::of(const QString& storeId) const
{
    const auto found = m_byKey.constFind(m_rule.key(storeId));
    return found == m_byKey.constEnd() ? m_none : found.value();
}

int StoreColumns::first(const QString& storeId) const
{
    const QVector<int>& stores = of(storeId);
    return stores.isEmpty() ? 0 : stores.first();
}

int StoreColumns::firstLike(int store) const
{
    // When the store's key finds no stores, the store itself is returned.
    return m_byKey.value(m_rule.literalKey(m_ids.value(store - 1))).value(0, store);
}

QString StoreColumns::inList() const
{
    QStringList literals;
    for (const QString& id : m_ids)
        literals << QuotStr(id);
    return literals.join(QStringLiteral(", "));
}
