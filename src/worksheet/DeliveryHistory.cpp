/*
 * Writes one MATORDERLOG row per changed delivery line, and reads the rows back for one line or
 * one day. The writer picks its path from the connection: SQLite's own API or a PostgreSQL COPY
 * when direct is allowed and the feed is of that kind; otherwise a statement over arrays, a
 * statement over JSON, or one INSERT per row. Every path asks the callback for changes one at a
 * time, trims store and material names, writes absent old values as NULL and numbers as text, and
 * stamps rows with the database's current time. The readers map rows to Entry by the positions in
 * Columns.
 */
#include "worksheet/DeliveryHistory.h"

#include "app/NumberText.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/PgCopy.h"
#include "platform/SqliteRowWriter.h"
#include "worksheet/MatOrderBulk.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace
{

// Every insert and select here relies on this column order, and read() takes its values by these
// positions.
const QString Columns =
    QStringLiteral("StoreID, OrderDate, OrderNo, MatName, OldQty, NewQty, OldPrice, NewPrice, "
                   "UserID, SavedBy, UpdDate");

// Numbers travel as their number text, as the lines themselves are written: no binary rounding.
QVariant number(bool present, double value)
{
    // A null QVariant is what each writer below turns into SQL NULL.
    return present ? QVariant(NumText(value)) : QVariant();
}

QList<deliveryhistory::Entry> read(QSqlQuery& query)
{
    // A failure is thrown as the connection's failure type. A date that cannot be read leaves
    // orderDate empty and when invalid.
    if (!query.exec())
        throw DbConnection::failureOf(query.lastError());
    QList<deliveryhistory::Entry> entries;
    while (query.next()) {
        deliveryhistory::Entry e;
        e.storeId = query.value(0).toString().trimmed();
        QDateTime day;
        if (ReadDate(query.value(1), day))
            e.orderDate = day.date().toString(QStringLiteral("yyyy/MM/dd"));
        e.orderNo = query.value(2).toString().trimmed();
        e.matName = query.value(3).toString().trimmed();
        // A NULL OldQty marks a row that was written for a new line.
        e.hadLine = !query.value(4).isNull();
        e.oldQty = NumVal(query.value(4));
        e.newQty = NumVal(query.value(5));
        e.oldPrice = NumVal(query.value(6));
        e.newPrice = NumVal(query.value(7));
        e.user = query.value(8).toString().trimmed();
        e.how = query.value(9).toString().trimmed();
        ReadDate(query.value(10), e.when);
        entries << e;
    }
    return entries;
}

} // namespace

QString deliveryhistory::code(How how)
{
    switch (how) {
    case How::Window:
        return QStringLiteral("WINDOW");
    case How::Batch:
        return QStringLiteral("BATCH");
    case How::Overwrite:
        return QStringLiteral("OVERWRITE");
    case How::KeepTheirs:
        return QStringLiteral("KEEPTHEIRS");
    case How::Allocation:
        return QStringLiteral("ALLOCATION");
    }
    // Only reached for a value outside the enumeration, which gives an empty code.
    return QString();
}

QString deliveryhistory::shown(const QString& code)
{
    if (code == QLatin1String("WINDOW"))
        return QStringLiteral("視窗存檔");
    if (code == QLatin1String("BATCH"))
        return QStringLiteral("批次存檔");
    if (code == QLatin1String("OVERWRITE"))
        return QStringLiteral("以我的數量覆蓋");
    if (code == QLatin1String("KEEPTHEIRS"))
        return QStringLiteral("保留對方的數量");
    if (code == QLatin1String("ALLOCATION"))
        return QStringLiteral("依庫存分配");
    // An unknown code is shown just as it is stored.
    return code;
}

bool deliveryhistory::kept(DbConnection& connection)
{
    return DatabaseBehaviour::of(connection).keepsDeliveryHistory();
}

void deliveryhistory::record(DbConnection& connection, const QString& date, const QString& orderNo,
                             const QList<Change>& changes, const QString& user)
{
    // The list must outlive the call; each change is copied out only as it is written.
    record(
        connection, date, orderNo, changes.size(), [&changes](qsizetype i) { return changes.at(i); }, user);
}

void deliveryhistory::record(DbConnection& connection, const QString& date, const QString& orderNo,
                             qsizetype count, const std::function<Change(qsizetype)>& change,
                             const QString& user, bool direct)
{
    // With no changes, nothing is prepared or sent.
    if (count == 0)
        return;
    // A day's first save changes every line: one COPY or one statement over arrays (PostgreSQL), or
    // prepared statements through SQLite's own API, several rows a step, or one JSON text per chunk of
    // lines (SQLite), not a round trip per row through the driver; the chunks keep the texts small.
    const qsizetype chunk = MatOrderBulk::ChunkRows;
    const MatOrderBulk::Feed feed = MatOrderBulk::feedOf(connection);
    if (direct && feed == MatOrderBulk::Feed::Native) {
        // As the lines themselves go in: through SQLite's own API, in order.
        SqliteRowWriter rows(
            connection, QStringLiteral("INSERT INTO MATORDERLOG ( ") + Columns + QStringLiteral(" ) VALUES "),
            QStringLiteral("( ?, ") + QuotDate(date) + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ") +
                MatOrderBulk::nowLiteral(connection) + QStringLiteral(" )"));
        // Bound as the driver binds them: a null text is NULL.
        const auto add = [&rows](const QVariant& value) {
            // An empty but non-null text goes in as an empty text, not as NULL.
            if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
                rows.null();
            else
                rows.text(value.toString());
        };
        NumTexts spelled;
        const auto addNumber = [&rows, &spelled](bool present, double value) {
            if (present)
                rows.text(spelled(value));
            else
                rows.null();
        };
        // The callback is asked for each i once, in order, and each change is written before the
        // next is requested.
        for (qsizetype i = 0; i < count; ++i) {
            const Change c = change(i);
            rows.text(c.storeId.trimmed());
            add(orderNo);
            rows.text(c.matName.trimmed());
            addNumber(c.hadLine, c.oldQty);
            addNumber(true, c.newQty);
            addNumber(c.hadLine, c.oldPrice);
            addNumber(true, c.newPrice);
            add(user);
            rows.text(code(c.how));
            rows.endRow();
        }
        rows.finish();
        return;
    }
    if (direct && feed == MatOrderBulk::Feed::Copy) {
        // As the lines themselves go in: one COPY, in order, so LogNo follows the lines.
        const QString day = MatOrderBulk::dateValue(QuotDate(date));
        const QString now = MatOrderBulk::pgNowText(connection);
        PgCopy copy(connection,
                    QStringLiteral("COPY MATORDERLOG ( ") + Columns + QStringLiteral(" ) FROM STDIN"));
        // A null text is NULL, as it is bound.
        const auto add = [&copy](const QVariant& value) {
            if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
                copy.null();
            else
                copy.text(value.toString());
        };
        for (qsizetype i = 0; i < count; ++i) {
            const Change c = change(i);
            copy.text(c.storeId.trimmed());
            add(day);
            add(orderNo);
            copy.text(c.matName.trimmed());
            add(number(c.hadLine, c.oldQty));
            add(number(true, c.newQty));
            add(number(c.hadLine, c.oldPrice));
            add(number(true, c.newPrice));
            add(user);
            copy.text(code(c.how));
            // Every row of this call gets the same current-time text.
            copy.text(now);
            copy.endRow();
        }
        copy.finish();
        return;
    }
    // With this save lock, each chunk goes in one statement: seven text arrays are unnested in
    // step, cast back to numeric, and kept in array order by ORDINALITY.
    if (DatabaseBehaviour::of(connection).saveLock() == DatabaseBehaviour::SaveLock::PgAdvisory) {
        QSqlQuery arrays = connection.preparedQuery(
            QStringLiteral("INSERT INTO MATORDERLOG ( ") + Columns + QStringLiteral(" ) SELECT v.s, ") +
            QuotDate(date) +
            QStringLiteral(", ?, v.m, v.oq::numeric, v.nq::numeric, v.op::numeric, "
                           "v.np::numeric, ?, v.h, ") +
            DatabaseBehaviour::of(connection).nowFunc() +
            QStringLiteral(" FROM unnest(?::text[], ?::text[], ?::text[], ?::text[], ?::text[], "
                           "?::text[], ?::text[]) WITH ORDINALITY AS v(s, m, oq, nq, op, np, h, i) "
                           "ORDER BY v.i"));
        // orderNo and user are the same for every row, so they are bound once; the arrays take
        // parameters 2 to 8.
        arrays.bindValue(0, orderNo);
        arrays.bindValue(1, user);
        // The last chunk may be shorter: with chunks of 500, 1200 changes go as 500, 500 and 200.
        for (qsizetype first = 0; first < count; first += chunk) {
            QString columns[7];
            const auto add = [&columns](int column, const QVariant& value) {
                if (value.isNull())
                    columns[column] += QStringLiteral(",NULL");
                else
                    MatOrderBulk::appendArrayItem(columns[column], value.toString());
            };
            for (qsizetype i = first; i < std::min(count, first + chunk); ++i) {
                const Change c = change(i);
                add(0, c.storeId.trimmed());
                add(1, c.matName.trimmed());
                add(2, number(c.hadLine, c.oldQty));
                add(3, number(true, c.newQty));
                add(4, number(c.hadLine, c.oldPrice));
                add(5, number(true, c.newPrice));
                add(6, code(c.how));
            }
            for (int i = 0; i < 7; ++i) {
                // The array text's first character, the comma in front of its first item, becomes
                // '{', and '}' closes the array.
                columns[i].replace(0, 1, QLatin1Char('{'));
                columns[i] += QLatin1Char('}');
                arrays.bindValue(2 + i, columns[i]);
            }
            if (!arrays.exec())
                throw DbConnection::failureOf(arrays.lastError());
        }
        return;
    }
    // This path serves the JSON feed, and the native feed when direct is false and the SQLite
    // connection takes JSON.
    if (feed == MatOrderBulk::Feed::Json ||
        (feed == MatOrderBulk::Feed::Native && MatOrderBulk::sqliteTakesJson(connection))) {
        // In order through json_each: LogNo follows the lines.
        const auto item = [](int index) {
            return QStringLiteral("json_extract(v.value, '$[%1]')").arg(index);
        };
        QSqlQuery rows = connection.preparedQuery(
            QStringLiteral("INSERT INTO MATORDERLOG ( ") + Columns + QStringLiteral(" ) SELECT ") + item(0) +
            QStringLiteral(", ") + QuotDate(date) + QStringLiteral(", ?, ") + item(1) + QStringLiteral(", ") +
            item(2) + QStringLiteral(", ") + item(3) + QStringLiteral(", ") + item(4) + QStringLiteral(", ") +
            item(5) + QStringLiteral(", ?, ") + item(6) + QStringLiteral(", ") +
            DatabaseBehaviour::of(connection).nowFunc() + QStringLiteral(" FROM json_each(?) AS v"));
        rows.bindValue(0, orderNo);
        rows.bindValue(1, user);
        // Each chunk becomes one JSON array holding a seven-item array per change; json_each walks
        // it in order, and json_extract picks the items by position.
        QString json;
        const auto add = [&json](const QVariant& value) {
            if (value.isNull()) {
                json += QStringLiteral("null,");
            } else {
                MatOrderBulk::appendJsonString(json, value.toString());
                json += QLatin1Char(',');
            }
        };
        for (qsizetype first = 0; first < count; first += chunk) {
            json.clear();
            json += QLatin1Char('[');
            for (qsizetype i = first; i < std::min(count, first + chunk); ++i) {
                const Change c = change(i);
                json += QLatin1Char('[');
                add(c.storeId.trimmed());
                add(c.matName.trimmed());
                add(number(c.hadLine, c.oldQty));
                add(number(true, c.newQty));
                add(number(c.hadLine, c.oldPrice));
                add(number(true, c.newPrice));
                add(code(c.how));
                // Each item is followed by a comma. The row's last comma turns into its closing
                // bracket, and a comma follows for the next row. After the outer last comma
                // becomes ']', two rows read [[s,m,...,h],[s,m,...,h]].
                json[json.size() - 1] = QLatin1Char(']');
                json += QLatin1Char(',');
            }
            json[json.size() - 1] = QLatin1Char(']');
            rows.bindValue(2, json);
            if (!rows.exec())
                throw DbConnection::failureOf(rows.lastError());
        }
        return;
    }
    // Otherwise one prepared INSERT runs per change. A failing row throws and leaves the rows
    // already written to the surrounding transaction.
    QSqlQuery query = connection.preparedQuery(
        QStringLiteral("INSERT INTO MATORDERLOG ( ") + Columns + QStringLiteral(" ) VALUES ( ?, ") +
        QuotDate(date) + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ") +
        DatabaseBehaviour::of(connection).nowFunc() + QStringLiteral(" )"));
    for (qsizetype i = 0; i < count; ++i) {
        const Change c = change(i);
        query.bindValue(0, c.storeId.trimmed());
        query.bindValue(1, orderNo);
        query.bindValue(2, c.matName.trimmed());
        query.bindValue(3, number(c.hadLine, c.oldQty));
        query.bindValue(4, number(true, c.newQty));
        query.bindValue(5, number(c.hadLine, c.oldPrice));
        query.bindValue(6, number(true, c.newPrice));
        query.bindValue(7, user);
        query.bindValue(8, code(c.how));
        if (!query.exec())
            throw DbConnection::failureOf(query.lastError());
    }
}

QList<deliveryhistory::Entry> deliveryhistory::ofLine(DbConnection& connection, const QString& storeId,
                                                      const QString& date, const QString& orderNo,
                                                      const QString& matName)
{
    QSqlQuery query = connection.preparedQuery(
        QStringLiteral("SELECT ") + Columns +
        QStringLiteral(" FROM MATORDERLOG WHERE StoreID = ? AND OrderDate = ") + QuotDate(date) +
        QStringLiteral(" AND OrderNo = ? AND MatName = ? ORDER BY UpdDate DESC, LogNo DESC"));
    query.bindValue(0, storeId.trimmed());
    query.bindValue(1, orderNo);
    query.bindValue(2, matName.trimmed());
    return read(query);
}

QList<deliveryhistory::Entry> deliveryhistory::ofDay(DbConnection& connection, const QString& date,
                                                     const QStringList& stores)
{
    // With no stores there is no query, since an empty IN list is not valid SQL.
    if (stores.isEmpty())
        return {};
    // There is one placeholder per store, bound in the same order; store IDs are trimmed just as
    // they were when written.
    QStringList marks;
    for (qsizetype i = 0; i < stores.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query = connection.preparedQuery(
        QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM MATORDERLOG WHERE OrderDate = ") +
        QuotDate(date) + QStringLiteral(" AND StoreID IN ( ") + marks.join(QStringLiteral(", ")) +
        QStringLiteral(" ) ORDER BY StoreID, MatName, UpdDate, LogNo"));
    for (qsizetype i = 0; i < stores.size(); ++i)
        query.bindValue(int(i), stores[i].trimmed());
    return read(query);
}
