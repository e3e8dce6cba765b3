// The two delivery summaries for 12 stores x 2,000 materials over a year of orders, to the
// finished document. Run by hand: build/bench/bench_reports (PostgreSQL too when DPX_PG_* are set).
#include "BenchData.h"

#include "app/Notifier.h"
#include "app/ReportPreview.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "reports/SummaryReports.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <cstdio>


int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::configure(argc, argv))
        return 1;
    bench::initRun();
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        Selection selection = bench::daySelection();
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
            std::printf("%-10s no deliveries could be saved\n", name.constData());
            continue;
        }

        ReportPreview preview;
        SummaryPreview onScreen{[&]() -> ReportPreview& { return preview; }, [] {}};
        bench::report(name, "store summary (分店配送統計表)",
               bench::millis([&] { fmDPX0509_PrintB(selection, notifier, onScreen, DBConn()); }));
        std::printf("%-10s   %d pages, %d export rows\n", name.constData(), preview.vsp().pageCount(),
                    preview.fgList().rowCount());
        bench::report(name, "category summary (分店配送分類統計表)",
               bench::millis([&] { fmDPX703_PrintC(selection, notifier, onScreen, DBConn()); }));
        std::printf("%-10s   %d pages, %d export rows\n", name.constData(), preview.vsp().pageCount(),
                    preview.fgList().rowCount());
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
