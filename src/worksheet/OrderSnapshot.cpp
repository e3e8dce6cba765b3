#include "worksheet/OrderSnapshot.h"

#include "app/NumberText.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/RowStream.h"
#include "worksheet/StoreColumns.h"

#include <QHash>

#include <algorithm>

OrderSnapshot OrderSnapshot::read(DbConnection& connection, const StoreColumns& stores, int storeCount,
                                  const QString& date, const QString& shiftId, bool shiftMode,
                                  const QString& orderNo)
{
    OrderSnapshot snapshot;
    snapshot.m_stores.resize(storeCount);
    const QString orderNoLiteral = QuotStr(orderNo);
    // The two kinds of rows of the per-store queries, told apart by the database's own "=".
    QString storeOrders = QStringLiteral("left(OrderNo,3) <> 'DPX'");
    if (shiftMode)
        storeOrders += QStringLiteral(" And orderno = ") + QuotStr(shiftId);
    const QString sql =
        QStringLiteral(
            "Select StoreID , MatName , Qty as TQty , remark , matprice , RNo , case when OrderNo = ") +
        orderNoLiteral + QStringLiteral(" then 1 else 0 end as Delivery From MatOrder Where OrderDate = ") +
        QuotDate(date) + QStringLiteral("   And StoreID in ( ") + stores.inList() +
        QStringLiteral(" )   And ( ( ") + storeOrders + QStringLiteral(" ) Or OrderNo = ") + orderNoLiteral +
        QStringLiteral(" )");
    RowStream row(connection, sql);
    // Rows come store by store: the previous row's store is looked up only when the ID changes.
    QString lastId;
    const QVector<int>* columns = nullptr;
    const bool remarks = storeCount == 1;
    QHash<QString, int> nameIndex;
    while (row.next()) {
        const QString id = row.text(0);
        if (!columns || id != lastId) {
            columns = &stores.of(id);
            lastId = id;
        }
        if (columns->isEmpty())
            continue;
        const bool delivery = NumVal(row.value(6)) != 0;
        Line line;
        const QString name = row.text(1);
        auto known = nameIndex.constFind(name);
        if (known == nameIndex.constEnd()) {
            known = nameIndex.insert(name, int(snapshot.m_names.size()));
            snapshot.m_names.append(name);
        }
        line.name = known.value();
        line.qty = NumVal(row.value(2));
        if (remarks && !delivery) {
            line.remark = int(snapshot.m_remarks.size());
            snapshot.m_remarks.append(row.text(3));
        }
        if (delivery)
            line.price = NumVal(row.value(4));
        line.rno = NumVal(row.value(5));
        for (int k : *columns) {
            Store& store = snapshot.m_stores[k - 1];
            (delivery ? store.deliveries : store.orders).append(line);
        }
    }
    // The per-store queries met a store's rows in the order they were stored.
    const auto byRNo = [](const Line& a, const Line& b) { return a.rno < b.rno; };
    for (Store& store : snapshot.m_stores) {
        if (!std::is_sorted(store.orders.cbegin(), store.orders.cend(), byRNo))
            std::stable_sort(store.orders.begin(), store.orders.end(), byRNo);
        if (!std::is_sorted(store.deliveries.cbegin(), store.deliveries.cend(), byRNo))
            std::stable_sort(store.deliveries.begin(), store.deliveries.end(), byRNo);
    }
    return snapshot;
}
