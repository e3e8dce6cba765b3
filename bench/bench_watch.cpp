// What watching for other clerks' saves costs the clerk: the worksheet of one day built and saved
// again while another window watches the same day (its own connection and thread, as a second
// clerk's window has it), and without one. Each figure cold (a fresh process) and warm (medians
// of three), with the peak resident size; beside the watched figure stands the unwatched one and
// the ratio. After every save the watching window reads the day's lines once, on its own core.
// Run by hand: build/bench/bench_watch [--dense | --large] (PostgreSQL too when DPX_PG_* are set).
#include "BenchData.h"
#include "BenchFigures.h"

#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "worksheet/DeliveryWatch.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace
{

void typeQuantities(WorksheetModel& sheet)
{
    for (int r = 1; r <= sheet.lastRow(); ++r)
        for (int k = 1; k <= sheet.storeCount(); ++k)
            sheet.setText(r, WorksheetModel::sendCol(k), QString::number((r + k) % 40 + 1));
}

int reads = 0; // the watch's reads so far

/** Waits up to \a ms for \a watch's next read. */
void nextRead(DeliveryWatch* watch, int ms)
{
    QEventLoop loop;
    QObject::connect(watch, &DeliveryWatch::linesNow, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/** Another window's watch on \a sheet's day, started and past its first read. */
std::unique_ptr<DeliveryWatch> watching(const WorksheetModel& sheet)
{
    auto watch = std::make_unique<DeliveryWatch>();
    QObject::connect(watch.get(), &DeliveryWatch::linesNow, [] { ++reads; });
    watch->watch(DeliveryWatch::targetFor(sheet, DBConn().connectionString(),
                                          DatabaseBehaviour::of(DBConn()).texts()));
    nextRead(watch.get(), 60000);
    return watch;
}

/**
 * Lets the watch hear of the last save and read, untimed, so that runs do not overlap; unwatched
 * runs get the same pause, so that both start from a machine as idle.
 */
void settle(DeliveryWatch* watch, int readsBefore)
{
    QElapsedTimer clock;
    clock.start();
    while (watch && reads == readsBefore && clock.elapsed() < 5000)
        nextRead(watch, 100);
    QEventLoop pause;
    QTimer::singleShot(int(qMax<qint64>(0, 2000 - clock.elapsed())), &pause, &QEventLoop::quit);
    pause.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int done = bench::configure(argc, argv); done >= 0)
        return done;
    bench::initRun();
    const bool cold = bench::coldRun();
    bench::printHeads("bench_watch");
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const Selection selection = bench::daySelection();
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        bench::QuietNotifier notifier;

        // A worksheet with every cell typed, its lines stored once: each timed save writes them again.
        WorksheetModel typed;
        const auto typedSheet = [&] {
            if (typed.lastRow() > 0)
                return;
            DBConn().execute(cleanup);
            fmDPX0509_cmdCalc_Click(selection, typed, notifier);
            typeQuantities(typed);
            fmDPX0509_WriteMATORDER(selection, typed, date);
        };

        bench::Figure unwatchedBuild;
        bench::Figure unwatchedSave;
        const auto against = [&](const bench::Figure& unwatched) {
            return [&unwatched](const bench::Figure& warm) {
                if (unwatched.ms <= 0)
                    return QString();
                return QStringLiteral("unwatched %1 ms, x%2")
                    .arg(unwatched.ms, 0, 'f', 1)
                    .arg(warm.ms / unwatched.ms, 0, 'f', 2);
            };
        };
        for (const bool watched : {false, true}) {
            const QString on = watched ? QStringLiteral("watched") : QStringLiteral("unwatched");
            const QString by = watched ? QStringLiteral(", another window watching") : QString();
            std::unique_ptr<DeliveryWatch> watch;
            const auto startWatch = [&] {
                typedSheet();
                if (watched && !watch)
                    watch = watching(typed);
            };
            std::unique_ptr<WorksheetModel> sheet;
            int readsBefore = 0;
            const bench::Figure build = bench::measure(
                target,
                {QStringLiteral("build.saved.") + on,
                 QStringLiteral("build with saved deliveries, data only") + by,
                 [&] { fmDPX0509_cmdCalc_Click(selection, *sheet, notifier); },
                 {},
                 [&] {
                     startWatch();
                     sheet = std::make_unique<WorksheetModel>();
                 },
                 [&] { sheet.reset(); }},
                watched ? against(unwatchedBuild) : std::function<QString(const bench::Figure&)>());
            const bench::Figure save = bench::measure(
                target,
                {QStringLiteral("save.again.") + on,
                 QStringLiteral("save again, all lines stored") + by,
                 [&] { fmDPX0509_WriteMATORDER(selection, typed, date); },
                 {},
                 [&] {
                     startWatch();
                     readsBefore = reads;
                 },
                 [&] { settle(watch.get(), readsBefore); }},
                watched ? against(unwatchedSave) : std::function<QString(const bench::Figure&)>());
            if (!watched) {
                unwatchedBuild = build;
                unwatchedSave = save;
            }
        }
        if (!cold)
            DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return bench::finish();
}
