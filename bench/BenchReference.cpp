#include "BenchReference.h"

#include "BenchData.h"

#include "db/Literals.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

double bench::median(const std::function<void()>& work, int runs)
{
    // One run first, untimed: caches, fonts and the server's plans as a working day has them.
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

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
    rs.reset();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows)
        *rows = n;
    return ms;
}

void bench::reportAgainst(const char* target, const char* what, double ms, double referenceMs,
                          const QString& note)
{
    std::printf("%-10s %-44s %9.1f ms  raw SQL %7.1f ms  x%-6.1f %s%s\n", target, what, ms, referenceMs,
                referenceMs > 0 ? ms / referenceMs : 0.0, note.toUtf8().constData(),
                durable(QString::fromUtf8(target)) ? "" : "  [not durable]");
    std::fflush(stdout);
}

namespace
{
bool isSqlite(DbConnection& connection)
{
    return connection.driverName() == QLatin1String("QSQLITE");
}

QStringList indexNames(DbConnection& connection)
{
    QStringList names;
    const QString sql =
        isSqlite(connection)
            ? QStringLiteral("select name from sqlite_master where type = 'index' "
                             "and lower(tbl_name) = 'matorder' and sql is not null")
            : QStringLiteral("select i.indexname from pg_indexes i where i.tablename = 'matorder' "
                             "and not exists (select 1 from pg_constraint c where c.conname = i.indexname)");
    auto rs = connection.openRecordSet(sql);
    for (; !rs->eof(); rs->moveNext())
        names << rs->text(0);
    return names;
}
} // namespace

QList<bench::OrderIndexes> bench::orderIndexVariants(DbConnection& connection)
{
    OrderIndexes project{QStringLiteral("project schema"), {}};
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
            {QStringLiteral("only OrderDate index"),
             {QStringLiteral("CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate)")}},
            {QStringLiteral("earlier schema's indexes"),
             {QStringLiteral("CREATE INDEX MATORDER_OrderDate ON MATORDER (OrderDate)"),
              QStringLiteral("CREATE INDEX MATORDER_StoreID ON MATORDER (StoreID, OrderDate)"),
              QStringLiteral("CREATE INDEX MATORDER_OrderNo ON MATORDER (OrderNo)"),
              QStringLiteral("CREATE INDEX MATORDER_MatName ON MATORDER (MatName)")}}};
}

void bench::useOrderIndexes(DbConnection& connection, const OrderIndexes& indexes)
{
    for (const QString& name : indexNames(connection))
        connection.execute(QStringLiteral("DROP INDEX ") + name);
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
    for (const QString& s : stores)
        literals << QuotStr(s);
    return QStringLiteral(" in (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}
