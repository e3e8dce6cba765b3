#include "BenchData.h"

#include "DemoChain.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {
constexpr int Stores = 12;
constexpr int Materials = 2000;
constexpr int Days = 365;

QString sqliteFile()
{
    QString dir = qEnvironmentVariable("DPX_BENCH_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/dpx-bench");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/main.db");
    if (!QFile::exists(file)) {
        QFile empty(file); // SQLite takes an empty file as an empty database
        empty.open(QIODevice::WriteOnly);
    }
    return file;
}

QString pgString(const QString& database)
{
    return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("DPX_PG_HOST"), qEnvironmentVariable("DPX_PG_PORT"), database,
             qEnvironmentVariable("DPX_PG_USER"), qEnvironmentVariable("DPX_PG_PASSWORD"));
}

// Boxes of the error loggers go to standard error instead of blocking a bench run.
class StderrUi : public QtUiServices {
public:
    int messageBox(const QString& text, const QString&, Icon, Buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return Ok;
    }
};

bool hasData(DbConnection& connection)
{
    try {
        auto rs = connection.openRecordSet(QStringLiteral("select count(*) from MatList"));
        return !rs->eof() && rs->value(0).toInt() == Materials;
    } catch (...) {
        return false;
    }
}

void fill(DbConnection& connection)
{
    std::fprintf(stderr, "generating %d stores x %d materials x %d days ...\n", Stores, Materials, Days);
    schema::apply(connection, QStringLiteral("main"));
    DemoChain::Scale scale;
    scale.stores = Stores;
    scale.materials = Materials;
    scale.days = Days;
    scale.lastDay = bench::lastDay();
    DemoChain chain(scale);
    chain.fillMain(connection, [](const QString& line) { std::fprintf(stderr, "  %s\n", line.toUtf8().constData()); });
}
} // namespace

QList<bench::Target> bench::targets()
{
    QList<Target> list{{QStringLiteral("SQLite"), QStringLiteral("Provider=SQLite;Data Source=") + sqliteFile()}};
    if (!qEnvironmentVariableIsEmpty("DPX_PG_HOST"))
        list.append({QStringLiteral("PostgreSQL"), pgString(QStringLiteral("dpxbench"))});
    return list;
}

QDate bench::lastDay()
{
    return QDate(2026, 6, 30);
}

QStringList bench::stores()
{
    QStringList ids;
    auto rs = DBConn().openRecordSet(QStringLiteral("select StoreID from Store where ZoneNo <> 'XXX' order by ZoneNo, ListNo, StoreID"));
    for (; !rs->eof() && ids.size() < Stores; rs->moveNext())
        ids << rs->text(0);
    return ids;
}

Selection bench::daySelection()
{
    Selection selection;
    selection.orderDate = lastDay().toString(QStringLiteral("yyyy/MM/dd"));
    selection.stores = stores();
    return selection;
}

void bench::open(const Target& target)
{
    if (target.name == QLatin1String("PostgreSQL")) {
        DbConnection admin;
        admin.setConnectionString(pgString(qEnvironmentVariable("DPX_PG_DATABASE", QStringLiteral("postgres"))));
        admin.open();
        auto rs = admin.openRecordSet(QStringLiteral("select count(*) from pg_database where datname = 'dpxbench'"));
        if (rs->value(0).toInt() == 0)
            admin.execute(QStringLiteral("CREATE DATABASE dpxbench"));
    }
    auto connection = std::make_unique<DbConnection>();
    connection->setConnectionString(target.connectionString);
    connection->setCommandTimeout(0);
    connection->open();
    if (!hasData(*connection))
        fill(*connection);
    DBConnHolder() = std::move(connection);
    basADODB_SetDBType();
}

double bench::millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void bench::initRun()
{
    installUi(std::make_unique<StderrUi>());
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
}

void bench::report(const char* target, const char* what, double ms, const QString& note)
{
    std::printf("%-10s %-44s %9.1f ms  %s\n", target, what, ms, note.toUtf8().constData());
    std::fflush(stdout);
}

void bench::QuietNotifier::showMsg(const QString& text)
{
    std::fprintf(stderr, "msg: %s\n", text.toUtf8().constData());
}

void bench::QuietNotifier::dispElaMsg(const QString& text, int)
{
    std::fprintf(stderr, "status: %s\n", text.toUtf8().constData());
}
