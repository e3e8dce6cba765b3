#include "worksheet/QuantityLimits.h"

#include "app/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

QString reasonFor(int integerDigits, int decimals)
{
    return QStringLiteral("超出可存範圍(整數最多 %1 位, 小數最多 %2 位)").arg(integerDigits).arg(decimals);
}

/** A number text as digits × 10^exponent, the digits without leading or trailing zeros ("" for 0). */
struct Decimal {
    bool negative = false;
    QString digits;
    qint64 exponent = 0;
};

std::optional<Decimal> decimalOf(const QString& typed)
{
    const QString text = typed.trimmed();
    if (!IsNumber(text))
        return std::nullopt;
    Decimal d;
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'))
        d.negative = text.at(i++) == QLatin1Char('-');
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            break;
        } else {
            d.digits += c;
            if (afterPoint)
                --d.exponent;
        }
    }
    if (i < text.size()) {
        ++i;
        bool negativeExponent = false;
        if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        // Far past any limit already: an exponent of a thousand digits must not wrap around.
        constexpr qint64 farOut = qint64(1) << 40;
        qint64 exponent = 0;
        for (; i < text.size(); ++i)
            exponent = std::min(farOut, exponent * 10 + text.at(i).digitValue());
        d.exponent += negativeExponent ? -exponent : exponent;
    }
    qsizetype first = 0;
    while (first < d.digits.size() && d.digits.at(first) == QLatin1Char('0'))
        ++first;
    qsizetype end = d.digits.size();
    while (end > first && d.digits.at(end - 1) == QLatin1Char('0')) {
        --end;
        ++d.exponent;
    }
    d.digits = d.digits.mid(first, end - first);
    if (d.digits.isEmpty())
        d = Decimal();
    return d;
}

} // namespace

QString QuantityLimits::problem(double value, int integerDigits, int decimals)
{
    // Asked of every cell a save writes: the reason's text is made only for a value refused.
    if (!std::isfinite(value) || std::fabs(value) >= std::pow(10.0, integerDigits))
        return reasonFor(integerDigits, decimals);
    if (std::nearbyint(value) == value)
        return QString();
    // The decimals the value is written with: its number text form, as SQL and files get it.
    const QString text = NumText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > decimals)
        return reasonFor(integerDigits, decimals);
    return QString();
}

QString QuantityLimits::textProblem(const QString& text, int integerDigits, int decimals)
{
    const std::optional<Decimal> d = decimalOf(text);
    if (!d)
        return reasonFor(integerDigits, decimals);
    if (d->digits.isEmpty())
        return QString();
    const qint64 integerPart = d->digits.size() + d->exponent;
    if (integerPart > integerDigits || -d->exponent > decimals)
        return reasonFor(integerDigits, decimals);
    return QString();
}

bool QuantityLimits::sameNumber(const QString& a, const QString& b)
{
    const std::optional<Decimal> x = decimalOf(a);
    const std::optional<Decimal> y = decimalOf(b);
    return x && y && x->negative == y->negative && x->digits == y->digits && x->exponent == y->exponent;
}
