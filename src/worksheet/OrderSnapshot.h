#pragma once

#include <QString>
#include <QVector>

class DbConnection;
class StoreColumns;

/**
 * What a build reads of MATORDER, in one statement and so in one snapshot: for every chosen store
 * the store orders of the day (in shift mode those of the shift) and its headquarters delivery
 * lines of the day's order number. A save that commits meanwhile is seen whole or not at all.
 */
class OrderSnapshot
{
public:
    struct Line {
        double rno = 0;
        QString matName;
        double qty = 0;
        QString remark; // store orders, read when one store is chosen (the only use)
        double price = 0; // delivery lines
    };
    struct Store {
        QVector<Line> orders;     // store orders, in the order they were stored
        QVector<Line> deliveries; // delivery lines of the order number, likewise
    };

    /**
     * Reads the lines of \a date (stored form) for the stores of \a stores. \a shiftId is the
     * shift in shift mode ("" otherwise), \a orderNo the delivery order number. Throws on failure.
     */
    static OrderSnapshot read(DbConnection& connection, const StoreColumns& stores, int storeCount,
                              const QString& date, const QString& shiftId, bool shiftMode,
                              const QString& orderNo);

    /** Store \a store's lines (1..n). */
    const Store& store(int store) const { return m_stores[store - 1]; }

private:
    QVector<Store> m_stores;
};
