#pragma once

#include <QString>
#include <QStringList>

/** The table of the delivery summaries: format string, title row and the closing amount's form. */
class SummaryTable
{
public:
    /**
     * "<1100|<1700|<700|<700", then "|" + \a storeWidth per store, "|800|1100" when \a withPrice,
     * then ";".
     */
    static QString format(int stores, int storeWidth, bool withPrice);
    /** The title row's cells: "料號", "物料品稱", "總計", "單位", the store IDs, "單價" and "總價" when \a
     * withPrice. */
    static QStringList titleRow(const QStringList& stores, bool withPrice);
    /** \a value rounded to a whole number with thousands separators ("#,##0"): 1234567.5 -> "1,234,568". */
    static QString thousands(double value);
};
