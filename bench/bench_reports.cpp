// The two delivery summaries for the bench size's first twelve stores (the most a summary takes)
// on the timed day: laid out, to the finished PDF (存檔PDF) and through the printer path (列印, on
// a printer that writes a PDF file), each cold (a fresh process) and warm, with its pages and peak
// resident size. The layouts stand beside the raw SQL that reads the same figures in one
// statement, with the order table's indexes as the project's schema has them, and (laid out only)
// as an installation with only an index on OrderDate has them and as the earlier schema had them.
// Run by hand: build/bench/bench_reports [--dense | --large | --huge] (PostgreSQL too when DPX_PG_*
// are set).
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchReference.h"

#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "ui/CanvasPrinter.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QPrinter>
#include <cstdio>
#include <memory>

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
    // The program lays its documents out on the paper of the printer chosen.
    CanvasPrinter::installPaperLookup();
    const bool cold = bench::coldRun();
    bench::printHeads("bench_reports");
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        Selection selection = bench::daySelection();
        selection.stores = selection.stores.mid(0, MostStores);
        selection.landscape = true;
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        bench::QuietNotifier notifier;
        if (!cold) {
            // The day's deliveries as the clerk saves them: the ordered quantities.
            DBConn().execute(cleanup);
            WorksheetModel sheet;
            if (!fmDPX0509_cmdCalc_Click(selection, sheet, notifier) ||
                !fmDPX0509_WriteMATORDER(selection, sheet, date)) {
                bench::say(target.name, QStringLiteral("no deliveries could be saved"));
                continue;
            }
        }

        // The summary window (frmPrint) is loaded once and shows every summary after; its printer
        // comes with it.
        ReportPreview preview;
        SummaryPreview onScreen{[&]() -> ReportPreview& { return preview; }, [] {}};
        std::unique_ptr<CanvasPrinter> printer;
        const QString printed = bench::outputFile(QStringLiteral("printed.pdf"));
        for (const bench::OrderIndexes& indexes : bench::orderIndexVariants(DBConn())) {
            const bool schema = indexes.key == QLatin1String("schema");
            if (!cold) {
                bench::useOrderIndexes(DBConn(), indexes);
                bench::say(target.name, QStringLiteral("-- MATORDER with the ") + indexes.name);
            }
            const struct {
                QString key;
                QString what;
                bool byType;
                std::function<bool()> run;
            } reports[] = {
                {QStringLiteral("store"), QStringLiteral("store summary (分店配送統計表)"), false,
                 [&] { return fmDPX0509_PrintB(selection, notifier, onScreen, DBConn()); }},
                {QStringLiteral("category"), QStringLiteral("category summary (分店配送分類統計表)"), true,
                 [&] { return fmDPX703_PrintC(selection, notifier, onScreen, DBConn()); }},
            };
            for (const auto& report : reports) {
                bool shown = true;
                const auto layout = [&] { shown = report.run() && shown; };
                const auto shownNote = [&] { return shown ? QString() : QStringLiteral(", NOT SHOWN"); };
                bench::measure(target,
                               {report.key + QStringLiteral(".layout") +
                                    (schema ? QString() : QLatin1Char('.') + indexes.key),
                                report.what + QStringLiteral(", laid out"), layout,
                                [&] { return preview.vsp().pageCount(); }},
                               [&](const bench::Figure& warm) {
                                   long rows = 0;
                                   const QString sql = referenceSql(date, selection.stores, report.byType);
                                   const double reference =
                                       bench::median([&] { bench::readAll(DBConn(), sql, &rows); });
                                   return bench::against(warm.ms, reference) +
                                          QStringLiteral("; %1 export rows, %2 rows of raw SQL")
                                              .arg(preview.fgList().rowCount())
                                              .arg(rows) +
                                          shownNote();
                               });
                // The documents themselves are the same whatever the indexes.
                if (!schema)
                    continue;
                const QString pdf = bench::outputFile(report.key + QStringLiteral(".pdf"));
                bench::measure(target,
                               {report.key + QStringLiteral(".pdf"),
                                report.what + QStringLiteral(", to PDF (存檔PDF)"),
                                [&] {
                                    layout();
                                    preview.vsp().SavePdf(pdf);
                                },
                                [&] { return bench::pdfPages(pdf); }},
                               [&](const bench::Figure&) { return bench::fileSize(pdf) + shownNote(); });
                CanvasPrinter::PrintResult result = CanvasPrinter::PrintResult::Printed;
                bench::measure(target,
                               {report.key + QStringLiteral(".printer"),
                                report.what + QStringLiteral(", printer path (列印)"),
                                [&] {
                                    layout();
                                    if (!printer)
                                        printer = std::make_unique<CanvasPrinter>(preview.vsp());
                                    // A printer that writes a file: the offscreen printer. The setup
                                    // starts afresh when the canvas names another printer.
                                    printer->printerSetup().setOutputFileName(printed);
                                    result = printer->PrintDocument();
                                },
                                [&] { return bench::pdfPages(printed); }},
                               [&](const bench::Figure&) {
                                   return bench::fileSize(printed) + shownNote() +
                                          (result == CanvasPrinter::PrintResult::Printed
                                               ? QString()
                                               : QStringLiteral(", NOT PRINTED (%1)").arg(int(result)));
                               });
            }
        }
        if (!cold) {
            bench::useOrderIndexes(DBConn(), bench::orderIndexVariants(DBConn()).front());
            DBConn().execute(cleanup);
        }
        DBConnHolder().reset();
    }
    return bench::finish();
}
