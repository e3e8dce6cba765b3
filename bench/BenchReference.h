#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;
class DbRecordSet;

/**
 * What the report and note benches share: medians of repeated runs, the raw-SQL reference that
 * stands beside every figure, and the order table's indexes as different installations have them.
 */
namespace bench
{

/** The median of \a runs timings of \a work after one untimed run, in milliseconds (runs(): 0). */
double median(const std::function<void()>& work, int runs = 0);

/** Milliseconds to run \a sql and read every field of every row; \a rows gets the row count. */
double readAll(DbConnection& connection, const QString& sql, long* rows = nullptr);

/** Every field of \a rs's current row into memory: texts as texts, \a numbers as numbers. */
double readRow(const DbRecordSet& rs, const QList<bool>& numbers);

/** "raw SQL 58.0 ms, x2.9": the reference beside a figure and their ratio. */
QString against(double ms, double referenceMs);

/** The day's lines as a save writes them: one per store and material, its texts as typed. */
struct SaveLines {
    QStringList store, name, qty, price;
};

/** How the raw SQL of a save moves its rows. */
enum class RefRows {
    Direct,       // as the save where the connection takes it: COPY ... FROM STDIN (PostgreSQL through
                  // QPSQL), one prepared statement stepped per row through SQLite's own API (SQLite)
    OneStatement, // one statement fed with every line: bound arrays (unnest) or one JSON text (json_each)
};

/** Whether the reference goes Direct on this connection, and how, in words ("" when it does not). */
QString referenceDirect();

/**
 * A first save of \a lines of \a stores on \a date by the fastest raw SQL, in one transaction:
 * the reads a save makes (the materials, the stored lines of the stores), then the lines and their
 * history rows, as \a rows says.
 */
void referenceInsert(const QStringList& stores, const QString& date, const SaveLines& lines,
                     RefRows rows = RefRows::Direct);
/**
 * A save again of \a lines, every one stored: the same reads, then one UPDATE by row number fed
 * the same way. On PostgreSQL the join names the day and order number too (\a naive: by the row
 * numbers alone, where the planner hashes the whole table once the arrays are long).
 */
void referenceUpdate(const QStringList& stores, const QString& date, const SaveLines& lines,
                     bool naive = false, RefRows rows = RefRows::Direct);

/** Indexes of MATORDER as an installation may have them: a name and the CREATE INDEX statements. */
struct OrderIndexes {
    QString key; // names the set in step keys
    QString name;
    QStringList statements;
};
/** The project's schema; an installation with only an index on OrderDate; the earlier schema's. */
QList<OrderIndexes> orderIndexVariants(DbConnection& connection);
/** Drops every index of MATORDER (not its key) and creates \a indexes. */
void useOrderIndexes(DbConnection& connection, const OrderIndexes& indexes);

/** " in ('S001','S002')": \a stores as an SQL in-list. */
QString storeInList(const QStringList& stores);

} // namespace bench
