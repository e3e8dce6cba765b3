#include "worksheet/StoreColumns.h"

#include "db/Literals.h"
#include "worksheet/NameMatching.h"

namespace
{
QString loose(const QString& id)
{
    return NameMatching::sqlValue(id).toCaseFolded();
}
} // namespace

StoreColumns::StoreColumns(const QStringList& storeIds) : m_ids(storeIds)
{
    for (qsizetype i = 0; i < storeIds.size(); ++i)
        m_exact[NameMatching::sqlValue(storeIds[i])].append(int(i) + 1);
}

const QVector<int>& StoreColumns::of(const QString& storeId) const
{
    const auto exact = m_exact.constFind(storeId);
    if (exact != m_exact.constEnd())
        return exact.value();
    auto found = m_found.constFind(storeId);
    if (found == m_found.constEnd()) {
        QVector<int> stores = m_exact.value(NameMatching::sqlValue(storeId));
        if (stores.isEmpty()) {
            for (qsizetype i = 0; i < m_ids.size(); ++i)
                if (loose(m_ids[i]) == loose(storeId))
                    stores.append(int(i) + 1);
        }
        found = m_found.insert(storeId, stores);
    }
    return found.value();
}

int StoreColumns::first(const QString& storeId) const
{
    const QVector<int>& stores = of(storeId);
    return stores.isEmpty() ? 0 : stores.first();
}

QString StoreColumns::inList() const
{
    QStringList literals;
    for (const QString& id : m_ids)
        literals << QuotStr(id);
    return literals.join(QStringLiteral(", "));
}
