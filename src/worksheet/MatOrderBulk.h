#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

/**
 * Writes many delivery lines of one date and order number with a fixed number of statements,
 * every value bound: on SQLite one prepared INSERT and one prepared UPDATE, reused for each line
 * inside the save's transaction; on PostgreSQL one INSERT and one UPDATE fed by arrays (unnest).
 * The rows are those of the per-line procedures: an insert stamps FileDate and UpdDate with the
 * database's current time, an update keeps RNo, the key columns and FileDate and sets Qty,
 * MatPrice, MatNo, Remark (""), and UpdDate. Failures throw.
 */
class MatOrderBulk
{
public:
    struct Row {
        double rno = 0; // updates: the row to rewrite
        QString storeId;
        QString matName;
        QString matNo;
        double qty = 0;
        double price = 0;
    };

    /** True where the connection takes these statements (SQLite; PostgreSQL native or through ODBC). */
    static bool supports(DbConnection& connection);

    MatOrderBulk(DbConnection& connection, const QString& date, const QString& orderNo);

    void insert(const QList<Row>& rows);
    void update(const QList<Row>& rows);

private:
    /** Appends \a item to a PostgreSQL array literal being written: ",\"item\"" (see write()). */
    static void appendArrayItem(QString& array, const QString& item);
    /** Runs \a sql once (PostgreSQL: each value column an array) or once per row (SQLite). */
    void write(const QString& sql, const QList<Row>& rows, const std::function<QStringList(const Row&)>& values);

    DbConnection& m_db;
    bool m_pg;
    QString m_dateLiteral;
    QString m_orderNoLiteral;
};
