#include "worksheet/QuantityLimits.h"

#include "app/NumberText.h"

#include <cmath>

QString QuantityLimits::problem(double value, int integerDigits, int decimals)
{
    const QString reason =
        QStringLiteral("超出可存範圍(整數最多 %1 位, 小數最多 %2 位)").arg(integerDigits).arg(decimals);
    if (!std::isfinite(value) || std::fabs(value) >= std::pow(10.0, integerDigits))
        return reason;
    if (std::nearbyint(value) == value)
        return QString();
    // The decimals the value is written with: its number text form, as SQL and files get it.
    const QString text = NumText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > decimals)
        return reason;
    return QString();
}
