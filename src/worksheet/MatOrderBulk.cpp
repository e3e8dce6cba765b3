#include "worksheet/MatOrderBulk.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "worksheet/NameMatching.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

QSqlQuery prepared(DbConnection& db, const QString& sql)
{
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbConnection::failureOf(query.lastError());
    return query;
}

void run(QSqlQuery& query)
{
    if (!query.exec())
        throw DbConnection::failureOf(query.lastError());
}

// Numbers go in the number text form, as the literals of the per-line procedures wrote them:
// each database then reads the same decimal value.
QString number(double value)
{
    return NumText(value);
}

const QString Columns = QStringLiteral("StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice, Remark, FileDate, UpdDate");

} // namespace

bool MatOrderBulk::supports(DbConnection& connection)
{
    return connection.driverName() == QLatin1String("QSQLITE") || DBType == QLatin1String("PG_SQL");
}

MatOrderBulk::MatOrderBulk(DbConnection& connection, const QString& date, const QString& orderNo)
    : m_db(connection), m_pg(connection.driverName() != QLatin1String("QSQLITE")),
      m_dateLiteral(QuotDate(date)), m_orderNoLiteral(QuotStr(orderNo))
{
}

void MatOrderBulk::appendArrayItem(QString& array, const QString& item)
{
    // Every item after a comma; the first comma becomes the opening brace at the end.
    array += QStringLiteral(",\"");
    for (const QChar c : item) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            array += QLatin1Char('\\');
        array += c;
    }
    array += QLatin1Char('"');
}

void MatOrderBulk::write(const QString& sql, const QList<Row>& rows,
                        const std::function<QStringList(const Row&)>& values)
{
    if (rows.isEmpty())
        return;
    QSqlQuery query = prepared(m_db, sql);
    if (m_pg) {
        // Each value column becomes one array literal, written as the rows go by.
        QList<QString> arrays;
        for (const Row& row : rows) {
            const QStringList cells = values(row);
            if (arrays.isEmpty())
                arrays.resize(cells.size());
            for (qsizetype i = 0; i < cells.size(); ++i)
                appendArrayItem(arrays[i], cells[i]);
        }
        for (QString& array : arrays) {
            array.replace(0, 1, QLatin1Char('{'));
            array += QLatin1Char('}');
            query.addBindValue(array);
        }
        run(query);
        return;
    }
    for (const Row& row : rows) {
        const QStringList cells = values(row);
        for (qsizetype i = 0; i < cells.size(); ++i)
            query.bindValue(int(i), cells[i]);
        run(query);
    }
}

void MatOrderBulk::insert(const QList<Row>& rows)
{
    // On PostgreSQL in array order, so new row numbers follow the worksheet as the per-line inserts did.
    const QString values = m_pg ? QStringLiteral(" ) SELECT v.s, ") + m_dateLiteral + QStringLiteral(", ") +
                                      m_orderNoLiteral + QStringLiteral(", v.n, v.m, v.q, v.p, '', ") + NowFunc +
                                      QStringLiteral(", ") + NowFunc +
                                      QStringLiteral(" FROM unnest(?::text[], ?::text[], ?::text[], ?::numeric[], "
                                                     "?::numeric[]) WITH ORDINALITY AS v(s, n, m, q, p, i) ORDER BY v.i")
                                : QStringLiteral(" ) VALUES ( ?, ") + m_dateLiteral + QStringLiteral(", ") +
                                      m_orderNoLiteral + QStringLiteral(", ?, ?, ?, ?, '', ") + NowFunc +
                                      QStringLiteral(", ") + NowFunc + QStringLiteral(" )");
    write(QStringLiteral("INSERT INTO MATORDER ( ") + Columns + values, rows, [](const Row& row) {
        return QStringList{NameMatching::sqlValue(row.storeId), NameMatching::sqlValue(row.matNo),
                           NameMatching::sqlValue(row.matName), number(row.qty), number(row.price)};
    });
}

void MatOrderBulk::update(const QList<Row>& rows)
{
    const QString set = QStringLiteral("UPDATE MATORDER SET Qty = ") + (m_pg ? QStringLiteral("v.q") : QStringLiteral("?")) +
                        QStringLiteral(", MatPrice = ") + (m_pg ? QStringLiteral("v.p") : QStringLiteral("?")) +
                        QStringLiteral(", MatNo = ") + (m_pg ? QStringLiteral("v.n") : QStringLiteral("?")) +
                        QStringLiteral(", Remark = '', UpdDate = ") + NowFunc;
    const QString where = m_pg ? QStringLiteral(" FROM unnest(?::numeric[], ?::numeric[], ?::text[], ?::bigint[]) "
                                                "AS v(q, p, n, r) WHERE MATORDER.RNo = v.r")
                               : QStringLiteral(" WHERE RNo = ?");
    write(set + where, rows, [](const Row& row) {
        return QStringList{number(row.qty), number(row.price), NameMatching::sqlValue(row.matNo), NumText(row.rno)};
    });
}
