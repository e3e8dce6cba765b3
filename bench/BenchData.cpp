/*
 * Chooses the bench's size and options from the command line and environment, finds or builds each
 * target's database for that size, and makes it the program's connection. configure() must run
 * before anything else: it fills the Size and Options that sqliteFile(), pgDatabase(), targets(),
 * stores() and the rest read through size() and options(). open() creates a missing PostgreSQL
 * database or SQLite file and fills it through DemoChain unless it already holds the size's
 * materials or this process is a cold run. It then notes whether the server's commits are durable
 * and hands the connection to DBConnHolder. say() and the figures' lines read that note through
 * durable() to mark their output.
 */
#include "BenchData.h"

#include "DemoChain.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/FontFallback.h"
#include "platform/ProcessHeap.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>

namespace
{
// One Size shared by configure(), which changes it, and size(), which reads it; until configure()
// runs it holds the defaults Size declares.
bench::Size& chosenSize()
{
    static bench::Size size;
    return size;
}

QString sqliteFile()
{
    // The folder comes from DPX_BENCH_DIR, else a fixed folder under /tmp; each size has its own
    // file named by its tag, so 12 stores x 2000 materials gives main-12x2000.db.
    QString dir = qEnvironmentVariable("DPX_BENCH_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/dpx-bench");
    return dir + QStringLiteral("/main-") + bench::size().tag() + QStringLiteral(".db");
}

QString pgString(const QString& database)
{
    // Every server detail comes from a DPX_PG_* variable; one that is unset leaves its field empty
    // in the string, and only the database name is given by the caller.
    return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("DPX_PG_HOST"), qEnvironmentVariable("DPX_PG_PORT"), database,
             qEnvironmentVariable("DPX_PG_USER"), qEnvironmentVariable("DPX_PG_PASSWORD"));
}

// Boxes of the error loggers go to standard error instead of blocking a bench run.
class StderrUi : public HeadlessUi
{
public:
    // Prints only the text and answers Ok whatever buttons were asked for, so no dialog ever waits
    // for a person during a run.
    int messageBox(const QString& text, const QString&, Icon, Buttons) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return Ok;
    }
};

QString pgDatabase()
{
    // The tag's dash becomes an underscore, so 12x2000-dense gives dpxbench_12x2000_dense; open()
    // puts this name unquoted into CREATE DATABASE, where a dash is not allowed in an identifier.
    return QStringLiteral("dpxbench_") + bench::size().tag().replace(QLatin1Char('-'), QLatin1Char('_'));
}

QHash<QString, bool>& durableTargets()
{
    // Target name to durable, written by open() for each target it opens; durable() takes a name
    // that is missing here as durable.
    static QHash<QString, bool> known;
    return known;
}

// fsync and synchronous_commit as the server runs them: "fsync on, synchronous_commit on".
QString durability(DbConnection& connection, bool* durable)
{
    // SHOW answers with one row holding the setting's text; no row gives an empty text.
    const auto setting = [&](const char* name) {
        auto rs = connection.openRecordSet(QStringLiteral("SHOW ") + QLatin1String(name));
        return rs->eof() ? QString() : rs->text(0);
    };
    const QString fsync = setting("fsync");
    const QString commit = setting("synchronous_commit");
    // synchronous_commit "local", "remote_write" and "remote_apply" wait for the local flush too.
    *durable = fsync == QLatin1String("on") && commit != QLatin1String("off");
    return QStringLiteral("fsync %1, synchronous_commit %2").arg(fsync, commit);
}

bool hasData(DbConnection& connection)
{
    // Any error, such as a fresh database without a MatList table yet, counts as no data; the
    // count must equal the size's materials exactly, so a database left half-filled or holding
    // another count is taken as missing and filled again by open().
    try {
        auto rs = connection.openRecordSet(QStringLiteral("select count(*) from MatList"));
        return !rs->eof() && rs->value(0).toInt() == bench::size().materials;
    } catch (...) {
        return false;
    }
}

void fill(DbConnection& connection)
{
    // Progress goes to standard error, leaving standard output for the figures a cold run's parent
    // parses.
    const bench::Size& size = bench::size();
    std::fprintf(stderr, "generating %d stores x %d materials x %d days%s ...\n", size.stores, size.materials,
                 size.days, size.dense ? " (full last day)" : "");
    // The "main" schema is applied before generating, so a new empty database has its tables
    // first.
    schema::apply(connection, QStringLiteral("main"));
    DemoChain::Scale scale;
    scale.stores = size.stores;
    scale.materials = size.materials;
    scale.days = size.days;
    scale.denseLastDay = size.dense;
    // The generated data ends on lastDay(), the same day daySelection() times, whatever day the
    // bench runs.
    scale.lastDay = bench::lastDay();
    DemoChain chain(scale);
    chain.fillMain(connection,
                   [](const QString& line) { std::fprintf(stderr, "  %s\n", line.toUtf8().constData()); });
}
} // namespace

// 12 stores and 2000 materials give "12x2000", with dense "12x2000-dense"; the days are not part
// of the tag.
QString bench::Size::tag() const
{
    return QStringLiteral("%1x%2").arg(stores).arg(materials) +
           (dense ? QStringLiteral("-dense") : QString());
}

namespace
{
// Filled by configure() and read later through oneStep(), sizeOptions() and targets().
struct Options {
    QString target;     // --target: one target alone
    QString one;        // --one: the step of a cold run
    QStringList passOn; // the size options, for the cold runs' processes
};

Options& options()
{
    static Options chosen;
    return chosen;
}

// The 1 is the status configure() returns for the program to exit with.
int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--dense | --large | --huge] [--target SQLite|PostgreSQL] [--one KEY] [--plan]\n"
                 "  (none)    12 stores x 2,000 materials, a year of orders\n"
                 "  --dense   the same, every store ordering every material on the timed day\n"
                 "  --large   100 stores x 3,000 materials, 30 days, the timed day full\n"
                 "  --huge    200 stores x 5,000 materials, 30 days, the timed day full\n"
                 "  --target  that target alone (also DPX_BENCH_ONLY)\n"
                 "  --one     time the step KEY once in this process (the cold run; keys in the output)\n"
                 "  --plan    tell what a run would time and generate, and stop\n",
                 program);
    return 1;
}

// About how many order lines DemoChain writes for the size: each store orders a fifth to a
// quarter of the materials a day, and head office's saved lines double the older days.
double orderLines(const bench::Size& size)
{
    // At least 3 materials a store, times 1.25; the default size gives perStore = 400 * 1.25 =
    // 500, older = 12 * 500 * 2 * 364 = 4,368,000 and last = 12 * 500 = 6,000, so about 4,374,000
    // lines.
    const double perStore = std::max(3, size.materials / 5) * 1.25;
    const double older = size.stores * perStore * 2.0 * std::max(0, size.days - 1);
    const double last = size.stores * (size.dense ? size.materials : perStore);
    return older + last;
}

void tellPlan(const char* program, bool database)
{
    const bench::Size& size = bench::size();
    // A bench without a database only states the size; the days and dense flag matter only to
    // generated data.
    const QString data = database ? QStringLiteral(", %1 days%2")
                                        .arg(size.days)
                                        .arg(size.dense ? QStringLiteral(", the timed day full") : QString())
                                  : QStringLiteral(", made up in memory");
    std::printf("%s: %d stores x %d materials%s; each warm figure the median of %d runs after one untimed, "
                "each cold one a fresh process of its own (--one KEY)\n",
                program, size.stores, size.materials, data.toUtf8().constData(), bench::runs());
    if (!database)
        return;
    // For each target, it says whether the size's data is already there and, for PostgreSQL, what
    // the server's durability settings are; any exception on the way ends that target's checks
    // with "(not reachable)".
    for (const bench::Target& target : bench::targets()) {
        QString data;
        QString server;
        try {
            if (target.name == QLatin1String("SQLite")) {
                const QFileInfo file(sqliteFile());
                // An empty file is what open() leaves for SQLite to take as a new database, so
                // only a non-empty file can hold data; its size is shown in whole MB (bytes
                // shifted by 20), and the file still counts only if it holds the size's materials.
                data = file.exists() && file.size() > 0
                           ? QStringLiteral("%1 (%2 MB)").arg(file.filePath()).arg(file.size() >> 20)
                           : QString();
                if (!data.isEmpty()) {
                    DbConnection connection;
                    connection.setConnectionString(target.connectionString);
                    connection.open();
                    if (!hasData(connection))
                        data.clear();
                }
            } else {
                // The check goes through the admin database (DPX_PG_DATABASE, else postgres),
                // since the bench's own database may not exist yet.
                DbConnection admin;
                admin.setConnectionString(
                    pgString(qEnvironmentVariable("DPX_PG_DATABASE", QStringLiteral("postgres"))));
                admin.open();
                bool durable = false;
                auto rs = admin.openRecordSet(
                    QStringLiteral("select count(*) from pg_database where datname = '%1'")
                        .arg(pgDatabase()));
                // When the bench database exists its own session reports the settings, as open()
                // will see them; otherwise the admin session's values stand in.
                if (rs->value(0).toInt() > 0) {
                    DbConnection connection;
                    connection.setConnectionString(target.connectionString);
                    connection.open();
                    if (hasData(connection))
                        data = QStringLiteral("database ") + pgDatabase();
                    server = QStringLiteral("; server ") + durability(connection, &durable);
                } else {
                    server = QStringLiteral("; server ") + durability(admin, &durable);
                }
                if (!durable)
                    server += QStringLiteral(": figures would be marked \"not durable\"");
            }
        } catch (...) {
            server += QStringLiteral(" (not reachable)");
        }
        // One line per target: its name padded to ten characters, then where its data is or how
        // many order lines a run would generate first, then the server text.
        std::printf("%-10s %s%s\n", target.name.toUtf8().constData(),
                    (data.isEmpty()
                         ? QStringLiteral("no data yet: a run first generates about %L1 order lines")
                               .arg(orderLines(size), 0, 'f', 0)
                         : QStringLiteral("data kept in ") + data)
                        .toUtf8()
                        .constData(),
                    server.toUtf8().constData());
    }
}
} // namespace

// Flags are read in order: --large or --huge replace the whole Size, so the later of them wins,
// and --dense only sets dense on the size chosen so far.
int bench::configure(int argc, char** argv, bool database)
{
    // The heap as the program's main sets it up, so that first calls are timed as a clerk meets them.
    prepareProcessHeap();
    Size& size = chosenSize();
    Options& chosen = options();
    bool plan = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // A --target or --one with no value after it falls through to usage().
        const bool hasValue = i + 1 < argc;
        if (arg == "--dense") {
            size.dense = true;
        } else if (arg == "--large") {
            size = Size{100, 3000, 30, true};
        } else if (arg == "--huge") {
            size = Size{200, 5000, 30, true};
        } else if (arg == "--target" && hasValue) {
            chosen.target = QString::fromLocal8Bit(argv[++i]);
            continue;
        } else if (arg == "--one" && hasValue) {
            chosen.one = QString::fromLocal8Bit(argv[++i]);
            continue;
        } else if (arg == "--plan") {
            plan = true;
            continue;
        } else {
            return usage(argv[0]);
        }
        // Only the size flags reach passOn, since --target, --one and --plan continue before it; a
        // cold run's process thus gets the same size but its own --target and --one.
        chosen.passOn << QString::fromLocal8Bit(arg);
    }
    // DPX_BENCH_SCALE overrides the flags: "50x1000x10" gives 50 stores, 1000 materials, 10 days,
    // always dense; a part that is no number gives 0.
    if (const QStringList scale = qEnvironmentVariable("DPX_BENCH_SCALE").split(QLatin1Char('x'));
        scale.size() == 3)
        size = Size{scale[0].toInt(), scale[1].toInt(), scale[2].toInt(), true};
    // A --target given on the command line wins over DPX_BENCH_ONLY.
    if (chosen.target.isEmpty())
        chosen.target = qEnvironmentVariable("DPX_BENCH_ONLY");
    if (plan) {
        tellPlan(argv[0], database);
        return 0;
    }
    // -1 tells the caller to go on with the bench; 0 and 1 are exit statuses.
    return -1;
}

int bench::runs()
{
    // A positive DPX_BENCH_RUNS is used as given; unset, zero, negative or not a number gives 3,
    // so runs() is always at least 1.
    const int wanted = qEnvironmentVariableIntValue("DPX_BENCH_RUNS");
    return wanted > 0 ? wanted : 3;
}

QString bench::oneStep()
{
    return options().one;
}

QStringList bench::sizeOptions()
{
    return options().passOn;
}

const bench::Size& bench::size()
{
    return chosenSize();
}

QList<bench::Target> bench::targets()
{
    // SQLite is always listed and PostgreSQL only when DPX_PG_HOST is set; the chosen target then
    // filters by name without regard to case, so "sqlite" keeps SQLite, and a name matching
    // neither leaves an empty list.
    QList<Target> list{
        {QStringLiteral("SQLite"), QStringLiteral("Provider=SQLite;Data Source=") + sqliteFile()}};
    if (!qEnvironmentVariableIsEmpty("DPX_PG_HOST"))
        list.append({QStringLiteral("PostgreSQL"), pgString(pgDatabase())});
    const QString only = options().target;
    if (!only.isEmpty())
        list.removeIf(
            [&](const Target& target) { return target.name.compare(only, Qt::CaseInsensitive) != 0; });
    return list;
}

QDate bench::lastDay()
{
    return QDate(2026, 6, 30);
}

QStringList bench::stores()
{
    QStringList ids;
    // Stores in zone 'XXX' are left out; the rest come in zone, list and store order and stop at
    // the size's store count.
    auto rs = DBConn().openRecordSet(
        QStringLiteral("select StoreID from Store where ZoneNo <> 'XXX' order by ZoneNo, ListNo, StoreID"));
    for (; !rs->eof() && ids.size() < size().stores; rs->moveNext())
        ids << rs->text(0);
    return ids;
}

Selection bench::daySelection()
{
    Selection selection;
    // The yyyy/MM/dd text follows the calendar and date separator initRun() sets.
    selection.orderDate = lastDay().toString(QStringLiteral("yyyy/MM/dd"));
    selection.stores = stores();
    return selection;
}

void bench::open(const Target& target)
{
    // A missing PostgreSQL database has to be created from the admin database, since a connection
    // cannot open a database that does not exist.
    if (target.name == QLatin1String("PostgreSQL")) {
        DbConnection admin;
        admin.setConnectionString(
            pgString(qEnvironmentVariable("DPX_PG_DATABASE", QStringLiteral("postgres"))));
        admin.open();
        const QString database = pgDatabase();
        auto rs = admin.openRecordSet(
            QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(database));
        if (rs->value(0).toInt() == 0)
            admin.execute(QStringLiteral("CREATE DATABASE ") + database);
    }
    if (target.name == QLatin1String("SQLite") && !QFile::exists(sqliteFile())) {
        QDir().mkpath(QFileInfo(sqliteFile()).path());
        QFile empty(sqliteFile()); // SQLite takes an empty file as an empty database
        empty.open(QIODevice::WriteOnly);
    }
    // The new connection is opened and filled before it replaces the current one in DBConnHolder.
    auto connection = std::make_unique<DbConnection>();
    connection->setConnectionString(target.connectionString);
    connection->setCommandTimeout(0);
    connection->open();
    // A cold run finds the data its starting run made, and reads nothing it need not: counting the
    // materials would fill its page cache with them.
    if (oneStep().isEmpty() && !hasData(*connection))
        fill(*connection);
    // Only PostgreSQL's settings are read; SQLite is recorded as durable.
    bool durable = true;
    if (target.name == QLatin1String("PostgreSQL")) {
        // As the bench's own session has them: a database or role may set them apart from the server.
        const QString settings = durability(*connection, &durable);
        // The cold runs' processes leave the telling to the run that started them.
        if (oneStep().isEmpty())
            std::printf("%-10s server: %s: %s\n", target.name.toUtf8().constData(),
                        settings.toUtf8().constData(),
                        durable ? "durable" : "figures marked \"not durable\"");
    }
    durableTargets()[target.name] = durable;
    // DBConnHolder takes ownership here, and both following calls work on DBConn(), so they must
    // come after this move.
    DBConnHolder() = std::move(connection);
    // As the program's start-up leaves it (basADODB_InitGCNT).
    basADODB_SetDBType();
    learnBehaviour(DBConn());
}

double bench::millis(const std::function<void()>& work)
{
    // Elapsed nanoseconds divided by a million: 2,500,000 ns gives 2.5.
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void bench::initRun()
{
    // Message boxes go to standard error and the date settings match the yyyy/MM/dd text
    // daySelection() uses.
    installUi(std::make_unique<StderrUi>());
    installFontFallbacks();
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
}

bool bench::durable(const QString& target)
{
    // Targets open() has not seen, such as "memory", count as durable, so their lines carry no
    // mark.
    return durableTargets().value(target, true);
}

void bench::say(const QString& target, const QString& text)
{
    // The line is flushed at once so the parent or a pipe sees it while the bench goes on.
    std::printf("%-10s %s%s\n", target.toUtf8().constData(), text.toUtf8().constData(),
                durable(target) ? "" : "  [not durable]");
    std::fflush(stdout);
}

// Message-window texts go to standard error with a "msg:" prefix.
void bench::QuietNotifier::showMsg(const QString& text)
{
    std::fprintf(stderr, "msg: %s\n", text.toUtf8().constData());
}

// Status texts go to standard error with a "status:" prefix; the beep count is ignored.
void bench::QuietNotifier::dispElaMsg(const QString& text, int)
{
    std::fprintf(stderr, "status: %s\n", text.toUtf8().constData());
}
