#pragma once

#include <QString>

class WorksheetModel;

/**
 * The rows of the worksheet the clerk chose to see: all, those some store ordered, those the
 * safety stock check found short, or those with edits not yet saved; and the search for a
 * material among them.
 */
class WorksheetFilter
{
public:
    enum class Rows { All, Ordered, Short, Edited };

    /** True when worksheet row \a row is shown under \a rows. */
    static bool shows(const WorksheetModel& sheet, Rows rows, int row);

    /**
     * The next row shown after worksheet row \a afterRow whose material number or name holds
     * \a text (case aside), going round to the top; -1 when none does.
     */
    static int findMaterial(const WorksheetModel& sheet, Rows rows, const QString& text, int afterRow);
};
