// The worksheet of one day: built to a painted grid (the real view attached, columns fitted, one
// paint through grab() off screen), saved for the first time and saved again, scrolled and
// allocated. Each figure cold (a fresh process) and warm (medians of three runs, DPX_BENCH_RUNS to
// change; --target or DPX_BENCH_ONLY for one target), with the peak resident size while it ran;
// beside the builds and saves stands the same work done by raw set-based SQL on the same database
// in the same run, and the ratio.
// Run by hand: build/bench/bench_worksheet [--dense | --large | --huge] (PostgreSQL too when
// DPX_PG_* are set).
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchReference.h"

#include "app/Notifier.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "export/DeliveryFile.h"
#include "mainwin/WorksheetView.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

QString ratio(double ms, double reference)
{
    return QStringLiteral("ref %1 ms, x%2").arg(reference, 0, 'f', 1).arg(ms / reference, 0, 'f', 2);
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

// The reads of a build: the materials, then every order and saved line of the chosen stores.
void referenceBuild(const Selection& selection, const QString& date)
{
    double n = 0;
    auto materials = DBConn().openRecordSet(
        QStringLiteral("select MatNo, MatName, MatUnit, MatPrice from MatList order by MatType, MatNo"));
    for (; !materials->eof(); materials->moveNext())
        n += bench::readRow(*materials, {false, false, false, true});
    auto orders = DBConn().openRecordSet(
        QStringLiteral(
            "select StoreID, MatName, Qty, remark, OrderNo, matprice, RNo from MatOrder where OrderDate = ") +
        QuotDate(date) + QStringLiteral(" and StoreID") + bench::storeInList(selection.stores));
    for (; !orders->eof(); orders->moveNext())
        n += bench::readRow(*orders, {false, false, true, false, false, true, true});
}

// The median of timed runs of \a work, each after an untimed \a prepare, after one untimed run.
double medianAfter(const std::function<void()>& prepare, const std::function<void()>& work)
{
    prepare();
    work();
    std::vector<double> times;
    for (int i = 0; i < bench::runs(); ++i) {
        prepare();
        times.push_back(bench::millis(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void typeQuantities(WorksheetModel& sheet)
{
    for (int r = 1; r <= sheet.lastRow(); ++r)
        for (int k = 1; k <= sheet.storeCount(); ++k)
            sheet.setText(r, WorksheetModel::sendCol(k), QString::number((r + k) % 40 + 1));
}

// 產生配送檔 on the saved day, beside the raw SQL that reads the same rows; the file's digest
// tells whether two builds wrote the same bytes.
void measureDeliveryFile(const bench::Target& target, Selection selection, const QString& date)
{
    bench::QuietNotifier notifier;
    selection.sendFileDir = QFileInfo(bench::outputFile(QStringLiteral("MATORDER.txt"))).path();
    const QString file = selection.sendFileDir + QStringLiteral("/MATORDER.txt");
    bool written = true;
    bench::measure(target,
                   {QStringLiteral("sendfile"), QStringLiteral("delivery file (產生配送檔)"),
                    [&] { written = fmDPX0509_cmdGenSendFile_Click(selection, notifier) && written; }},
                   [&](const bench::Figure& warm) {
                       long rows = 0;
                       const double reference =
                           bench::median([&] { bench::readAll(DBConn(), DeliveryFileSql(date), &rows); });
                       QFile bytes(file);
                       QByteArray digest;
                       if (bytes.open(QIODevice::ReadOnly))
                           digest =
                               QCryptographicHash::hash(bytes.readAll(), QCryptographicHash::Sha1).toHex();
                       return bench::against(warm.ms, reference) +
                              QStringLiteral(", %1 lines, %2, sha1 %3")
                                  .arg(rows)
                                  .arg(bench::fileSize(file), QString::fromLatin1(digest)) +
                              (written ? QString() : QStringLiteral(", NOT WRITTEN"));
                   });
}

// The first 設定配送量 after the window opened: the window has painted its empty worksheet,
// prepared the build (PrepareWorksheetBuild) and drawn its first screen's texts once
// (prepareFirstPaint) before the clerk could click. Cold, it is the first
// build of the process; warm, any later one.
void measureFirstBuild(const bench::Target& target, const Selection& selection)
{
    bench::QuietNotifier notifier;
    WorksheetModel sheet;
    WorksheetView view;
    view.setModel(&sheet);
    view.resize(1280, 800);
    bool opened = false;
    bench::measure(target, {QStringLiteral("build.first"),
                            QStringLiteral("build to a painted grid, the window open and the build prepared"),
                            [&] {
                                fmDPX0509_cmdCalc_Click(selection, sheet, notifier);
                                view.fitColumns();
                                view.grab();
                            },
                            {},
                            [&] {
                                if (opened)
                                    return;
                                opened = true;
                                view.grab();
                                view.prepareFirstPaint(PrepareWorksheetBuild(selection, view.rowsShown()));
                            }});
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
    bench::printHeads("bench_worksheet");
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const bool pg = DBConn().driverName() == QLatin1String("QPSQL");
        Selection selection = bench::daySelection();
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        // The day as no save has touched it: its delivery lines gone, and their history too, so
        // that every first save meets the same history table, not one grown by the runs before.
        const bool history = DatabaseBehaviour::of(DBConn()).keepsDeliveryHistory();
        const auto emptyDay = [&] {
            DBConn().execute(cleanup);
            if (history)
                DBConn().execute(
                    QStringLiteral("delete from MATORDERLOG where OrderNo = 'DPX' and OrderDate = ") +
                    QuotDate(date));
        };
        if (!cold) {
            // The order table's indexes as the project's schema has them, whatever a run left.
            bench::useOrderIndexes(DBConn(), bench::orderIndexVariants(DBConn()).front());
            emptyDay();
        }

        bench::QuietNotifier notifier;
        WorksheetModel sheet;
        WorksheetView view;
        view.setModel(&sheet);
        view.resize(1280, 800);
        bool painted = false; // the view shows a built worksheet
        const auto buildToGrid = [&] {
            fmDPX0509_cmdCalc_Click(selection, sheet, notifier);
            view.fitColumns();
            view.grab();
            painted = true;
        };

        // Data only, then to the painted grid, each beside the reads by raw SQL.
        const auto buildFigures = [&](const QString& key, const QString& what) {
            double reference = -1;
            const auto beside = [&](const bench::Figure& warm) {
                if (reference < 0)
                    reference = bench::median([&] { referenceBuild(selection, date); });
                return ratio(warm.ms, reference);
            };
            std::unique_ptr<WorksheetModel> alone;
            bench::measure(target,
                           {key + QStringLiteral(".data"),
                            what + QStringLiteral(", data only"),
                            [&] { fmDPX0509_cmdCalc_Click(selection, *alone, notifier); },
                            {},
                            [&] { alone = std::make_unique<WorksheetModel>(); },
                            [&] { alone.reset(); }},
                           beside);
            bench::measure(
                target,
                {key + QStringLiteral(".grid"), what + QStringLiteral(" to a painted grid"), buildToGrid},
                beside);
        };
        buildFigures(QStringLiteral("build"), QStringLiteral("build"));
        measureFirstBuild(target, selection);
        if (!cold && sheet.lastRow() > 0)
            bench::say(
                target.name,
                QStringLiteral("%1 materials x %2 stores").arg(sheet.lastRow()).arg(sheet.storeCount()));

        // The saves write a worksheet of its own, built once on the day without saved lines (a
        // build that saw them would take their removal for another clerk's) with quantities typed
        // in every cell.
        WorksheetModel typed;
        const auto typedSheet = [&] {
            if (typed.lastRow() == 0) {
                emptyDay();
                fmDPX0509_cmdCalc_Click(selection, typed, notifier);
                typeQuantities(typed);
            }
        };
        bool ok = true;
        const auto save = [&] {
            if (fmDPX0509_WriteMATORDER(selection, typed, date))
                return;
            ok = false;
            // A cold run that saved nothing has no figure to give.
            if (cold)
                throw std::runtime_error("the save failed");
        };
        // The reference's lines are made when it runs, after the timed saves: the saves' peaks
        // are the program's own, not the bench's copy of the day.
        if (!cold) {
            typedSheet();
            // As the program, the process holds one worksheet while it saves.
            sheet.clear();
            painted = false;
        }
        bench::measure(
            target,
            {QStringLiteral("save.new"),
             QStringLiteral("save, all lines new (存檔)"),
             save,
             {},
             [&] {
                 typedSheet();
                 emptyDay();
             }},
            [&](const bench::Figure& warm) {
                const bench::SaveLines lines = linesOf(typed);
                QString note = ratio(warm.ms, medianAfter(emptyDay, [&] {
                                         bench::referenceInsert(selection.stores, date, lines);
                                     }));
                // The save moves its rows by COPY (PostgreSQL) or through SQLite's own API where
                // the connection takes it, and so does the reference then; the reference by one
                // statement over every line (arrays, JSON) is shown beside it.
                if (const QString how = bench::referenceDirect(); !how.isEmpty())
                    note += QStringLiteral(" (both %1), one-statement ref %2 ms")
                                .arg(how)
                                .arg(medianAfter(emptyDay,
                                                 [&] {
                                                     bench::referenceInsert(selection.stores, date, lines,
                                                                            bench::RefRows::OneStatement);
                                                 }),
                                     0, 'f', 1);
                return note + (ok ? QString() : QStringLiteral(", A SAVE FAILED"));
            });
        bench::measure(target,
                       {QStringLiteral("save.again"),
                        QStringLiteral("save again, all lines stored"),
                        save,
                        {},
                        [&] {
                            typedSheet();
                            emptyDay();
                            save();
                        }},
                       [&](const bench::Figure& warm) {
                           const bench::SaveLines lines = linesOf(typed);
                           const auto stored = [&] {
                               emptyDay();
                               bench::referenceInsert(selection.stores, date, lines);
                           };
                           QString note = ratio(warm.ms, medianAfter(stored, [&] {
                                                    bench::referenceUpdate(selection.stores, date, lines);
                                                }));
                           if (!pg && !bench::referenceDirect().isEmpty())
                               note += QStringLiteral(" (both %1), one-statement ref %2 ms")
                                           .arg(bench::referenceDirect())
                                           .arg(medianAfter(stored,
                                                            [&] {
                                                                bench::referenceUpdate(
                                                                    selection.stores, date, lines, false,
                                                                    bench::RefRows::OneStatement);
                                                            }),
                                                0, 'f', 1);
                           if (pg)
                               note += QStringLiteral(", naive ref %1 ms")
                                           .arg(medianAfter(stored,
                                                            [&] {
                                                                bench::referenceUpdate(selection.stores, date,
                                                                                       lines, true);
                                                            }),
                                                0, 'f', 1);
                           return note + (ok ? QString() : QStringLiteral(", A SAVE FAILED"));
                       });

        // The program's own save leaves the lines the build then shows in blue.
        if (!cold) {
            emptyDay();
            fmDPX0509_WriteMATORDER(selection, typed, date);
            typed.clear();
        }
        buildFigures(QStringLiteral("build.saved"), QStringLiteral("build with saved deliveries"));
        measureDeliveryFile(target, selection, date);

        // Scrolling to the middle repaints only what shows.
        bench::measure(target,
                       {QStringLiteral("scroll"),
                        QStringLiteral("scroll to the middle and paint"),
                        [&] {
                            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
                            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
                            view.grab();
                        },
                        {},
                        [&] {
                            if (!painted)
                                buildToGrid();
                            view.verticalScrollBar()->setValue(0);
                            view.horizontalScrollBar()->setValue(0);
                        }});

        // 依庫存分配 on the built worksheet with every material short (half its deliveries in
        // stock): figures gathered from the cells, shared, and put back as one undoable step.
        WorksheetAllocation::Stock stock;
        WorksheetAllocation::Report allocated;
        bench::measure(
            target,
            {QStringLiteral("allocate"),
             QStringLiteral("依庫存分配, every material short"),
             [&] { allocated = WorksheetAllocation::allocate(sheet, stock, QDate(2100, 1, 1), true); },
             {},
             [&] {
                 if (!painted)
                     buildToGrid();
                 if (!stock.counts.isEmpty())
                     return;
                 for (int r = 1; r <= sheet.lastRow(); ++r) {
                     double wanted = 0;
                     for (int k = 1; k <= sheet.storeCount(); ++k)
                         wanted += std::max(0.0, sheet.number(r, WorksheetModel::sendCol(k)));
                     stock.counts[sheet.text(r, WorksheetModel::MatNameCol)].append(
                         {QDate(2000, 1, 1), std::floor(wanted / 2)});
                 }
             },
             [&] { sheet.undo(); }},
            [&](const bench::Figure&) {
                return QStringLiteral("%1 materials short, %2 cells changed (target <= 50 ms)")
                    .arg(allocated.shortOfStock)
                    .arg(allocated.cells);
            });
        if (!cold)
            emptyDay();
        DBConnHolder().reset();
    }
    return bench::finish();
}
