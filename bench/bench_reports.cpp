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

namespace
{
class QuietNotifier : public Notifier
{
public:
    void showMsg(const QString& text) override
    {
        std::fprintf(stderr, "msg: %s\n", text.toUtf8().constData());
    }
    void dispElaMsg(const QString& text, int) override
    {
        std::fprintf(stderr, "status: %s\n", text.toUtf8().constData());
    }
    void setStatus(const QString&) override {}
    int messageBox(const QString&, UiServices::Icon, UiServices::Buttons) override { return UiServices::Ok; }
    void sure(const QString&) override {}
    void progress(const QString&, int) override {}
    void setBusy(bool) override {}
};

void report(const char* target, const char* what, double ms)
{
    std::printf("%-10s %-44s %9.1f ms\n", target, what, ms);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::initRun();
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        Selection selection;
        selection.orderDate = bench::lastDay().toString(QStringLiteral("yyyy/MM/dd"));
        selection.stores = bench::stores();
        selection.landscape = true;
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);

        // The day's deliveries as the clerk saves them: the ordered quantities.
        QuietNotifier notifier;
        WorksheetModel sheet;
        if (!fmDPX0509_cmdCalc_Click(selection, sheet, notifier) ||
            !fmDPX0509_WriteMATORDER(selection, sheet, date)) {
            std::printf("%-10s no deliveries could be saved\n", name.constData());
            continue;
        }

        ReportPreview preview;
        SummaryPreview onScreen{[&]() -> ReportPreview& { return preview; }, [] {}};
        report(name, "store summary (分店配送統計表)",
               bench::millis([&] { fmDPX0509_PrintB(selection, notifier, onScreen, DBConn()); }));
        std::printf("%-10s   %d pages, %d export rows\n", name.constData(), preview.vsp().pageCount(),
                    preview.fgList().rowCount());
        report(name, "category summary (分店配送分類統計表)",
               bench::millis([&] { fmDPX703_PrintC(selection, notifier, onScreen, DBConn()); }));
        std::printf("%-10s   %d pages, %d export rows\n", name.constData(), preview.vsp().pageCount(),
                    preview.fgList().rowCount());
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
