#pragma once

#include <QString>

class WorksheetCells;

/**
 * What the clerk may type into the worksheet: only the delivery columns take input, and only
 * numbers the table can store.
 */
class WorksheetEditRules
{
public:
    /** True for the delivery columns of a worksheet \a columnCount columns wide. */
    static bool isEditable(int col, int columnCount);
    /**
     * The rule for a text typed into \a col: "" when it may stand, else why not: "必需為數字" for a
     * text that is not a number, the limits of QuantityLimits for one the table cannot store.
     */
    static QString refusal(int col, const QString& text);
    /** What the clerk is told when \a text is refused in (\a row, \a col): the refusal, naming the
        cell when it is about the limits; "" when the text may stand. */
    static QString message(const WorksheetCells& cells, int row, int col, const QString& text);
};
