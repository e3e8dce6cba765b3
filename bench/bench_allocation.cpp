// Fair-share allocation (依庫存分配) of a 12-store x 2,000-material worksheet in which every
// material is short of stock. No database: the figures are made up in memory.
// Run by hand: build/bench/bench_allocation
#include "BenchData.h"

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
    const QVector<StockAllocation::Material> sheet = everyMaterialShort(2000, 12);
    StockAllocation::Outcome outcome;
    QList<double> runs;
    for (int i = 0; i < 21; ++i)
        runs << bench::millis([&] { outcome = StockAllocation::allocate(sheet, {}); });
    std::sort(runs.begin(), runs.end());
    bench::report("memory", "allocate 12 x 2,000, every material short", runs.at(runs.size() / 2),
                  QStringLiteral("median of %1 runs, slowest %2 ms; %3 allocated, %4 short (target <= 50 ms)")
                      .arg(runs.size())
                      .arg(runs.last(), 0, 'f', 2)
                      .arg(outcome.allocated)
                      .arg(outcome.shortOfStock));
    return 0;
}
