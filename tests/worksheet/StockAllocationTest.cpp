/*
 * Tests StockAllocation, which shares a material's last headquarters count, less its safety stock
 * unless dipping is allowed, among the stores' delivery cells when that stock is short. A
 * parameterised table drives allocateMaterial through order-weighted shares, largest-remainder
 * rounding, caps, returns, hand edits and fractions. Further tests check exact results where
 * intermediate products exceed 64 bits, and the counts allocate reports across thousands of
 * materials. The result is read as one optional per cell, set only where the number changes; an
 * empty one means the old delivery stands.
 */
#include "worksheet/StockAllocation.h"

#include <QDate>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

using Cell = StockAllocation::Cell;
using Count = StockAllocation::Count;

// Counts are dated around this day. countOn keeps one taken on the day, as the day-5 counts show,
// and ignores later ones.
const QDate OrderDate(2021, 3, 5);

/** A cell as the build left it: delivery proposed from the order (or a saved delivery). */
Cell built(double ordered, double delivery)
{
    // The third value equals the delivery here. A built cell is never raised above it, as the
    // built(10, 3) case shows.
    return Cell{ordered, delivery, delivery, false};
}
/** A cell the clerk typed \a delivery into. */
Cell byHand(double ordered, double delivery)
{
    // Flagged as typed: its delivery is kept and taken from the stock before the rest is shared.
    return Cell{ordered, delivery, ordered, true};
}
Count countOf(int day, double quantity)
{
    return Count{QDate(2021, 3, day), quantity};
}

struct AllocationCase {
    const char* name;
    QList<Count> counts; // headquarters' counts, dated around the order date of 2021/03/05
    double safetyStock;
    bool allowDipping;
    QVector<Cell> cells;
    QVector<double> expected; // every cell's number afterwards
    bool isShort;
};

const AllocationCase cases[] = {
    {"enough stock leaves every cell", {countOf(5, 100)}, 0, false, {built(10, 10), built(20, 20)}, {10, 20}, false},
    {"exactly enough is not short", {countOf(4, 40)}, 10, false, {built(10, 10), built(20, 20)}, {10, 20}, false},
    {"shares follow the orders", {countOf(1, 40)}, 10, false,
     {built(10, 10), built(20, 20), built(30, 30)}, {5, 10, 15}, true},
    {"units left after rounding down go by largest remainder", {countOf(5, 10)}, 0, false,
     {built(5, 5), built(7, 7), built(9, 9)}, {3, 3, 4}, true},
    {"equal remainders go to the stores first in the list", {countOf(5, 10)}, 0, false,
     {built(3, 3), built(3, 3), built(3, 3), built(3, 3)}, {3, 3, 2, 2}, true},
    {"dipping into the safety stock shares it too", {countOf(5, 40)}, 10, true,
     {built(10, 10), built(20, 20), built(30, 30)}, {7, 13, 20}, true},
    {"a safety stock above the count leaves nothing", {countOf(5, 5)}, 10, false,
     {built(4, 4), built(6, 6)}, {0, 0}, true},
    {"a count of zero leaves nothing", {countOf(5, 0)}, 0, false, {built(4, 4), built(6, 6)}, {0, 0}, true},
    {"a negative count leaves nothing", {countOf(5, -8)}, 0, false, {built(4, 4), built(6, 6)}, {0, 0}, true},
    {"never counted: left alone", {}, 0, false, {built(40, 40), built(60, 60)}, {40, 60}, false},
    {"a count taken after the order date is ignored", {countOf(1, 12), countOf(6, 2)}, 0, false,
     {built(10, 10), built(10, 10)}, {6, 6}, true},
    {"only counts after the order date: left alone", {countOf(6, 2)}, 0, false,
     {built(10, 10), built(10, 10)}, {10, 10}, false},
    {"returns stay and do not count against the stock", {countOf(5, 10)}, 0, false,
     {built(10, 10), built(0, -5), built(8, 8)}, {6, -5, 4}, true},
    {"empty cells stay empty", {countOf(5, 6)}, 0, false, {built(10, 10), built(5, 0), built(5, 5)}, {4, 0, 2},
     true},
    {"orders from one store only", {countOf(5, 7)}, 0, false, {built(0, 0), built(10, 10), built(0, 0)},
     {0, 7, 0}, true},
    {"hand edits keep their numbers and take their part first", {countOf(5, 20)}, 0, false,
     {byHand(10, 12), built(10, 10), built(10, 10)}, {12, 4, 4}, true},
    {"hand edits beyond the stock leave nothing to the others", {countOf(5, 10)}, 0, false,
     {byHand(10, 15), built(10, 10)}, {15, 0}, true},
    {"all cells by hand: short, yet nothing changes", {countOf(5, 5)}, 0, false,
     {byHand(10, 10), byHand(10, 10)}, {10, 10}, true},
    {"a delivery without an order weighs by the delivery", {countOf(5, 12)}, 0, false,
     {built(0, 6), built(12, 12)}, {4, 8}, true},
    {"never above the proposal: what it cannot take goes to the others", {countOf(5, 8)}, 0, false,
     {built(10, 3), built(10, 10)}, {3, 5}, true},
    {"never above the order", {countOf(5, 10)}, 0, false, {Cell{4, 12, 12, false}, Cell{4, 12, 12, false}},
     {4, 4}, true},
    {"fractional orders keep three decimals", {countOf(5, 1)}, 0, false,
     {built(0.5, 0.5), built(0.5, 0.5), built(0.5, 0.5)}, {0.334, 0.333, 0.333}, true},
    {"whole orders round a fractional stock down", {countOf(5, 10.9)}, 0, false, {built(6, 6), built(6, 6)},
     {5, 5}, true},
    {"whole orders stay whole beside a fractional hand edit", {countOf(5, 10)}, 0, false,
     {byHand(5, 2.5), built(5, 5), built(5, 5)}, {2.5, 4, 3}, true},
};

// Lets gtest name a failing parameter by its case name.
void PrintTo(const AllocationCase& c, std::ostream* os)
{
    *os << c.name;
}

class StockAllocationCases : public ::testing::TestWithParam<AllocationCase>
{
};

TEST_P(StockAllocationCases, CellsAfterwards)
{
    const AllocationCase& c = GetParam();
    StockAllocation::Material material;
    // No qualifying count gives no last count, and the material is then left alone.
    material.lastCount = StockAllocation::countOn(c.counts, OrderDate);
    material.safetyStock = c.safetyStock;
    material.cells = c.cells;
    StockAllocation::Options options;
    options.allowDipping = c.allowDipping;

    bool isShort = false;
    // isShort is set even when every cell was typed by hand and nothing changes.
    const auto changed = StockAllocation::allocateMaterial(material, options, &isShort);
    ASSERT_EQ(changed.size(), c.cells.size());
    EXPECT_EQ(isShort, c.isShort);
    for (int i = 0; i < c.cells.size(); ++i) {
        const double after = changed[i].value_or(c.cells[i].delivery);
        EXPECT_DOUBLE_EQ(after, c.expected[i]) << "store " << i;
        // An unchanged cell must come back empty, so a caller writes only the cells that moved.
        EXPECT_EQ(changed[i].has_value(), c.expected[i] != c.cells[i].delivery)
            << "store " << i << ": only changed cells are given";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StockAllocationCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<AllocationCase>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores. Spaces become underscores, and punctuation such as
                             // commas and colons is dropped.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                                 else if (*p == ' ')
                                     name += '_';
                             return name;
                         });

// Orders in the trillions, or fractional ones in the tens of millions: the products of steps and
// weights, the weights' sum and the remainders the last units go by all pass 64 bits. The numbers
// are exact, as they are for small orders.
struct WideCase {
    const char* name;
    double count;
    QVector<Cell> cells;
    QVector<double> expected;
};

// In the first case, 1e13 over orders summing 2.2e13 gives 3636363636363.64, 3636363636363.18 and
// 2727272727273.18. The floors add up to 9999999999999, and the last unit goes to the largest
// remainder, the first store. In the cap case, the middle store's share of 3.24e12 exceeds its
// 3e12 delivery, and the surplus splits evenly between the other two.
const WideCase wideCases[] = {
    {"whole trillions",
     1e13,
     {built(8e12, 8e12), built(7999999999999, 7999999999999), built(6000000000001, 6000000000001)},
     {3636363636364, 3636363636363, 2727272727273}},
    {"remainders past 64 bits pick the stores",
     3e13,
     {built(9e12, 9e12), built(8999999999999, 8999999999999), built(8999999999998, 8999999999998),
      built(8999999999997, 8999999999997), built(8999999999996, 8999999999996)},
     {6000000000001, 6000000000001, 6000000000000, 5999999999999, 5999999999999}},
    {"a cap reached past 64 bits",
     9e12,
     {built(8e12, 8e12), built(9e12, 3e12), built(8e12, 8e12)},
     {3e12, 3e12, 3e12}},
    {"fractional tens of millions",
     30000000.5,
     {built(12345678.5, 12345678.5), built(9876543.25, 9876543.25), built(55555555.125, 55555555.125),
      built(0, 7654321.375)},
     {4335260.034, 3468208.185, 19508670.812, 2687861.469}},
};

TEST(StockAllocation, VeryLargeOrdersShareExactly)
{
    for (const WideCase& c : wideCases) {
        SCOPED_TRACE(c.name);
        StockAllocation::Material material;
        material.lastCount = c.count;
        material.cells = c.cells;
        const auto changed = StockAllocation::allocateMaterial(material, {});
        ASSERT_EQ(changed.size(), c.cells.size());
        double total = 0;
        for (int i = 0; i < c.cells.size(); ++i) {
            const double after = changed[i].value_or(c.cells[i].delivery);
            // Exact equality, not EXPECT_DOUBLE_EQ: whole and three-decimal results must be right
            // to the last digit.
            EXPECT_EQ(after, c.expected[i]) << "store " << i;
            total += after;
        }
        // The shares add up to the count exactly, so rounding neither loses nor invents a unit.
        EXPECT_EQ(total, c.count);
    }
}

TEST(StockAllocation, TwoThousandShortMaterialsAtOnceEachShareExactlyTheirStock)
{
    // Each of the 2000 materials has 12 stores ordering 10 to 18, at least 120 in all, against a
    // count of at most 86, so every one is short.
    QVector<StockAllocation::Material> materials;
    for (int m = 0; m < 2000; ++m) {
        StockAllocation::Material material;
        material.lastCount = 50 + m % 37;
        material.safetyStock = m % 5;
        for (int s = 0; s < 12; ++s)
            material.cells << built((m + s) % 9 + 10, (m + s) % 9 + 10);
        materials << material;
    }
    // Beside them: one never counted, one with enough, one short whose cells were all typed by hand.
    StockAllocation::Material uncounted;
    uncounted.cells = {built(500, 500)};
    StockAllocation::Material enough;
    enough.lastCount = 1000;
    enough.cells = {built(500, 500)};
    StockAllocation::Material typed;
    typed.lastCount = 1;
    typed.cells = {byHand(500, 500)};
    materials << uncounted << enough << typed;

    const StockAllocation::Outcome outcome = StockAllocation::allocate(materials, {});
    ASSERT_EQ(outcome.deliveries.size(), materials.size());
    // allocated is 2000, one for each short material whose cells were shared. shortOfStock is one
    // more, because the all-typed material is short against a count of 1 yet none of its cells
    // changes.
    EXPECT_EQ(outcome.allocated, 2000);
    EXPECT_EQ(outcome.shortOfStock, 2001);
    for (int m = 0; m < 2000; ++m) {
        double total = 0;
        for (int s = 0; s < 12; ++s) {
            const double after = outcome.deliveries[m][s].value_or(materials[m].cells[s].delivery);
            ASSERT_EQ(after, std::floor(after)) << m;
            ASSERT_LE(after, materials[m].cells[s].ordered) << m;
            total += after;
        }
        // Without dipping each material delivers exactly its count less its safety stock, in whole
        // units because every order is whole, and never more than a store ordered.
        ASSERT_EQ(total, *materials[m].lastCount - materials[m].safetyStock) << "material " << m;
    }
    // The uncounted, the sufficient and the all-typed materials each keep their single cell
    // unchanged.
    for (int m = 2000; m < materials.size(); ++m)
        EXPECT_FALSE(outcome.deliveries[m][0].has_value()) << m;
}

} // namespace
