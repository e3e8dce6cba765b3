// The worksheet of one day: built to a painted grid (the real view attached, columns fitted, one
// paint through grab() off screen), saved for the first time and saved again. Beside each figure
// stands the same work done by raw set-based SQL on the same database in the same run, and the
// ratio, and the peak resident size while it ran. Medians of three runs (DPX_BENCH_RUNS to change;
// --target or DPX_BENCH_ONLY=SQLite or PostgreSQL for one target).
// Run by hand: build/bench/bench_worksheet [--dense | --large | --huge] (PostgreSQL too when
// DPX_PG_* are set).
#include "BenchData.h"
#include "BenchReference.h"

#include "app/NumberText.h"
#include "app/Notifier.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "mainwin/WorksheetView.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int Runs = bench::runs();

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString ratio(double ms, double reference)
{
    return QStringLiteral("ref %1 ms, x%2").arg(reference, 0, 'f', 1).arg(ms / reference, 0, 'f', 2);
}

struct Timing {
    std::vector<double> ms;
    long peak = 0; // KiB, the highest of the runs

    void run(const std::function<void()>& work);
    double median() const { return ::median(ms); }
    QString note(const Timing& reference) const
    {
        return ratio(median(), reference.median()) + QStringLiteral(", peak %1 MB").arg(peak / 1024);
    }
};

// Starts the peak resident size afresh (Linux), so the next peakKiB() is the peak since.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

bool isPg()
{
    return DBConn().driverName() == QLatin1String("QPSQL");
}

bench::SaveLines linesOf(const WorksheetModel& sheet)
{
    bench::SaveLines l;
    for (int k = 1; k <= sheet.storeCount(); ++k)
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            l.store << sheet.text(0, WorksheetModel::qtyCol(k));
            l.name << sheet.text(r, WorksheetModel::MatNameCol);
            l.qty << NumText(NumVal(sheet.text(r, WorksheetModel::sendCol(k))));
            l.price << NumText(NumVal(sheet.text(r, sheet.priceCol())));
        }
    return l;
}

QString storeList(const QStringList& stores)
{
    QStringList literals;
    for (const QString& s : stores)
        literals << QuotStr(s);
    return literals.join(QLatin1Char(','));
}

// The reads of a build: the materials, then every order and saved line of the chosen stores.
void referenceBuild(const Selection& selection, const QString& date)
{
    double n = 0;
    auto materials = DBConn().openRecordSet(
        QStringLiteral("select MatNo, MatName, MatUnit, MatPrice from MatList order by MatType, MatNo"));
    for (; !materials->eof(); materials->moveNext())
        n += bench::readRow(*materials, {false, false, false, true});
    auto orders = DBConn().openRecordSet(
        QStringLiteral("select StoreID, MatName, Qty, remark, OrderNo, matprice, RNo from MatOrder where OrderDate = ") +
        QuotDate(date) + QStringLiteral(" and StoreID in (") + storeList(selection.stores) + QStringLiteral(")"));
    for (; !orders->eof(); orders->moveNext())
        n += bench::readRow(*orders, {false, false, true, false, false, true, true});
}

void typeQuantities(WorksheetModel& sheet)
{
    for (int r = 1; r <= sheet.lastRow(); ++r)
        for (int k = 1; k <= sheet.storeCount(); ++k)
            sheet.setText(r, WorksheetModel::sendCol(k), QString::number((r + k) % 40 + 1));
}

void Timing::run(const std::function<void()>& work)
{
    resetPeak();
    ms.push_back(bench::millis(work));
    peak = std::max(peak, peakKiB());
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
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);

        bench::QuietNotifier notifier;
        WorksheetModel sheet;
        WorksheetView view;
        view.setModel(&sheet);
        view.resize(1280, 800);

        // Data only, then to the painted grid, each beside the reads by raw SQL.
        auto buildFigures = [&](const char* what, const char* painted) {
            Timing data, grid, reference;
            for (int i = 0; i < Runs; ++i) {
                {
                    WorksheetModel alone;
                    data.run([&] { fmDPX0509_cmdCalc_Click(selection, alone, notifier); });
                }
                grid.run([&] {
                    fmDPX0509_cmdCalc_Click(selection, sheet, notifier);
                    view.fitColumns();
                    view.grab();
                });
                reference.run([&] { referenceBuild(selection, date); });
            }
            bench::report(name, what, data.median(), data.note(reference));
            bench::report(name, painted, grid.median(), grid.note(reference));
        };
        buildFigures("build, data only", "build to a painted grid");
        std::printf("%-10s %d materials x %d stores\n", name.constData(), sheet.lastRow(), sheet.storeCount());

        typeQuantities(sheet);
        const bench::SaveLines lines = linesOf(sheet);
        Timing first, again, firstRef, againRef, againNaiveRef;
        bool ok = true;
        for (int i = 0; i < Runs; ++i) {
            DBConn().execute(cleanup);
            first.run([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date) && ok; });
            again.run([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date) && ok; });
            DBConn().execute(cleanup);
            firstRef.run([&] { bench::referenceInsert(selection.stores, date, lines); });
            againRef.run([&] { bench::referenceUpdate(selection.stores, date, lines); });
            if (isPg())
                againNaiveRef.run([&] { bench::referenceUpdate(selection.stores, date, lines, true); });
        }
        if (!ok)
            std::printf("%-10s a save failed\n", name.constData());
        bench::report(name, "save, all lines new (存檔)", first.median(), first.note(firstRef));
        bench::report(name, "save again, all lines stored", again.median(),
                      again.note(againRef) + (isPg() ? QStringLiteral(", naive ref %1 ms")
                                                           .arg(againNaiveRef.median(), 0, 'f', 1)
                                                     : QString()));

        // The program's own save leaves the lines the build then shows in blue.
        DBConn().execute(cleanup);
        fmDPX0509_WriteMATORDER(selection, sheet, date);
        buildFigures("build with saved deliveries, data only", "build with saved deliveries to a painted grid");

        // Scrolling to the middle repaints only what shows.
        const double scrolled = bench::millis([&] {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
            view.grab();
        });
        bench::report(name, "scroll to the middle and paint", scrolled);

        // 依庫存分配 on the built worksheet with every material short (half its deliveries in
        // stock): figures gathered from the cells, shared, and put back as one undoable step.
        WorksheetAllocation::Stock stock;
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            double wanted = 0;
            for (int k = 1; k <= sheet.storeCount(); ++k)
                wanted += std::max(0.0, sheet.number(r, WorksheetModel::sendCol(k)));
            stock.counts[sheet.text(r, WorksheetModel::MatNameCol)].append({QDate(2000, 1, 1), std::floor(wanted / 2)});
        }
        Timing allocation;
        WorksheetAllocation::Report allocated;
        for (int i = 0; i < Runs; ++i) {
            allocation.run([&] { allocated = WorksheetAllocation::allocate(sheet, stock, QDate(2100, 1, 1), true); });
            sheet.undo();
        }
        bench::report(name, "依庫存分配, every material short", allocation.median(),
                      QStringLiteral("%1 materials short, %2 cells changed (target <= 50 ms)")
                          .arg(allocated.shortOfStock)
                          .arg(allocated.cells));
        resetPeak();
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
