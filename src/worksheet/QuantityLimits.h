#pragma once

#include <QString>

/**
 * The numbers a delivery line can hold, the same on every backend: the project's schema keeps
 * MATORDER.Qty as NUMERIC(14,3) and MatPrice as NUMERIC(12,2). A value outside them would be
 * refused by one database, rounded by another and kept whole by a third, so the editing rule,
 * the batch CSV check and the save refuse it first.
 */
class QuantityLimits
{
public:
    static constexpr int QtyIntegerDigits = 11;
    static constexpr int QtyDecimals = 3;
    static constexpr int PriceIntegerDigits = 10;
    static constexpr int PriceDecimals = 2;

    /** "" when \a value is finite and fits \a integerDigits and \a decimals; else the reason. */
    static QString problem(double value, int integerDigits, int decimals);
    /** The reason a delivery quantity cannot be stored, "" when it can. */
    static QString qtyProblem(double value) { return problem(value, QtyIntegerDigits, QtyDecimals); }
    static QString priceProblem(double value) { return problem(value, PriceIntegerDigits, PriceDecimals); }
};
