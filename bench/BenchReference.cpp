/*
 * Gives the benches raw-SQL yardsticks to set beside the program's own work: timing helpers, tools
 * that set the MATORDER indexes a run is timed under, and reference saves. A reference save writes
 * a day's order lines straight to MATORDER and, where the installation keeps delivery history, to
 * MATORDERLOG. Each one runs between beginReference() and commitReference(), first pays for the
 * save's reads through saveReads(), then writes the lines by one of four routes: PostgreSQL COPY,
 * SQLite's row writer, one PostgreSQL statement over unnest of bound arrays, or one SQLite
 * statement over json_each of a bound JSON text. All of them work on DBConn(), the connection
 * bench::open() installed.
 */
#include "BenchReference.h"

#include "BenchData.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/PgCopy.h"
#include "platform/SqliteRowWriter.h"
#include "worksheet/MatOrderBulk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>
#include <vector>

// runs of 0 or less take bench::runs(); the result is the middle of the sorted times, the upper
// middle for an even count.
double bench::median(const std::function<void()>& work, int runs)
{
    // One run first, untimed: caches, fonts and the server's plans as a working day has them.
    work();
    std::vector<double> times;
    const int count = runs > 0 ? runs : bench::runs();
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The time covers opening the record set, reading every field of every row and closing it, so it
// includes the driver's whole fetch; the row count is handed back only when asked for.
double bench::readAll(DbConnection& connection, const QString& sql, long* rows)
{
    long n = 0;
    QElapsedTimer timer;
    timer.start();
    auto rs = connection.openRecordSet(sql);
    const int fields = rs->fieldCount();
    for (; !rs->eof(); rs->moveNext()) {
        for (int f = 0; f < fields; ++f)
            rs->value(f);
        ++n;
    }
    // Closed before the timer is read, so the close is part of the figure.
    rs.reset();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows)
        *rows = n;
    return ms;
}

double bench::readRow(const DbRecordSet& rs, const QList<bool>& numbers)
{
    double n = 0;
    for (int i = 0; i < rs.fieldCount(); ++i)
        n += numbers.value(i) ? NumVal(rs.value(i)) : rs.text(i).size();
    return n;
}

QString bench::against(double ms, double referenceMs)
{
    // 30 ms against 12 ms gives "raw SQL 12.0 ms, x2.5"; a reference of 0 shows x0.0.
    return QStringLiteral("raw SQL %1 ms, x%2")
        .arg(referenceMs, 0, 'f', 1)
        .arg(referenceMs > 0 ? ms / referenceMs : 0.0, 0, 'f', 1);
}

namespace
{
bool isSqlite(DbConnection& connection)
{
    return connection.driverName() == QLatin1String("QSQLITE");
}

// The indexes of MATORDER (not its key): their names and CREATE statements as the database tells them.
QList<QPair<QString, QString>> orderIndexes(DbConnection& connection)
{
    QList<QPair<QString, QString>> indexes;
    // SQLite keeps no statement for the indexes it makes for keys, and PostgreSQL names a key's
    // index after its constraint, so both queries leave the key's index out and only those DROP
    // INDEX may remove stay.
    const QString sql =
        isSqlite(connection)
            ? QStringLiteral("select name, sql from sqlite_master where type = 'index' "
                             "and lower(tbl_name) = 'matorder' and sql is not null")
            : QStringLiteral(
                  "select i.indexname, i.indexdef from pg_indexes i where i.tablename = 'matorder' "
                  "and not exists (select 1 from pg_constraint c where c.conname = i.indexname)");
    auto rs = connection.openRecordSet(sql);
    for (; !rs->eof(); rs->moveNext())
        indexes.append({rs->text(0), rs->text(1)});
    return indexes;
}

// "matorder_orderdate(orderdate)": an index's name and columns, however the database spells its
// statement back (PostgreSQL names the schema and the method, folds the case).
QString indexSignature(const QString& statement)
{
    // Both "CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate)" and PostgreSQL's "CREATE
    // INDEX matorder_orderdate ON public.matorder USING btree (orderdate)" give
    // "matorder_orderdate(orderdate)"; a statement the pattern does not match is compared whole.
    static const QRegularExpression parts(
        QStringLiteral("index\\s+(\\S+)\\s+on\\s+(?:\\S+\\.)?\\S+(?:\\s+using\\s+\\S+)?\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = parts.match(statement);
    return match.hasMatch() ? match.captured(1).toLower() + QLatin1Char('(') +
                                  match.captured(2).toLower().remove(QLatin1Char(' ')) + QLatin1Char(')')
                            : statement;
}
} // namespace

QList<bench::OrderIndexes> bench::orderIndexVariants(DbConnection& connection)
{
    // The project variant takes every CREATE INDEX ON MATORDER statement of the schema script for
    // this connection's dialect; if the script cannot be read its list stays empty, and using it
    // drops every non-key index.
    OrderIndexes project{QStringLiteral("schema"), QStringLiteral("project schema"), {}};
    QFile file(schema::folder() + QLatin1Char('/') + schema::scriptFor(connection, QStringLiteral("main")));
    if (file.open(QIODevice::ReadOnly)) {
        static const QRegularExpression orderIndex(
            QStringLiteral("^CREATE\\s+INDEX\\s+\\S+\\s+ON\\s+MATORDER\\b"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString& statement : schema::statements(QString::fromUtf8(file.readAll())))
            if (orderIndex.match(statement.trimmed()).hasMatch())
                project.statements << statement.trimmed();
    }
    return {project,
            {QStringLiteral("dateonly"),
             QStringLiteral("only OrderDate index"),
             {QStringLiteral("CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate)")}},
            {QStringLiteral("earlier"),
             QStringLiteral("earlier schema's indexes"),
             {QStringLiteral("CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate)"),
              QStringLiteral("CREATE INDEX MATORDER_StoreID ON MATORDER (StoreID, OrderDate)"),
              QStringLiteral("CREATE INDEX MATORDER_OrderNo ON MATORDER (OrderNo)"),
              QStringLiteral("CREATE INDEX MATORDER_MatName ON MATORDER (MatName)")}}};
}

void bench::useOrderIndexes(DbConnection& connection, const OrderIndexes& indexes)
{
    // Both sides become sorted signature lists, so order, case and the database's own spelling do
    // not make them differ.
    const QList<QPair<QString, QString>> present = orderIndexes(connection);
    QStringList have;
    QStringList want;
    for (const auto& index : present)
        have << indexSignature(index.second);
    for (const QString& statement : indexes.statements)
        want << indexSignature(statement);
    have.sort();
    want.sort();
    // Building the indexes of a large table anew takes long: what is there already stays.
    if (have == want)
        return;
    // Every present non-key index is dropped by name before the wanted ones are created, so none
    // of an earlier variant survives.
    for (const auto& index : present)
        connection.execute(QStringLiteral("DROP INDEX ") + index.first);
    for (const QString& statement : indexes.statements)
        connection.execute(statement);
    // SQLite plans without statistics unless an installation gathers them, so none are made
    // there; PostgreSQL gathers its own in the background, so they are made at once.
    if (!isSqlite(connection))
        connection.execute(QStringLiteral("ANALYZE MATORDER"));
}

QString bench::storeInList(const QStringList& stores)
{
    QStringList literals;
    // Each id goes through QuotStr, so the list can be pasted after a column name as in "StoreID
    // in (...)".
    for (const QString& s : stores)
        literals << QuotStr(s);
    return QStringLiteral(" in (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace
{

QSqlQuery prepared(DbConnection& connection, const QString& sql)
{
    // Forward-only, as every query here is read or run once; a failed prepare throws with the
    // driver's error text, as run() does for a failed exec.
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
    return query;
}

void run(QSqlQuery& query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// A PostgreSQL array literal of texts.
QString pgArray(const QStringList& items)
{
    // Every item is quoted with backslashes and double quotes escaped, so {a"b, c} gives
    // {"a\"b","c"} and commas or braces in an item stay inside it; an empty list gives {}.
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        QString item = items[i];
        item.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + item + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

// A JSON array of rows, each an array of the texts of \a columns at that row.
QString jsonRows(const QList<const QStringList*>& columns)
{
    QString json;
    const qsizetype rows = columns.isEmpty() ? 0 : columns.front()->size();
    json.reserve(rows * 48);
    json += QLatin1Char('[');
    for (qsizetype r = 0; r < rows; ++r) {
        json += r ? QStringLiteral(",[") : QStringLiteral("[");
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (c)
                json += QLatin1Char(',');
            json += QLatin1Char('"');
            for (const QChar ch : columns[c]->at(r)) {
                if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
                    json += QLatin1Char('\\');
                if (ch.unicode() < 0x20)
                    json += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
                else
                    json += ch;
            }
            json += QLatin1Char('"');
        }
        json += QLatin1Char(']');
    }
    return json + QLatin1Char(']');
}

// A save's own reads: the material numbers, and the stored lines of the stores by store and name.
QStringList saveReads(const QStringList& stores, const QString& date, const bench::SaveLines& lines)
{
    double n = 0;
    // Every material row is read through readRow() so its fetch is paid as in a save; the sum
    // itself is not used.
    auto materials = DBConn().openRecordSet(QStringLiteral("select MatName, MatNo, MatPrice from MatList"));
    for (; !materials->eof(); materials->moveNext())
        n += bench::readRow(*materials, {false, false, true});
    QHash<QString, QString> rno;
    auto rs = DBConn().openRecordSet(
        QStringLiteral("select RNo, StoreID, MatName, Qty from MATORDER where OrderDate = ") +
        QuotDate(date) + QStringLiteral(" and OrderNo = 'DPX' and StoreID") + bench::storeInList(stores));
    // Stored lines are keyed "store<tab>name" and hold "RNo Qty"; a later row with the same key
    // replaces an earlier one.
    for (; !rs->eof(); rs->moveNext())
        rno.insert(rs->text(1) + QLatin1Char('\t') + rs->text(2),
                   rs->text(0) + QLatin1Char(' ') + rs->text(3));
    QStringList out;
    // One entry per line, at the line's index: its stored RNo, or an empty text when the store has
    // no such line saved yet.
    for (qsizetype i = 0; i < lines.name.size(); ++i)
        out << rno.value(lines.store[i] + QLatin1Char('\t') + lines.name[i]).section(QLatin1Char(' '), 0, 0);
    return out;
}

bool isPg()
{
    return DBConn().driverName() == QLatin1String("QPSQL");
}

// The reference's transaction, on SQLite with the page cache the program's save works with
// (SaveTransaction::SqliteCacheKiB; spelled out so the bench also builds on the code before it).
void beginReference()
{
    // A negative cache_size is in KiB, so -32768 gives 32 MiB for the transaction;
    // commitReference() sets it back to SQLite's default of -2000.
    if (!isPg())
        DBConn().execute(QStringLiteral("PRAGMA cache_size = -32768"));
    DBConn().beginTrans();
}

void commitReference()
{
    DBConn().commitTrans();
    if (!isPg())
        DBConn().execute(QStringLiteral("PRAGMA cache_size = -2000"));
}

// The transaction's time as a timestamp's text, for rows that go in by COPY.
QString pgNow()
{
    // PostgreSQL's now() is the transaction's start time, so every COPY row gets the time an
    // INSERT's now() would in the same transaction; it must be called after beginReference().
    auto rs = DBConn().openRecordSet(QStringLiteral("SELECT CAST(now() AS timestamp)::text"));
    return rs->text(0);
}

// The history rows a first save writes where the installation keeps them (MATORDERLOG): one per
// line, new, in the same statement form as the lines themselves.
void referenceHistory(const QString& date, const bench::SaveLines& lines, bool direct)
{
    // Nothing is written when the database's behaviour keeps no delivery history.
    if (!DatabaseBehaviour::of(DBConn()).keepsDeliveryHistory())
        return;
    if (direct && !isPg()) {
        // The row template has five ? slots, filled in order by the calls below: store, name,
        // quantity, price and the user, with NULL for a null UserID.
        SqliteRowWriter rows(DBConn(),
                             QStringLiteral("INSERT INTO MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, "
                                            "OldQty, NewQty, OldPrice, NewPrice, UserID, SavedBy, UpdDate) "
                                            "VALUES "),
                             QStringLiteral("(?, ") + QuotDate(date) +
                                 QStringLiteral(", 'DPX', ?, NULL, ?, NULL, ?, ?, 'WINDOW', ") +
                                 MatOrderBulk::nowLiteral(DBConn()) + QStringLiteral(")"));
        for (qsizetype i = 0; i < lines.name.size(); ++i) {
            rows.text(lines.store[i]);
            rows.text(lines.name[i]);
            rows.text(lines.qty[i]);
            rows.text(lines.price[i]);
            if (UserID.isNull())
                rows.null();
            else
                rows.text(UserID);
            rows.endRow();
        }
        rows.finish();
        return;
    }
    if (direct) {
        const QString now = pgNow();
        // The first and last characters of QuotDate's literal, its quotes, are dropped, since COPY
        // takes the bare date text.
        const QString day = QuotDate(date).mid(1, QuotDate(date).size() - 2);
        // Each row's text() and null() calls must follow the eleven columns in the order the COPY
        // names them.
        PgCopy rows(DBConn(),
                    QStringLiteral("COPY MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, OldQty, "
                                   "NewQty, OldPrice, NewPrice, UserID, SavedBy, UpdDate) FROM STDIN"));
        for (qsizetype i = 0; i < lines.name.size(); ++i) {
            rows.text(lines.store[i]);
            rows.text(day);
            rows.text(QStringLiteral("DPX"));
            rows.text(lines.name[i]);
            rows.null();
            rows.text(lines.qty[i]);
            rows.null();
            rows.text(lines.price[i]);
            if (UserID.isNull())
                rows.null();
            else
                rows.text(UserID);
            rows.text(QStringLiteral("WINDOW"));
            rows.text(now);
            rows.endRow();
        }
        rows.finish();
        return;
    }
    const QString head =
        QStringLiteral("INSERT INTO MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, OldQty, "
                       "NewQty, OldPrice, NewPrice, UserID, SavedBy, UpdDate) ");
    if (isPg()) {
        // One statement for all lines: the four arrays are bound as array literals, cast, and
        // unnest pairs their elements row by row.
        QSqlQuery q =
            prepared(DBConn(), head + QStringLiteral("SELECT v.s, ") + QuotDate(date) +
                                   QStringLiteral(", 'DPX', v.m, NULL, v.q, NULL, v.p, ?, 'WINDOW', "
                                                  "now() FROM unnest(?::text[], ?::text[], "
                                                  "?::numeric[], ?::numeric[]) AS v(s, m, q, p)"));
        q.addBindValue(UserID);
        q.addBindValue(pgArray(lines.store));
        q.addBindValue(pgArray(lines.name));
        q.addBindValue(pgArray(lines.qty));
        q.addBindValue(pgArray(lines.price));
        run(q);
    } else {
        QSqlQuery q =
            prepared(DBConn(),
                     head + QStringLiteral("SELECT json_extract(v.value, '$[0]'), ") + QuotDate(date) +
                         QStringLiteral(", 'DPX', json_extract(v.value, '$[1]'), NULL, json_extract(v.value, "
                                        "'$[2]'), NULL, json_extract(v.value, '$[3]'), ?, 'WINDOW', ") +
                         NowFunc + QStringLiteral(" FROM json_each(?) AS v"));
        q.addBindValue(UserID);
        q.addBindValue(jsonRows({&lines.store, &lines.name, &lines.qty, &lines.price}));
        run(q);
    }
}

} // namespace

QString bench::referenceDirect()
{
    // An empty text means neither direct route is open on this connection; otherwise it is the
    // label for the figure's line.
    if (isPg())
        return PgCopy::available(DBConn()) ? QStringLiteral("by COPY") : QString();
    return SqliteRowWriter::available(DBConn()) ? QStringLiteral("through SQLite's API, the time asked once")
                                                : QString();
}

void bench::referenceInsert(const QStringList& stores, const QString& date, const SaveLines& lines,
                            RefRows rows)
{
    // Direct rows are used only when asked for and available; otherwise the one-statement routes
    // below serve, and COPY is the direct route on PostgreSQL.
    const bool direct = rows == RefRows::Direct && !referenceDirect().isEmpty();
    const bool copy = direct && isPg();
    beginReference();
    // Its result is not needed for an insert, but the reads are part of what a save costs.
    saveReads(stores, date, lines);
    const QString head =
        QStringLiteral("INSERT INTO MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, "
                       "MatPrice, Remark, FileDate, UpdDate) ");
    if (copy) {
        const QString now = pgNow();
        const QString day = QuotDate(date).mid(1, QuotDate(date).size() - 2);
        PgCopy copied(DBConn(),
                      QStringLiteral("COPY MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, "
                                     "MatPrice, Remark, FileDate, UpdDate) FROM STDIN"));
        for (qsizetype i = 0; i < lines.name.size(); ++i) {
            copied.text(lines.store[i]);
            copied.text(day);
            copied.text(QStringLiteral("DPX"));
            copied.text(QString());
            copied.text(lines.name[i]);
            copied.text(lines.qty[i]);
            copied.text(lines.price[i]);
            copied.text(QString());
            // FileDate and UpdDate both get the transaction's time.
            copied.text(now);
            copied.text(now);
            copied.endRow();
        }
        copied.finish();
    } else if (direct) {
        // In order, so the row numbers follow the lines as a line-by-line insert numbers them.
        const QString now = MatOrderBulk::nowLiteral(DBConn());
        SqliteRowWriter stepped(DBConn(), head + QStringLiteral("VALUES "),
                                QStringLiteral("(?, ") + QuotDate(date) +
                                    QStringLiteral(", 'DPX', '', ?, ?, ?, '', ") + now +
                                    QStringLiteral(", ") + now + QStringLiteral(")"));
        for (qsizetype i = 0; i < lines.name.size(); ++i) {
            stepped.text(lines.store[i]);
            stepped.text(lines.name[i]);
            stepped.text(lines.qty[i]);
            stepped.text(lines.price[i]);
            stepped.endRow();
        }
        stepped.finish();
    } else if (isPg()) {
        QSqlQuery q =
            prepared(DBConn(), head + QStringLiteral("SELECT v.s, ") + QuotDate(date) +
                                   QStringLiteral(", 'DPX', '', v.m, v.q, v.p, '', now(), now() FROM "
                                                  "unnest(?::text[], ?::text[], ?::numeric[], "
                                                  "?::numeric[]) AS v(s, m, q, p)"));
        q.addBindValue(pgArray(lines.store));
        q.addBindValue(pgArray(lines.name));
        q.addBindValue(pgArray(lines.qty));
        q.addBindValue(pgArray(lines.price));
        run(q);
    } else {
        // json_each hands the rows over in order, so the row numbers follow them as a line-by-line
        // insert would number them.
        QSqlQuery q = prepared(
            DBConn(), head + QStringLiteral("SELECT json_extract(v.value, '$[0]'), ") + QuotDate(date) +
                          QStringLiteral(", 'DPX', '', json_extract(v.value, '$[1]'), json_extract(v.value, "
                                         "'$[2]'), json_extract(v.value, '$[3]'), '', ") +
                          NowFunc + QStringLiteral(", ") + NowFunc +
                          QStringLiteral(" FROM json_each(?) AS v"));
        q.addBindValue(jsonRows({&lines.store, &lines.name, &lines.qty, &lines.price}));
        run(q);
    }
    // The history takes the same direct or statement route as the lines and goes in the same
    // transaction, before the commit.
    referenceHistory(date, lines, direct);
    commitReference();
}

void bench::referenceUpdate(const QStringList& stores, const QString& date, const SaveLines& lines,
                            bool naive, RefRows rows)
{
    beginReference();
    // The RNo of each line, by index, as saveReads() found it; the updates below key on it.
    const QStringList rnos = saveReads(stores, date, lines);
    if (!isPg() && rows == RefRows::Direct && !referenceDirect().isEmpty()) {
        SqliteRowWriter stepped(DBConn(),
                                QStringLiteral("UPDATE MATORDER SET Qty = ?, MatPrice = ?, UpdDate = ") +
                                    MatOrderBulk::nowLiteral(DBConn()) + QStringLiteral(" WHERE RNo = ?"));
        // One UPDATE per line, binding quantity, price and RNo in the order of the statement's
        // three ? slots.
        for (qsizetype i = 0; i < rnos.size(); ++i) {
            stepped.text(lines.qty[i]);
            stepped.text(lines.price[i]);
            stepped.text(rnos[i]);
            stepped.endRow();
        }
    } else if (isPg()) {
        // The naive form matches on RNo alone; otherwise the update also restricts to the day and
        // 'DPX', as the program's own update does.
        QSqlQuery q = prepared(
            DBConn(), QStringLiteral("UPDATE MATORDER SET Qty = v.q, MatPrice = v.p, UpdDate = now() FROM "
                                     "unnest(?::integer[], ?::numeric[], ?::numeric[]) AS v(r, q, p) "
                                     "WHERE MATORDER.RNo = v.r") +
                          (naive ? QString()
                                 : QStringLiteral(" AND MATORDER.OrderDate = ") + QuotDate(date) +
                                       QStringLiteral(" AND MATORDER.OrderNo = 'DPX'")));
        q.addBindValue(pgArray(rnos));
        q.addBindValue(pgArray(lines.qty));
        q.addBindValue(pgArray(lines.price));
        run(q);
    } else {
        QSqlQuery q =
            prepared(DBConn(), QStringLiteral("UPDATE MATORDER SET Qty = json_extract(v.value, '$[0]'), "
                                              "MatPrice = json_extract(v.value, '$[1]'), UpdDate = ") +
                                   NowFunc +
                                   QStringLiteral(" FROM json_each(?) AS v WHERE MATORDER.RNo = "
                                                  "json_extract(v.value, '$[2]')"));
        // The columns are ordered quantity, price, RNo to match $[0], $[1] and $[2] in the
        // statement.
        q.addBindValue(jsonRows({&lines.qty, &lines.price, &rnos}));
        run(q);
    }
    commitReference();
}
