#pragma once

#include "db/TextComparison.h"

#include <QList>
#include <QStringList>

class WorksheetModel;

/**
 * The worksheet as a CSV file and back: the header row, then one row per material with every
 * column as the worksheet holds it, followed by the base it was built from (BaseStamp). Reading
 * it back is editing the worksheet: a cell whose value differs from the worksheet's is an edit,
 * and an edit must pass the editing rules (only the delivery columns, only numbers the table can
 * store, no emptied cell). The total is the worksheet's own sum. A file with its base is saved
 * against that base, so lines changed by others since it was written show as conflicts, and on
 * those lines only a cell that differs from what the file was written with is its edit; a file
 * without it is saved against the worksheet as built now.
 */
class WorksheetCsv
{
public:
    static QList<QStringList> rows(const WorksheetModel& sheet);
    /** Writes rows() to \a path, replacing it whole; false with the reason in \a error. */
    static bool write(const WorksheetModel& sheet, const QString& path, QString* error = nullptr);

    /**
     * Takes the edits of \a rows into \a sheet. When any cell breaks a rule, \a problems names
     * each one by its line and column (counted from 1, as a spreadsheet shows them), the first 20
     * of them and then how many more there are, with control characters of the cells written out
     * (\x00, \t); the sheet is left untouched. A name cell is the worksheet's name when MatList's "=" finds them equal
     * (\a materialNames): a spreadsheet drops padding, and a case-insensitive column ignores case.
     */
    static bool apply(WorksheetModel& sheet, const QList<QStringList>& rows, QStringList* problems,
                      const TextComparison::Rule& materialNames = TextComparison::Rule());
};
