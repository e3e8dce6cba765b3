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

    /**
     * The same for a number as typed (IsNumber's form: sign, digits, point, exponent), judged on
     * its digits before it becomes a double: 1e-400 is not 0 and 12.00000000000000001 is not 12,
     * though a double cannot tell them apart. Zeros that change nothing ("12.500", "1e3") count
     * for nothing. A text that is no number cannot be stored either.
     */
    static QString textProblem(const QString& text, int integerDigits, int decimals);
    static QString qtyTextProblem(const QString& text)
    {
        return textProblem(text, QtyIntegerDigits, QtyDecimals);
    }

    /** Whether two number texts are the same number digit for digit ("12.50" and "12.5", "1e3"
        and "1000", "-0" and "0"); false when either is no number. */
    static bool sameNumber(const QString& a, const QString& b);
};
