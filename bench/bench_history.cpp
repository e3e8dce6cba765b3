// The delivery history (變更記錄) of a year: how large MATORDERLOG grows and how long the window's
// lookup of one cell's history takes on it. The year is one change per line per day: every store's
// line of every material saved once a day for 365 days (a day's first save writes every line), in
// a scratch database of its own beside the size's data (SQLite: history-<size>.db in the bench
// folder; PostgreSQL: dpxbench_history_<size>), written day by day with the schema's index in
// place, as the saves write it, and kept. Each figure cold (a fresh process) and warm.
// Run by hand: build/bench/bench_history [--dense | --large | --huge] (PostgreSQL too when
// DPX_PG_* are set); the size's stores and materials are the bench data's own.
#include "BenchData.h"
#include "BenchFigures.h"
#include "DemoChain.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Literals.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/DeliveryHistory.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace
{

constexpr int Days = 365;

QString historyTag()
{
    return QStringLiteral("history_") + bench::size().tag().replace(QLatin1Char('-'), QLatin1Char('_'));
}

// The size's stores and material names, as its bench data has them.
struct Lines {
    QStringList stores;
    QStringList materials;
};

// The names are the chain's own, made by the same generator as the size's data: one day of it
// in a file of its own is enough, and the size's data need not be there.
Lines linesOfSize()
{
    QTemporaryDir folder;
    QFile empty(folder.filePath(QStringLiteral("chain.db"))); // SQLite takes it as an empty database
    empty.open(QIODevice::WriteOnly);
    empty.close();
    DbConnection chain;
    chain.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") +
                              folder.filePath(QStringLiteral("chain.db")));
    chain.open();
    schema::apply(chain, QStringLiteral("main"));
    DemoChain::Scale scale;
    scale.stores = bench::size().stores;
    scale.materials = bench::size().materials;
    scale.days = 1;
    scale.lastDay = bench::lastDay();
    DemoChain(scale).fillMain(chain, [](const QString&) {});
    Lines lines;
    auto stores = chain.openRecordSet(
        QStringLiteral("select StoreID from Store where ZoneNo <> 'XXX' order by ZoneNo, ListNo, StoreID"));
    for (; !stores->eof() && lines.stores.size() < scale.stores; stores->moveNext())
        lines.stores << stores->text(0);
    auto rs = chain.openRecordSet(QStringLiteral("select MatName from MatList order by MatType, MatNo"));
    for (; !rs->eof(); rs->moveNext())
        lines.materials << rs->text(0);
    return lines;
}

bench::Target historyTarget(const bench::Target& target)
{
    bench::Target history = target;
    if (target.name == QLatin1String("SQLite")) {
        const QString file = target.connectionString.section(QStringLiteral("Data Source="), 1);
        history.connectionString = QStringLiteral("Provider=SQLite;Data Source=") + QFileInfo(file).path() +
                                   QStringLiteral("/") + historyTag() + QStringLiteral(".db");
    } else {
        history.connectionString.replace(QRegularExpression(QStringLiteral("Database=[^;]*")),
                                         QStringLiteral("Database=dpxbench_") + historyTag());
    }
    return history;
}

QDate firstDay()
{
    return bench::lastDay().addDays(1 - Days);
}

int daysWritten(DbConnection& connection)
{
    try {
        auto rs =
            connection.openRecordSet(QStringLiteral("select count(distinct OrderDate) from MATORDERLOG"));
        return rs->eof() ? 0 : rs->value(0).toInt();
    } catch (...) {
        return -1;
    }
}

void execute(QSqlQuery& query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// One day's saves: every line of every store, a new line (no old values) except one in eight,
// which the clerk changed after another save; quantities and prices vary by store, material and day.
void writeDay(DbConnection& connection, bool pg, const Lines& lines, const QDate& day)
{
    const QString date = QuotDate(day.toString(QStringLiteral("yyyy/MM/dd")));
    const int d = int(firstDay().daysTo(day));
    const QString saved =
        pg ? QStringLiteral("(%1::timestamp + make_interval(secs => i * 60 + j))")
                 .arg(QuotDate(day.toString(QStringLiteral("yyyy/MM/dd 05:00:00"))))
           : QStringLiteral("strftime('%Y/%m/%d %H:%M:%S', %1, '+5 hours', "
                            "'+' || (i * 60 + j) || ' seconds')")
                 .arg(QStringLiteral("'") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'"));
    const QString values =
        QStringLiteral("s, %1, 'DPX', m, "
                       "case when (i + j + %2) % 8 = 0 then (i * 7 + j * 3 + %2) % 40 + 2 end, "
                       "(i * 7 + j * 3 + %2) % 40 + 1, "
                       "case when (i + j + %2) % 8 = 0 then (j % 500) + 10.5 end, (j % 500) + 10.5, "
                       "case when (i + j + %2) % 8 = 0 then 'clerk2' else 'clerk1' end, "
                       "case when (i + j + %2) % 8 = 0 then 'OVERWRITE' else 'WINDOW' end, %3")
            .arg(date)
            .arg(d)
            .arg(saved);
    const QString columns = QStringLiteral("INSERT INTO MATORDERLOG (StoreID, OrderDate, OrderNo, MatName, "
                                           "OldQty, NewQty, OldPrice, NewPrice, UserID, SavedBy, UpdDate) ");
    QSqlQuery query(connection.database());
    if (pg) {
        query.prepare(columns + QStringLiteral("SELECT ") + values +
                      QStringLiteral(" FROM unnest(?::text[]) WITH ORDINALITY AS a(s, i), "
                                     "unnest(?::text[]) WITH ORDINALITY AS b(m, j)"));
        const auto array = [](const QStringList& items) {
            QStringList quoted;
            for (QString item : items)
                quoted << QLatin1Char('"') +
                              item.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                  .replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                              QLatin1Char('"');
            return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
        };
        query.addBindValue(array(lines.stores));
        query.addBindValue(array(lines.materials));
    } else {
        query.prepare(columns + QStringLiteral("SELECT ") + values +
                      QStringLiteral(" FROM (SELECT value AS s, key + 1 AS i FROM json_each(?)), "
                                     "(SELECT value AS m, key + 1 AS j FROM json_each(?))"));
        query.addBindValue(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(lines.stores)).toJson(QJsonDocument::Compact)));
        query.addBindValue(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(lines.materials)).toJson(QJsonDocument::Compact)));
    }
    connection.beginTrans();
    execute(query);
    connection.commitTrans();
}

// Makes the year where it is missing or unfinished; days already written are kept.
void makeYear(const bench::Target& target, const Lines& lines)
{
    const bench::Target history = historyTarget(target);
    const bool pg = target.name == QLatin1String("PostgreSQL");
    DbConnection connection;
    if (pg) {
        DbConnection admin;
        QString server = target.connectionString;
        server.replace(QRegularExpression(QStringLiteral("Database=[^;]*")),
                       QStringLiteral("Database=") +
                           qEnvironmentVariable("DPX_PG_DATABASE", QStringLiteral("postgres")));
        admin.setConnectionString(server);
        admin.open();
        auto rs = admin.openRecordSet(
            QStringLiteral("select count(*) from pg_database where datname = 'dpxbench_%1'")
                .arg(historyTag()));
        if (rs->value(0).toInt() == 0)
            admin.execute(QStringLiteral("CREATE DATABASE dpxbench_") + historyTag());
    }
    if (!pg) {
        const QString file = history.connectionString.section(QStringLiteral("Data Source="), 1);
        QDir().mkpath(QFileInfo(file).path());
        QFile empty(file);
        if (!empty.exists())
            empty.open(QIODevice::WriteOnly);
    }
    connection.setConnectionString(history.connectionString);
    connection.setCommandTimeout(0);
    connection.open();
    basADODB_SetDBType(&connection);
    int written = daysWritten(connection);
    if (written < 0) {
        schema::apply(connection, QStringLiteral("history"));
        written = 0;
    }
    if (written >= Days)
        return;
    std::fprintf(stderr, "%s: writing %d days of %lld x %lld lines ...\n", target.name.toUtf8().constData(),
                 Days - written, static_cast<long long>(lines.stores.size()),
                 static_cast<long long>(lines.materials.size()));
    // A day cut off half-way is written again whole.
    const QDate resume = firstDay().addDays(written > 0 ? written - 1 : 0);
    connection.execute(QStringLiteral("delete from MATORDERLOG where OrderDate >= ") +
                       QuotDate(resume.toString(QStringLiteral("yyyy/MM/dd"))));
    for (QDate day = resume; day <= bench::lastDay(); day = day.addDays(1)) {
        const double ms = bench::millis([&] { writeDay(connection, pg, lines, day); });
        if (day.day() == 1 || day == bench::lastDay())
            std::fprintf(stderr, "  %s written (%.0f ms for the day)\n",
                         day.toString(QStringLiteral("yyyy/MM/dd")).toUtf8().constData(), ms);
    }
    if (pg)
        connection.execute(QStringLiteral("VACUUM ANALYZE MATORDERLOG"));
    else
        connection.execute(QStringLiteral("ANALYZE"));
}

QString megabytes(double bytes)
{
    return QStringLiteral("%L1 MB").arg(bytes / 1048576.0, 0, 'f', 0);
}

// "rows, table N MB, index N MB": the year as the database keeps it.
QString sizeOf(bool pg)
{
    const auto number = [](const QString& sql) {
        auto rs = DBConn().openRecordSet(sql);
        return rs->eof() ? 0.0 : NumVal(rs->value(0));
    };
    const double rows = number(QStringLiteral("select count(*) from MATORDERLOG"));
    QString text = QStringLiteral("%L1 rows").arg(rows, 0, 'f', 0);
    if (pg) {
        const double table = number(QStringLiteral("select pg_table_size('matorderlog')"));
        const double line = number(QStringLiteral("select pg_relation_size('matorderlog_line')"));
        const double key = number(QStringLiteral("select pg_relation_size('matorderlog_pkey')"));
        return text + QStringLiteral(", table %1, line index %2, key index %3, %4 bytes a row in all")
                          .arg(megabytes(table), megabytes(line), megabytes(key))
                          .arg((table + line + key) / rows, 0, 'f', 0);
    }
    const double page = number(QStringLiteral("pragma page_size"));
    const double all = number(QStringLiteral("pragma page_count")) * page;
    text += QStringLiteral(", file %1").arg(megabytes(all));
    try {
        const double line =
            number(QStringLiteral("select sum(pgsize) from dbstat where name = 'MATORDERLOG_Line'"));
        text += QStringLiteral(", line index %1 of it").arg(megabytes(line));
    } catch (...) {
        // This SQLite has no dbstat table: the file alone is told.
    }
    return text + QStringLiteral(", %1 bytes a row").arg(all / rows, 0, 'f', 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (const int done = bench::configure(argc, argv); done >= 0)
        return done;
    bench::initRun();
    const bool cold = bench::coldRun();
    bench::printHeads("bench_history");
    for (const bench::Target& target : bench::targets()) {
        const bool pg = target.name == QLatin1String("PostgreSQL");
        // A cell in the middle of the chain and of the materials, as the window asks for it.
        const Lines lines = linesOfSize();
        // DPX_HISTORY_AS_IS=1 times the days written so far instead of finishing the year first.
        if (!cold && !qEnvironmentVariableIsSet("DPX_HISTORY_AS_IS"))
            makeYear(target, lines);
        const QString store = lines.stores.value(lines.stores.size() / 2);
        const QString material = lines.materials.value(lines.materials.size() / 2);
        // A day of the year's first month: the lookup's cost does not depend on the day, and a
        // year not yet finished has it.
        const QString day = firstDay().addDays(30).toString(QStringLiteral("yyyy/MM/dd"));
        auto connection = std::make_unique<DbConnection>();
        connection->setConnectionString(historyTarget(target).connectionString);
        connection->setCommandTimeout(0);
        connection->open();
        DBConnHolder() = std::move(connection);
        basADODB_SetDBType();

        // The worksheet of that day for the one store and material: the window's lookup reads the
        // cell's store, name, date and order number from it.
        WorksheetModel sheet;
        QString shown;
        QList<deliveryhistory::Entry> entries;
        bench::measure(target,
                       {QStringLiteral("history.cell"),
                        QStringLiteral("變更記錄 of one cell (the grid's menu), a year of history"),
                        [&] { shown = fmDPX0509_CellHistory(sheet, 1, WorksheetModel::sendCol(1)); },
                        {},
                        [&] {
                            if (sheet.lastRow() > 0)
                                return;
                            sheet.setHeader({store});
                            sheet.addMaterial(QStringLiteral("M"), material, QStringLiteral("個"), 1.0);
                            sheet.markBuilt(day, QStringLiteral("DPX"));
                        }},
                       [&](const bench::Figure&) {
                           return QStringLiteral("%1 change(s) of %2 %3 on %4 (target < 50 ms); %5")
                               .arg(shown.count(QStringLiteral("\r\n")))
                               .arg(store, material, day, sizeOf(pg));
                       });
        bench::measure(target,
                       {QStringLiteral("history.day"),
                        QStringLiteral("變更記錄 of one store's day (batch history --stores)"),
                        [&] { entries = deliveryhistory::ofDay(DBConn(), day, {store}); }},
                       [&](const bench::Figure&) { return QStringLiteral("%1 rows").arg(entries.size()); });
        DBConnHolder().reset();
    }
    return bench::finish();
}
