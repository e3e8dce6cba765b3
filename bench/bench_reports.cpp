// The two delivery summaries for the bench size's first twelve stores (the most a summary takes)
// on the timed day, to the finished document, each beside the raw SQL that reads the same
// figures in one statement, with the order table's indexes as the project's schema has them, as
// an installation with only an index on OrderDate has them, and as the earlier schema had them.
// Run by hand: build/bench/bench_reports [--dense | --large | --huge] (PostgreSQL too when DPX_PG_*
// are set).
#include "BenchData.h"
#include "BenchReference.h"

#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <cstdio>

namespace
{
constexpr int MostStores = 12;

// The summaries' figures in one statement: each delivered material with its master data and each
// store's sum. SQLite is told to enter by the date; the other servers plan for themselves.
QString referenceSql(const QString& date, const QStringList& stores, bool byType)
{
    const bool sqlite = DBConn().driverName() == QLatin1String("QSQLITE");
    return QStringLiteral(
               "SELECT m.MatType, m.MatNo, m.MatName, m.MatUnit, m.MatPrice, o.StoreID, sum(o.Qty) "
               "FROM MATORDER o CROSS JOIN MatList m WHERE m.MatName = o.MatName AND o.OrderDate = ") +
           QuotStr(date) +
           (sqlite ? QStringLiteral(" AND +o.OrderNo = 'DPX'") : QStringLiteral(" AND o.OrderNo = 'DPX'")) +
           QStringLiteral(" AND o.Qty <> 0 AND o.StoreID") + bench::storeInList(stores) +
           QStringLiteral(
               " GROUP BY m.MatType, m.MatNo, m.MatName, m.MatUnit, m.MatPrice, o.StoreID ORDER BY ") +
           (byType ? QStringLiteral("m.MatType, ") : QString()) + QStringLiteral("m.MatNo, o.StoreID");
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int done = bench::configure(argc, argv); done >= 0)
        return done;
    bench::initRun();
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        Selection selection = bench::daySelection();
        selection.stores = selection.stores.mid(0, MostStores);
        selection.landscape = true;
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);

        // The day's deliveries as the clerk saves them: the ordered quantities.
        bench::QuietNotifier notifier;
        WorksheetModel sheet;
        if (!fmDPX0509_cmdCalc_Click(selection, sheet, notifier) ||
            !fmDPX0509_WriteMATORDER(selection, sheet, date)) {
            bench::say(target.name, QStringLiteral("no deliveries could be saved"));
            continue;
        }

        ReportPreview preview;
        SummaryPreview onScreen{[&]() -> ReportPreview& { return preview; }, [] {}};
        for (const bench::OrderIndexes& indexes : bench::orderIndexVariants(DBConn())) {
            bench::useOrderIndexes(DBConn(), indexes);
            bench::say(target.name, QStringLiteral("-- MATORDER with the ") + indexes.name);
            const struct {
                const char* what;
                bool byType;
                std::function<bool()> run;
            } reports[] = {
                {"store summary (分店配送統計表)", false,
                 [&] { return fmDPX0509_PrintB(selection, notifier, onScreen, DBConn()); }},
                {"category summary (分店配送分類統計表)", true,
                 [&] { return fmDPX703_PrintC(selection, notifier, onScreen, DBConn()); }},
            };
            for (const auto& report : reports) {
                bool shown = true;
                const double ms = bench::median([&] { shown = report.run() && shown; });
                long rows = 0;
                const QString sql = referenceSql(date, selection.stores, report.byType);
                const double reference = bench::median([&] { bench::readAll(DBConn(), sql, &rows); });
                bench::reportAgainst(name, report.what, ms, reference,
                                     QStringLiteral("%1 pages, %2 export rows, %3 rows of raw SQL%4")
                                         .arg(preview.vsp().pageCount())
                                         .arg(preview.fgList().rowCount())
                                         .arg(rows)
                                         .arg(shown ? QString() : QStringLiteral(", NOT SHOWN")));
            }
        }
        bench::useOrderIndexes(DBConn(), bench::orderIndexVariants(DBConn()).front());
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
