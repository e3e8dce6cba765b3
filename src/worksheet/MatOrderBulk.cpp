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

QString MatOrderBulk::pgArray(const QStringList& items)
{
    QString out;
    out.reserve(items.size() * 12 + 2);
    out += QLatin1Char('{');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QLatin1Char('"');
        for (const QChar c : items[i]) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    out += QLatin1Char('}');
    return out;
}

void MatOrderBulk::insert(const QList<Row>& rows)
{
    if (rows.isEmpty())
        return;
    if (m_pg) {
        QStringList stores, matNos, names, qtys, prices;
        for (const Row& row : rows) {
            stores << NameMatching::sqlValue(row.storeId);
            matNos << NameMatching::sqlValue(row.matNo);
            names << NameMatching::sqlValue(row.matName);
            qtys << number(row.qty);
            prices << number(row.price);
        }
        // In array order, so the new row numbers follow the worksheet as the per-line inserts did.
        QSqlQuery query = prepared(
            m_db, QStringLiteral("INSERT INTO MATORDER ( ") + Columns + QStringLiteral(" ) SELECT v.s, ") + m_dateLiteral +
                      QStringLiteral(", ") + m_orderNoLiteral + QStringLiteral(", v.n, v.m, v.q, v.p, '', ") + NowFunc +
                      QStringLiteral(", ") + NowFunc +
                      QStringLiteral(" FROM unnest(?::text[], ?::text[], ?::text[], ?::numeric[], ?::numeric[]) "
                                     "WITH ORDINALITY AS v(s, n, m, q, p, i) ORDER BY v.i"));
        query.addBindValue(pgArray(stores));
        query.addBindValue(pgArray(matNos));
        query.addBindValue(pgArray(names));
        query.addBindValue(pgArray(qtys));
        query.addBindValue(pgArray(prices));
        run(query);
        return;
    }
    QSqlQuery query = prepared(m_db, QStringLiteral("INSERT INTO MATORDER ( ") + Columns + QStringLiteral(" ) VALUES ( ?, ") +
                                         m_dateLiteral + QStringLiteral(", ") + m_orderNoLiteral +
                                         QStringLiteral(", ?, ?, ?, ?, '', ") + NowFunc + QStringLiteral(", ") +
                                         NowFunc + QStringLiteral(" )"));
    for (const Row& row : rows) {
        query.bindValue(0, NameMatching::sqlValue(row.storeId));
        query.bindValue(1, NameMatching::sqlValue(row.matNo));
        query.bindValue(2, NameMatching::sqlValue(row.matName));
        query.bindValue(3, number(row.qty));
        query.bindValue(4, number(row.price));
        run(query);
    }
}

void MatOrderBulk::update(const QList<Row>& rows)
{
    if (rows.isEmpty())
        return;
    if (m_pg) {
        QStringList rnos, matNos, qtys, prices;
        for (const Row& row : rows) {
            rnos << NumText(row.rno);
            matNos << NameMatching::sqlValue(row.matNo);
            qtys << number(row.qty);
            prices << number(row.price);
        }
        QSqlQuery query = prepared(
            m_db, QStringLiteral("UPDATE MATORDER SET Qty = v.q, MatPrice = v.p, MatNo = v.n, Remark = '', UpdDate = ") +
                      NowFunc +
                      QStringLiteral(" FROM unnest(?::bigint[], ?::text[], ?::numeric[], ?::numeric[]) AS v(r, n, q, p) "
                                     "WHERE MATORDER.RNo = v.r"));
        query.addBindValue(pgArray(rnos));
        query.addBindValue(pgArray(matNos));
        query.addBindValue(pgArray(qtys));
        query.addBindValue(pgArray(prices));
        run(query);
        return;
    }
    QSqlQuery query = prepared(m_db, QStringLiteral("UPDATE MATORDER SET Qty = ?, MatPrice = ?, MatNo = ?, Remark = '', "
                                                    "UpdDate = ") +
                                         NowFunc + QStringLiteral(" WHERE RNo = ?"));
    for (const Row& row : rows) {
        query.bindValue(0, number(row.qty));
        query.bindValue(1, number(row.price));
        query.bindValue(2, NameMatching::sqlValue(row.matNo));
        query.bindValue(3, qlonglong(row.rno));
        run(query);
    }
}
