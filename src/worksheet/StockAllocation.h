#pragma once

#include <QDate>
#include <QList>
#include <QVector>
#include <optional>

/**
 * Fair-share allocation of headquarters' stock (依庫存分配): where a material's positive delivery
 * cells add up to more than headquarters has, they are cut to share what it has in proportion to
 * what each store ordered. Pure: it reads the figures it is given and says which cells change.
 *
 * For each material that has a stock count:
 * - available = the count, less the safety stock unless dipping into it is allowed; never below 0;
 * - only positive cells take part: returns (negative cells) and empty cells stay as they are and
 *   do not count against the stock;
 * - when the positive cells add up to more than is available the material is short: cells edited
 *   by hand keep their numbers, and what they leave is shared among the other positive cells in
 *   proportion to each store's order (its delivery where it ordered nothing), each cell capped by
 *   its order, its proposal and its present number, so the allocation only ever lowers a cell;
 * - a material whose orders are all whole gets whole units, the units left after rounding down
 *   going one each by largest remainder, ties to the store that comes first in the list; other
 *   materials are shared in steps of the delivery column's decimals.
 * A material without a stock count is left alone.
 */
class StockAllocation
{
public:
    /** MATORDER.Qty holds three decimals (NUMERIC(14,3)): the finest step a delivery can take. */
    static constexpr int DeliveryDecimals = 3;

    /** One store's delivery cell of a material. */
    struct Cell {
        double ordered = 0;        // what the store ordered; 0 when it ordered nothing
        double delivery = 0;       // the number in the delivery cell now; 0 when empty
        double proposed = 0;       // what the build put into the cell
        bool editedByHand = false; // the clerk changed the cell since the build
    };

    struct Material {
        /** Headquarters' last stock count on or before the order date; none: left alone. */
        std::optional<double> lastCount;
        double safetyStock = 0;
        QVector<Cell> cells; // one per store, in the store list's order
    };

    struct Options {
        bool allowDipping = false; // share the safety stock too
        int decimals = DeliveryDecimals;
    };

    struct Outcome {
        /** Per material, per store: the cell's new number, or nothing where the cell stays. */
        QVector<QVector<std::optional<double>>> deliveries;
        int allocated = 0;    // materials of which at least one cell changed
        int shortOfStock = 0; // materials whose positive deliveries exceeded what was available
    };

    static Outcome allocate(const QVector<Material>& materials, const Options& options);

    /** One material's new cell numbers (nothing where a cell stays); \a isShort says whether it was short. */
    static QVector<std::optional<double>> allocateMaterial(const Material& material, const Options& options,
                                                          bool* isShort = nullptr);

    /** A dated stock count, as headquarters' counts are kept. */
    struct Count {
        QDate date;
        double quantity = 0;
    };
    /** The newest of \a counts dated on or before \a orderDate; counts taken later do not count. */
    static std::optional<double> countOn(const QList<Count>& counts, const QDate& orderDate);
};
