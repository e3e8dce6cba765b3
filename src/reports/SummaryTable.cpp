/*
 * Builds the shared parts of the delivery summary tables. format and titleRow follow the same
 * column order: code, name, total and unit, then one column per store, then price and amount when
 * asked. thousands renders an amount rounded to whole units.
 */
#include "reports/SummaryTable.h"

#include <cmath>

QString SummaryTable::format(int stores, int storeWidth, bool withPrice)
{
    QString text = QStringLiteral("<1100|<1700|<700|<700");
    const QString storeColumn = QLatin1Char('|') + QString::number(storeWidth);
    for (int i = 0; i < stores; ++i)
        text += storeColumn;
    if (withPrice)
        text += QStringLiteral("|800|1100");
    return text + QLatin1Char(';');
}

QStringList SummaryTable::titleRow(const QStringList& stores, bool withPrice)
{
    QStringList cells{QStringLiteral("料號"), QStringLiteral("物料品稱"), QStringLiteral("總計"),
                      QStringLiteral("單位")};
    cells << stores;
    if (withPrice)
        cells << QStringLiteral("單價") << QStringLiteral("總價");
    return cells;
}

QString SummaryTable::thousands(double value)
{
    // An infinite or NaN amount prints as "0" rather than reaching the rounding.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Halves are rounded away from zero, as the number format always did.
    const double whole = std::round(value);
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    // Commas go into the unsigned digits from the right, and the sign is added afterwards. For
    // -123456 the digits "123456" become "123,456" and then "-123,456". Grouping the signed text
    // would give "-,123,456".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}
