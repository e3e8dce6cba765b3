#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

/**
 * What the report and note benches share: medians of repeated runs, the raw-SQL reference that
 * stands beside every figure, and the order table's indexes as different installations have them.
 */
namespace bench
{

/** The median of \a runs timings of \a work after one untimed run, in milliseconds. */
double median(const std::function<void()>& work, int runs = 3);

/** Milliseconds to run \a sql and read every field of every row; \a rows gets the row count. */
double readAll(DbConnection& connection, const QString& sql, long* rows = nullptr);

/** One line: what was timed, its median, the raw-SQL reference beside it and their ratio. */
void reportAgainst(const char* target, const char* what, double ms, double referenceMs,
                   const QString& note = QString());

/** Indexes of MATORDER as an installation may have them: a name and the CREATE INDEX statements. */
struct OrderIndexes {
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
