// Worksheet build and save for 12 stores x 2,000 materials over a year of store orders.
// Run by hand: build/bench/bench_worksheet [--dense | --large] (PostgreSQL too when DPX_PG_* are set).
#include "BenchData.h"

#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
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
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup = QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);

        bench::QuietNotifier notifier;
        WorksheetModel sheet;
        bench::report(name, "build (設定配送量)", bench::millis([&] { fmDPX0509_cmdCalc_Click(selection, sheet, notifier); }));
        bench::report(name, "  same reads as two set-based queries", bench::millis([&] {
                   QStringList stores;
                   for (const QString& s : selection.stores)
                       stores << QuotStr(s);
                   long n = 0;
                   auto materials = DBConn().openRecordSet(
                       QStringLiteral("select MatNo, MatName, MatUnit, MatPrice from MatList order by MatType, MatNo"));
                   for (; !materials->eof(); materials->moveNext())
                       ++n;
                   auto orders = DBConn().openRecordSet(
                       QStringLiteral("select StoreID, MatName, Qty, remark, OrderNo, matprice from MatOrder where OrderDate = ")
                       + QuotDate(date) + QStringLiteral(" and StoreID in (") + stores.join(QLatin1Char(','))
                       + QStringLiteral(")"));
                   for (; !orders->eof(); orders->moveNext())
                       ++n;
               }));
        std::printf("%-10s %d materials x %d stores\n", name.constData(), sheet.lastRow(), sheet.storeCount());

        for (int r = 1; r <= sheet.lastRow(); ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k)
                sheet.setText(r, WorksheetModel::sendCol(k), QString::number((r + k) % 40 + 1));
        bool ok = true;
        bench::report(name, "save, all cells new (存檔)", bench::millis([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date); }));
        if (!ok)
            std::printf("%-10s save failed\n", name.constData());
        bench::report(name, "save again, all cells stored", bench::millis([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date); }));
        bench::report(name, "build with the saved deliveries", bench::millis([&] { fmDPX0509_cmdCalc_Click(selection, sheet, notifier); }));
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
