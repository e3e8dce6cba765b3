#pragma once

#include <QString>

class WorksheetModel;

/**
 * How wide a worksheet column should be, as a text the view measures with its own font: no cell
 * is formatted or measured for it.
 */
class WorksheetWidthSample
{
public:
    /** A text as wide as the widest content of \a col: its longest text, or as many digits,
        decimals and sign as its numbers need. */
    static QString of(const WorksheetModel& sheet, int col);
};
