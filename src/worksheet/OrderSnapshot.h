#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DbConnection;
class StoreColumns;

/**
 * What a build reads of MATORDER, in one statement and so in one snapshot: for every chosen store
 * the store orders of the day (in shift mode those of the shift) and its headquarters delivery
 * lines of the day's order number. A save that commits meanwhile is seen whole or not at all.
 * A chain's day is hundreds of thousands of lines naming a few thousand materials: each name is
 * kept once, and a line refers to it by number.
 */
class OrderSnapshot
{
public:
    struct Line {
        double rno = 0;
        double qty = 0;
        double price = 0; // delivery lines
        int name = 0;     // index into names()
        int remark = -1;  // store orders, read when one store is chosen (the only use): index into remarks()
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

    /**
     * Readies the server for read() with the same arguments, off the clerk's way: where a new
     * connection starts cold, the server walks the day's rows once, so the connection's first
     * build does not also pay for loading what the server keeps per connection.
     */
    static void prepare(DbConnection& connection, const StoreColumns& stores, const QString& date,
                        const QString& shiftId, bool shiftMode, const QString& orderNo);

    /** Store \a store's lines (1..n). */
    const Store& store(int store) const { return m_stores[store - 1]; }
    /** The material names as the lines hold them, each once. */
    const QStringList& names() const { return m_names; }
    const QStringList& remarks() const { return m_remarks; }

private:
    static QString sql(DbConnection& connection, const StoreColumns& stores, const QString& date,
                       const QString& shiftId, bool shiftMode, const QString& orderNo);
    template <typename Rows> void readRows(Rows& rows, const StoreColumns& stores);

    QVector<Store> m_stores;
    QStringList m_names;
    QStringList m_remarks;
};
