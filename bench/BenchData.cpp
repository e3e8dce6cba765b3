#include "BenchData.h"

#include "DemoChain.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/FontFallback.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {
bench::Size& chosenSize()
{
    static bench::Size size;
    return size;
}

QString sqliteFile()
{
    QString dir = qEnvironmentVariable("DPX_BENCH_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/dpx-bench");
    QDir().mkpath(dir);
    const QString tag = bench::size().tag();
    const QString file = dir + QStringLiteral("/main-") + tag + QStringLiteral(".db");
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
class StderrUi : public HeadlessUi
{
public:
    int messageBox(const QString& text, const QString&, Icon, Buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return Ok;
    }
};

QString pgDatabase()
{
    return QStringLiteral("dpxbench_") + bench::size().tag().replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool hasData(DbConnection& connection)
{
    try {
        auto rs = connection.openRecordSet(QStringLiteral("select count(*) from MatList"));
        return !rs->eof() && rs->value(0).toInt() == bench::size().materials;
    } catch (...) {
        return false;
    }
}

void fill(DbConnection& connection)
{
    const bench::Size& size = bench::size();
    std::fprintf(stderr, "generating %d stores x %d materials x %d days%s ...\n", size.stores, size.materials,
                 size.days, size.dense ? " (full last day)" : "");
    schema::apply(connection, QStringLiteral("main"));
    DemoChain::Scale scale;
    scale.stores = size.stores;
    scale.materials = size.materials;
    scale.days = size.days;
    scale.denseLastDay = size.dense;
    scale.lastDay = bench::lastDay();
    DemoChain chain(scale);
    chain.fillMain(connection, [](const QString& line) { std::fprintf(stderr, "  %s\n", line.toUtf8().constData()); });
}
} // namespace

QString bench::Size::tag() const
{
    return QStringLiteral("%1x%2").arg(stores).arg(materials) + (dense ? QStringLiteral("-dense") : QString());
}

bool bench::configure(int argc, char** argv)
{
    Size& size = chosenSize();
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--dense") {
            size.dense = true;
        } else if (arg == "--large") {
            size = Size{100, 3000, 30, true};
        } else {
            std::fprintf(stderr, "usage: %s [--dense | --large]\n"
                                 "  (none)   12 stores x 2,000 materials, a year of orders\n"
                                 "  --dense  the same, every store ordering every material on the timed day\n"
                                 "  --large  100 stores x 3,000 materials, 30 days, the timed day full\n",
                         argv[0]);
            return false;
        }
    }
    return true;
}

const bench::Size& bench::size()
{
    return chosenSize();
}

QList<bench::Target> bench::targets()
{
    QList<Target> list{{QStringLiteral("SQLite"), QStringLiteral("Provider=SQLite;Data Source=") + sqliteFile()}};
    if (!qEnvironmentVariableIsEmpty("DPX_PG_HOST"))
        list.append({QStringLiteral("PostgreSQL"), pgString(pgDatabase())});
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
    for (; !rs->eof() && ids.size() < size().stores; rs->moveNext())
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
        const QString database = pgDatabase();
        auto rs = admin.openRecordSet(QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(database));
        if (rs->value(0).toInt() == 0)
            admin.execute(QStringLiteral("CREATE DATABASE ") + database);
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
    installFontFallbacks();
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
