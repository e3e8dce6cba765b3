#include "worksheet/OrderSnapshot.h"

#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/RowStream.h"
#include "worksheet/LineRows.h"
#include "worksheet/StoreColumns.h"

#include <QHash>

#include <algorithm>

template <typename Rows> void OrderSnapshot::readRows(Rows& rows, const StoreColumns& stores)
{
    using Key = decltype(rows.key(0));
    // Rows come store by store: the previous row's store is looked up only when the ID changes.
    Key lastId;
    const QVector<int>* columns = nullptr;
    const bool remarks = m_stores.size() == 1;
    QHash<Key, int> nameIndex;
    while (rows.next()) {
        const Key id = rows.key(0);
        if (!columns || id != lastId) {
            columns = &stores.of(rows.text(0));
            lastId = Rows::kept(id);
        }
        if (columns->isEmpty())
            continue;
        const bool delivery = rows.number(6) != 0;
        Line line;
        const Key name = rows.key(1);
        auto known = nameIndex.constFind(name);
        if (known == nameIndex.constEnd()) {
            known = nameIndex.insert(Rows::kept(name), int(m_names.size()));
            m_names.append(rows.text(1));
        }
        line.name = known.value();
        line.qty = rows.number(2);
        if (remarks && !delivery) {
            line.remark = int(m_remarks.size());
            m_remarks.append(rows.text(3));
        }
        if (delivery)
            line.price = rows.number(4);
        line.rno = rows.number(5);
        for (int k : *columns) {
            Store& store = m_stores[k - 1];
            (delivery ? store.deliveries : store.orders).append(line);
        }
    }
}

QString OrderSnapshot::sql(DbConnection& connection, const StoreColumns& stores, const QString& date,
                           const QString& shiftId, bool shiftMode, const QString& orderNo)
{
    const QString orderNoLiteral = QuotStr(orderNo);
    // The two kinds of rows of the per-store queries, told apart by the database's own "=".
    // SQLite's built-in substr gives what LEFT gives the others; its LEFT would be the program's
    // registered function, called for every row of the day.
    QString storeOrders = connection.sqliteHandle() ? QStringLiteral("substr(OrderNo,1,3) <> 'DPX'")
                                                    : QStringLiteral("left(OrderNo,3) <> 'DPX'");
    if (shiftMode)
        storeOrders += QStringLiteral(" And orderno = ") + QuotStr(shiftId);
    return QStringLiteral(
               "Select StoreID , MatName , Qty as TQty , remark , matprice , RNo , case when OrderNo = ") +
           orderNoLiteral +
           QStringLiteral(" then 1 else 0 end as Delivery From MatOrder Where OrderDate = ") +
           QuotDate(date) + QStringLiteral("   And StoreID in ( ") + stores.inList() +
           QStringLiteral(" )   And ( ( ") + storeOrders + QStringLiteral(" ) Or OrderNo = ") +
           orderNoLiteral + QStringLiteral(" )");
}

void OrderSnapshot::prepare(DbConnection& connection, const StoreColumns& stores, const QString& date,
                            const QString& shiftId, bool shiftMode, const QString& orderNo)
{
    if (!DatabaseBehaviour::of(connection).connectionsStartCold())
        return;
    // The server walks the rows the build will read, and only one row comes back. The quantity
    // and row number keep it on the table's rows, not on an index that holds the filter alone.
    RowStream walk(connection, QStringLiteral("Select count(RNo) , sum(TQty) From ( ") +
                                   sql(connection, stores, date, shiftId, shiftMode, orderNo) +
                                   QStringLiteral(" ) q"));
    while (walk.next()) {
    }
}

OrderSnapshot OrderSnapshot::read(DbConnection& connection, const StoreColumns& stores, int storeCount,
                                  const QString& date, const QString& shiftId, bool shiftMode,
                                  const QString& orderNo)
{
    OrderSnapshot snapshot;
    snapshot.m_stores.resize(storeCount);
    const QString sql = OrderSnapshot::sql(connection, stores, date, shiftId, shiftMode, orderNo);
    linerows::read(connection, sql, [&](auto& rows) { snapshot.readRows(rows, stores); });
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
