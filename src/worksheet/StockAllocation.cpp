#include "worksheet/StockAllocation.h"

#include <algorithm>
#include <cmath>

namespace
{

/**
 * Shares are worked out in whole steps (one unit, or one step of the column's decimals) so that
 * rounding is exact and ties are true ties. Products of steps and weights, and the sum of the
 * weights, need more than 64 bits; steps, weights and caps are never negative, so an unsigned
 * 128-bit number of two halves holds them on any compiler.
 */
class Wide
{
public:
    Wide() = default;
    Wide(quint64 value) : m_low(value) {}

    /** \a a times \a b, exactly. */
    static Wide product(quint64 a, quint64 b)
    {
        const quint64 a0 = a & LowHalf, a1 = a >> 32, b0 = b & LowHalf, b1 = b >> 32;
        const quint64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // Below 3 * 2^32: the three 32-bit parts that meet in the middle never overflow it.
        const quint64 middle = (p00 >> 32) + (p01 & LowHalf) + (p10 & LowHalf);
        Wide out;
        out.m_low = (middle << 32) | (p00 & LowHalf);
        out.m_high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return out;
    }

    /** This times \a factor; real deliveries stay far below 2^128, where it would wrap. */
    Wide times(quint64 factor) const
    {
        Wide out = product(m_low, factor);
        out.m_high += m_high * factor;
        return out;
    }

    Wide& operator+=(const Wide& other)
    {
        m_low += other.m_low;
        m_high += other.m_high + (m_low < other.m_low ? 1 : 0);
        return *this;
    }
    Wide& operator-=(const Wide& other)
    {
        m_high -= other.m_high + (m_low < other.m_low ? 1 : 0);
        m_low -= other.m_low;
        return *this;
    }
    friend auto operator<=>(const Wide&, const Wide&) = default; // high half first
    friend bool operator==(const Wide&, const Wide&) = default;

    /** Divides by \a divisor (not 0): the quotient, the remainder into \a remainder. */
    Wide divide(const Wide& divisor, Wide& remainder) const
    {
        if (m_high == 0 && divisor.m_high == 0) {
            remainder = Wide(m_low % divisor.m_low);
            return Wide(m_low / divisor.m_low);
        }
        Wide quotient;
        Wide rest;
        for (int bit = 127; bit >= 0; --bit) {
            // The bit shifted out of the rest makes it larger than any divisor.
            const bool overflow = (rest.m_high >> 63) != 0;
            rest.m_high = (rest.m_high << 1) | (rest.m_low >> 63);
            rest.m_low = (rest.m_low << 1) | (bitAt(bit) ? 1 : 0);
            if (overflow || rest >= divisor) {
                rest -= divisor;
                if (bit >= 64)
                    quotient.m_high |= quint64(1) << (bit - 64);
                else
                    quotient.m_low |= quint64(1) << bit;
            }
        }
        remainder = rest;
        return quotient;
    }

    /** The value, known to fit 64 bits. */
    quint64 low() const { return m_low; }

private:
    static constexpr quint64 LowHalf = 0xFFFFFFFFu;
    bool bitAt(int bit) const { return ((bit >= 64 ? m_high >> (bit - 64) : m_low >> bit) & 1) != 0; }

    quint64 m_high = 0; // declared first: the defaulted comparison compares it first
    quint64 m_low = 0;
};

/** \a value, never negative where it is used, as an unsigned number. */
quint64 unsignedOf(qint64 value)
{
    return static_cast<quint64>(value);
}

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
        Wide total;
        for (const Share* s : open)
            total += unsignedOf(s->weight);
        if (total == Wide())
            return;
        const qint64 pass = steps;
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            Share* s = open.at(i);
            if (Wide::product(unsignedOf(pass), unsignedOf(s->weight)) >= total.times(unsignedOf(s->cap))) {
                s->steps = s->cap;
                steps -= s->cap;
                open.removeAt(i);
                capped = true;
            }
        }
    }
    Wide total;
    for (const Share* s : open)
        total += unsignedOf(s->weight);
    if (total == Wide() || steps <= 0)
        return;
    qint64 left = steps;
    for (Share* s : open) {
        const Wide part = Wide::product(unsignedOf(steps), unsignedOf(s->weight));
        // At most steps, as the weight is part of the total: the quotient fits 64 bits.
        s->steps = static_cast<qint64>(part.divide(total, s->remainder).low());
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
