#include "worksheet/StockAllocation.h"

#include <algorithm>
#include <cmath>

namespace
{

// Shares are worked out in whole steps (one unit, or one step of the column's decimals) so that
// rounding is exact and ties are true ties; products of steps and weights need more than 64 bits.
using Wide = __int128;

// Weights only set proportions: a millionth keeps fractional orders apart and whole ones exact.
constexpr double WeightScale = 1e6;

bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

bool isWhole(double value)
{
    return nearlyEqual(value, std::round(value));
}

/** \a value in steps of 1/\a scale, rounded down; a decimal that is a whole number of steps stays one. */
qint64 stepsDown(double value, double scale)
{
    const double scaled = value * scale;
    const double nearest = std::round(scaled);
    return static_cast<qint64>(nearlyEqual(scaled, nearest) ? nearest : std::floor(scaled));
}

double weightOf(const StockAllocation::Cell& cell)
{
    return cell.ordered > 0 ? cell.ordered : cell.delivery;
}

double capOf(const StockAllocation::Cell& cell)
{
    double cap = cell.delivery;
    if (cell.ordered > 0)
        cap = std::min(cap, cell.ordered);
    if (cell.proposed > 0)
        cap = std::min(cap, cell.proposed);
    return cap;
}

struct Share {
    int cell;
    qint64 weight;
    qint64 cap;
    qint64 steps = 0;
    Wide remainder = 0;
};

/** Deals \a steps out over \a shares by weight, none above its cap, whole steps by largest remainder. */
void deal(QVector<Share>& shares, qint64 steps)
{
    QVector<Share*> open;
    for (Share& s : shares)
        if (s.cap > 0)
            open << &s;
    // A share whose part reaches its cap gets the cap; the others' parts only grow by that, so
    // every share capped in one pass stays capped.
    for (bool capped = true; capped && !open.isEmpty();) {
        capped = false;
        Wide total = 0;
        for (const Share* s : open)
            total += s->weight;
        if (total == 0)
            return;
        const qint64 pass = steps;
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            Share* s = open.at(i);
            if (Wide(pass) * s->weight >= Wide(s->cap) * total) {
                s->steps = s->cap;
                steps -= s->cap;
                open.removeAt(i);
                capped = true;
            }
        }
    }
    Wide total = 0;
    for (const Share* s : open)
        total += s->weight;
    if (total == 0 || steps <= 0)
        return;
    qint64 left = steps;
    for (Share* s : open) {
        const Wide part = Wide(steps) * s->weight;
        s->steps = static_cast<qint64>(part / total);
        s->remainder = part % total;
        left -= s->steps;
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const Share* a, const Share* b) { return a->remainder > b->remainder; });
    for (qsizetype i = 0; i < open.size() && left > 0; ++i, --left)
        ++open[i]->steps;
}

} // namespace

QVector<std::optional<double>> StockAllocation::allocateMaterial(const Material& material, const Options& options,
                                                                 bool* isShort)
{
    QVector<std::optional<double>> out(material.cells.size());
    if (isShort)
        *isShort = false;
    if (!material.lastCount)
        return out;
    const double available =
        std::max(0.0, *material.lastCount - (options.allowDipping ? 0.0 : material.safetyStock));

    double demand = 0;
    double kept = 0;
    bool whole = true;
    for (const Cell& cell : material.cells) {
        if (cell.ordered != 0)
            whole = whole && isWhole(cell.ordered);
        if (cell.delivery <= 0)
            continue;
        demand += cell.delivery;
        if (cell.editedByHand)
            kept += cell.delivery;
        else
            whole = whole && isWhole(weightOf(cell));
    }
    if (demand <= available || nearlyEqual(demand, available))
        return out;
    if (isShort)
        *isShort = true;

    const double scale = std::pow(10.0, whole ? 0 : std::max(0, options.decimals));
    QVector<Share> shares;
    for (int i = 0; i < material.cells.size(); ++i) {
        const Cell& cell = material.cells.at(i);
        if (cell.delivery > 0 && !cell.editedByHand)
            shares << Share{i, std::max<qint64>(0, std::llround(weightOf(cell) * WeightScale)),
                            std::max<qint64>(0, stepsDown(capOf(cell), scale))};
    }
    deal(shares, stepsDown(std::max(0.0, available - kept), scale));
    for (const Share& s : shares) {
        const double value = static_cast<double>(s.steps) / scale;
        if (!nearlyEqual(value, material.cells.at(s.cell).delivery))
            out[s.cell] = value;
    }
    return out;
}

StockAllocation::Outcome StockAllocation::allocate(const QVector<Material>& materials, const Options& options)
{
    Outcome outcome;
    outcome.deliveries.reserve(materials.size());
    for (const Material& material : materials) {
        bool isShort = false;
        outcome.deliveries << allocateMaterial(material, options, &isShort);
        if (isShort)
            ++outcome.shortOfStock;
        const auto& cells = outcome.deliveries.constLast();
        if (std::any_of(cells.begin(), cells.end(), [](const std::optional<double>& v) { return v.has_value(); }))
            ++outcome.allocated;
    }
    return outcome;
}

std::optional<double> StockAllocation::countOn(const QList<Count>& counts, const QDate& orderDate)
{
    const Count* newest = nullptr;
    for (const Count& c : counts)
        if (c.date.isValid() && c.date <= orderDate && (!newest || c.date > newest->date))
            newest = &c;
    return newest ? std::optional<double>(newest->quantity) : std::nullopt;
}
