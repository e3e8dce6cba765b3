#include "worksheet/MatOrderBulk.h"

#include "app/NumberText.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/PgCopy.h"
#include "platform/SqliteRowWriter.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace
{

void run(QSqlQuery& query)
{
    if (!query.exec())
        throw DbConnection::failureOf(query.lastError());
}

const QString Columns =
    QStringLiteral("StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice, Remark, FileDate, UpdDate");

// The value a text carries into SQL: what the literal QuotStr writes stands for (blanks at both
// ends removed). Bound values take this form, so they match and store as the literals did.
QString sqlValue(const QString& text)
{
    return text.trimmed();
}

} // namespace

namespace
{

// SQLite has its JSON functions built in from 3.38 on, as an option before, and UPDATE ... FROM
// from 3.33 on: asked, not assumed. Preparing the update writes nothing.
bool sqliteHasJson(DbConnection& db)
{
    QSqlQuery query(db.database());
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM json_each('[[\"a\"]]') WHERE json_extract(value, '$[0]') = 'a'")) ||
        !query.next() || query.value(0).toInt() != 1)
        return false;
    QSqlQuery update(db.database());
    return update.prepare(QStringLiteral("UPDATE MATORDER SET Qty = Qty FROM json_each('[]') AS v WHERE 0"));
}

} // namespace

MatOrderBulk::MatOrderBulk(DbConnection& connection, const QString& date, const QString& orderNo, Feed feed)
    : m_db(connection), m_feed(feed), m_dateLiteral(QuotDate(date)), m_orderNoLiteral(QuotStr(orderNo)),
      m_date(date), m_orderNo(orderNo), m_now(nowLiteral(connection))
{
    if (m_feed == Feed::Chosen)
        m_feed = feedOf(connection);
}

bool MatOrderBulk::sqliteTakesJson(DbConnection& connection)
{
    return sqliteHasJson(connection);
}

MatOrderBulk::Feed MatOrderBulk::feedOf(DbConnection& connection)
{
    if (connection.driverName() != QLatin1String("QSQLITE"))
        return PgCopy::available(connection) ? Feed::Copy : Feed::Arrays;
    if (SqliteRowWriter::available(connection))
        return Feed::Native;
    return sqliteHasJson(connection) ? Feed::Json : Feed::EachRow;
}

void MatOrderBulk::appendArrayItem(QString& array, const QString& item)
{
    // Every item after a comma; the first comma becomes the opening brace at the end.
    array += QStringLiteral(",\"");
    if (!item.contains(QLatin1Char('"')) && !item.contains(QLatin1Char('\\'))) {
        array += item;
    } else {
        for (const QChar c : item) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                array += QLatin1Char('\\');
            array += c;
        }
    }
    array += QLatin1Char('"');
}

QString MatOrderBulk::dateValue(const QString& literal)
{
    // PostgreSQL's date literals are plain quoted texts ('2026/12/01 00:00:00'), or NULL.
    if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')) || !literal.endsWith(QLatin1Char('\'')))
        return QString();
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString MatOrderBulk::pgNowText(DbConnection& connection)
{
    // Read back in the session's own DateStyle, which its output follows.
    auto rs = connection.openRecordSet(QStringLiteral("SELECT CAST(") +
                                       DatabaseBehaviour::of(connection).nowFunc() +
                                       QStringLiteral(" AS timestamp)::text"));
    const QString now = rs->eof() ? QString() : rs->text(0);
    if (now.isEmpty())
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("the database's time was not given"));
    return now;
}

QString MatOrderBulk::nowLiteral(DbConnection& connection)
{
    const QString now = DatabaseBehaviour::of(connection).nowFunc();
    if (connection.driverName() != QLatin1String("QSQLITE"))
        return now;
    // SQLite gives every row its own reading of the clock, formatted again for each row.
    auto rs = connection.openRecordSet(QStringLiteral("SELECT ") + now);
    const QString text = rs->eof() ? QString() : rs->text(0);
    if (text.isEmpty())
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("the database's time was not given"));
    return QuotStr(text);
}

void MatOrderBulk::appendJsonString(QString& json, const QString& item)
{
    json += QLatin1Char('"');
    const bool plain = std::none_of(item.cbegin(), item.cend(), [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20;
    });
    if (plain) {
        json += item;
        json += QLatin1Char('"');
        return;
    }
    for (const QChar c : item) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            json += QLatin1Char('\\');
            json += c;
        } else if (c.unicode() < 0x20) {
            json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            json += c;
        }
    }
    json += QLatin1Char('"');
}

const QString& MatOrderBulk::number(double value)
{
    // Numbers go in the number text form, as the literals of the per-line procedures wrote them:
    // each database then reads the same decimal value. A day's prices and quantities are a few
    // thousand distinct values: each is formatted once.
    return m_numbers(value);
}

QString MatOrderBulk::jsonValue(int index)
{
    return QStringLiteral("json_extract(v.value, '$[%1]')").arg(index);
}

MatOrderBulk::RowSource MatOrderBulk::listed(const QList<Row>& rows)
{
    return [&rows](qsizetype index, Row& row) { row = rows.at(index); };
}

void MatOrderBulk::insert(const QList<Row>& rows)
{
    insert(rows.size(), listed(rows));
}

void MatOrderBulk::update(const QList<Row>& rows)
{
    update(rows.size(), listed(rows));
}

void MatOrderBulk::write(const QString& sql, qsizetype count, const RowSource& rows, int columns,
                         const std::function<void(const Row&, QString*)>& values, const QString& tuple)
{
    if (count == 0)
        return;
    Row row;
    // One row's values at a time, in texts reused from row to row: no list per row.
    std::vector<QString> cells(columns);
    if (m_feed == Feed::Native) {
        // SQLite's own API: a bound text per cell, several rows to an INSERT's step, nothing to
        // parse again.
        SqliteRowWriter statement =
            tuple.isEmpty() ? SqliteRowWriter(m_db, sql) : SqliteRowWriter(m_db, sql, tuple);
        for (qsizetype r = 0; r < count; ++r) {
            rows(r, row);
            values(row, cells.data());
            for (int i = 0; i < columns; ++i)
                statement.text(cells[i]);
            statement.endRow();
        }
        statement.finish();
        return;
    }
    QSqlQuery query = m_db.preparedQuery(tuple.isEmpty() ? sql : sql + tuple);
    // Fed a chunk at a time: a chain's day as one text would take a hundred megabytes, while a
    // statement more per chunk costs the database next to nothing. The rows keep their order.
    if (m_feed == Feed::Json) {
        // Every value a JSON string: the column then takes the text as the bound text, and
        // the literal before it, would have given it.
        QString json;
        for (qsizetype first = 0; first < count; first += ChunkRows) {
            const qsizetype end = std::min(count, first + ChunkRows);
            json.clear();
            json.reserve((end - first) * (8 + 12 * columns));
            json += QLatin1Char('[');
            for (qsizetype r = first; r < end; ++r) {
                rows(r, row);
                values(row, cells.data());
                json += QLatin1Char('[');
                for (int i = 0; i < columns; ++i) {
                    if (i)
                        json += QLatin1Char(',');
                    appendJsonString(json, cells[i]);
                }
                json += QStringLiteral("],");
            }
            json[json.size() - 1] = QLatin1Char(']');
            query.bindValue(0, json);
            run(query);
        }
        return;
    }
    if (m_feed == Feed::Arrays || m_feed == Feed::Copy) {
        // Each value column becomes one array literal, written as the rows go by.
        std::vector<QString> arrays(columns);
        for (qsizetype first = 0; first < count; first += ChunkRows) {
            const qsizetype end = std::min(count, first + ChunkRows);
            for (QString& array : arrays) {
                array.clear();
                array.reserve((end - first) * 12);
            }
            for (qsizetype r = first; r < end; ++r) {
                rows(r, row);
                values(row, cells.data());
                for (int i = 0; i < columns; ++i)
                    appendArrayItem(arrays[i], cells[i]);
            }
            for (int i = 0; i < columns; ++i) {
                arrays[i][0] = QLatin1Char('{');
                arrays[i] += QLatin1Char('}');
                query.bindValue(i, arrays[i]);
            }
            run(query);
        }
        return;
    }
    for (qsizetype r = 0; r < count; ++r) {
        rows(r, row);
        values(row, cells.data());
        // A null text would be bound as NULL; the literal of an empty text is ''.
        for (int i = 0; i < columns; ++i)
            query.bindValue(i, cells[i].isNull() ? QStringLiteral("") : cells[i]);
        run(query);
    }
}

void MatOrderBulk::copyInsert(qsizetype count, const RowSource& rows)
{
    if (count == 0)
        return;
    const QString date = dateValue(m_dateLiteral);
    const QString orderNo = sqlValue(m_orderNo);
    const QString now = pgNowText(m_db);
    // In the order given: the row numbers follow the worksheet as the per-line inserts did.
    PgCopy copy(m_db, QStringLiteral("COPY MATORDER ( ") + Columns + QStringLiteral(" ) FROM STDIN"));
    Row row;
    for (qsizetype r = 0; r < count; ++r) {
        rows(r, row);
        copy.text(sqlValue(row.storeId));
        if (date.isNull())
            copy.null();
        else
            copy.text(date);
        copy.text(orderNo);
        copy.text(sqlValue(row.matNo));
        copy.text(sqlValue(row.matName));
        copy.text(number(row.qty));
        copy.text(number(row.price));
        copy.text(QString());
        copy.text(now);
        copy.text(now);
        copy.endRow();
    }
    copy.finish();
}

void MatOrderBulk::insert(qsizetype count, const RowSource& rows)
{
    if (m_feed == Feed::Copy) {
        copyInsert(count, rows);
        return;
    }
    // In the order given, so new row numbers follow the worksheet as the per-line inserts did.
    const QString head = QStringLiteral("INSERT INTO MATORDER ( ") + Columns;
    const auto cells = [this](const Row& row, QString* cell) {
        cell[0] = sqlValue(row.storeId);
        cell[1] = sqlValue(row.matNo);
        cell[2] = sqlValue(row.matName);
        cell[3] = number(row.qty);
        cell[4] = number(row.price);
    };
    if (m_feed == Feed::Json) {
        // json_each walks the array in order; an ORDER BY on its key would only sort the whole
        // day again in a temporary b-tree.
        write(head + QStringLiteral(" ) SELECT ") + jsonValue(0) + QStringLiteral(", ") + m_dateLiteral +
                  QStringLiteral(", ") + m_orderNoLiteral + QStringLiteral(", ") + jsonValue(1) +
                  QStringLiteral(", ") + jsonValue(2) + QStringLiteral(", ") + jsonValue(3) +
                  QStringLiteral(", ") + jsonValue(4) + QStringLiteral(", '', ") + m_now +
                  QStringLiteral(", ") + m_now + QStringLiteral(" FROM json_each(?) AS v"),
              count, rows, 5, cells);
        return;
    }
    if (m_feed == Feed::Arrays) {
        write(head + QStringLiteral(" ) SELECT v.s, ") + m_dateLiteral + QStringLiteral(", ") +
                  m_orderNoLiteral + QStringLiteral(", v.n, v.m, v.q, v.p, '', ") + m_now +
                  QStringLiteral(", ") + m_now +
                  QStringLiteral(" FROM unnest(?::text[], ?::text[], ?::text[], ?::numeric[], "
                                 "?::numeric[]) WITH ORDINALITY AS v(s, n, m, q, p, i) ORDER BY v.i"),
              count, rows, 5, cells);
        return;
    }
    write(head + QStringLiteral(" ) VALUES "), count, rows, 5, cells,
          QStringLiteral("( ?, ") + m_dateLiteral + QStringLiteral(", ") + m_orderNoLiteral +
              QStringLiteral(", ?, ?, ?, ?, '', ") + m_now + QStringLiteral(", ") + m_now +
              QStringLiteral(" )"));
}

void MatOrderBulk::update(qsizetype count, const RowSource& rows)
{
    const bool arrays = m_feed == Feed::Arrays || m_feed == Feed::Copy;
    const bool json = m_feed == Feed::Json;
    const auto value = [&](const char* column, int index) {
        return arrays ? QStringLiteral("v.") + QLatin1String(column)
               : json ? jsonValue(index)
                      : QStringLiteral("?");
    };
    const QString set = QStringLiteral("UPDATE MATORDER SET Qty = ") + value("q", 0) +
                        QStringLiteral(", MatPrice = ") + value("p", 1) + QStringLiteral(", MatNo = ") +
                        value("n", 2) + QStringLiteral(", Remark = '', UpdDate = ") + m_now;
    // The day and order number the row numbers were read with, named again: with them the planner
    // joins the day's rows to the arrays, where the row numbers alone let it hash the whole table.
    const QString where =
        arrays ? QStringLiteral(" FROM unnest(?::numeric[], ?::numeric[], ?::text[], ?::bigint[]) "
                                "AS v(q, p, n, r) WHERE MATORDER.RNo = v.r AND MATORDER.OrderDate = ") +
                     m_dateLiteral + QStringLiteral(" AND MATORDER.OrderNo = ") + m_orderNoLiteral
        : json ? QStringLiteral(" FROM json_each(?) AS v WHERE MATORDER.RNo = ") + jsonValue(3)
               : QStringLiteral(" WHERE RNo = ?");
    write(set + where, count, rows, 4, [this](const Row& row, QString* cell) {
        cell[0] = number(row.qty);
        cell[1] = number(row.price);
        cell[2] = sqlValue(row.matNo);
        cell[3] = QString::number(qint64(row.rno));
    });
}
