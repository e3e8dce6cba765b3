// Fair-share allocation (依庫存分配) of a worksheet of the bench size (12 stores x 2,000
// materials unless --large or --huge) in which every material is short of stock, cold (a fresh
// process) and warm. No database: the figures are made up in memory.
// Run by hand: build/bench/bench_allocation [--large | --huge]
#include "BenchData.h"
#include "BenchFigures.h"

#include "worksheet/StockAllocation.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

namespace
{

QVector<StockAllocation::Material> everyMaterialShort(int materials, int stores)
{
    QVector<StockAllocation::Material> sheet;
    sheet.reserve(materials);
    for (int m = 0; m < materials; ++m) {
        StockAllocation::Material material;
        material.safetyStock = m % 7;
        double demand = 0;
        for (int s = 0; s < stores; ++s) {
            // Every fifth material is sold by weight; a few cells are returns or typed by hand.
            const double ordered = m % 5 == 0 ? ((m + s) % 13 + 1) * 0.25 : (m * 7 + s * 3) % 40 + 1;
            StockAllocation::Cell cell{ordered, ordered, ordered, (m + s) % 23 == 0};
            if ((m + s) % 17 == 0)
                cell.delivery = cell.proposed = -2;
            if (cell.delivery > 0)
                demand += cell.delivery;
            material.cells << cell;
        }
        material.lastCount = material.safetyStock + demand * 0.6;
        sheet << material;
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const int done = bench::configure(argc, argv, false); done >= 0)
        return done;
    // The sharing takes milliseconds: enough runs that one stall does not make the median.
    const int runs = 21;
    bench::printHeads("bench_allocation", runs);
    const int stores = bench::size().stores;
    const int materials = bench::size().materials;
    QVector<StockAllocation::Material> sheet;
    StockAllocation::Outcome outcome;
    bench::measure(
        {QStringLiteral("memory"), QString()},
        {QStringLiteral("allocate"),
         QStringLiteral("allocate %1 x %L2, every material short").arg(stores).arg(materials),
         [&] { outcome = StockAllocation::allocate(sheet, {}); },
         {},
         [&] {
             if (sheet.isEmpty())
                 sheet = everyMaterialShort(materials, stores);
         },
         {},
         runs},
        [&](const bench::Figure& warm) {
            return QStringLiteral(
                       "median of %1 runs, slowest %2 ms; %3 allocated, %4 short (target <= 50 ms)")
                .arg(warm.runs)
                .arg(warm.slowest, 0, 'f', 2)
                .arg(outcome.allocated)
                .arg(outcome.shortOfStock);
        });
    return bench::finish();
}
