/*
 * Editability goes by column index alone. Typed text is checked only from column 4 on: it must be
 * a number, and then it must be within QuantityLimits. Columns below 4 take any text. Messages
 * name the cell only for limit problems.
 */
#include "worksheet/WorksheetEditRules.h"

#include "app/NumberText.h"
#include "worksheet/QuantityLimits.h"
#include "worksheet/WorksheetCells.h"

namespace
{
const QString NotANumber = QStringLiteral("必需為數字");
} // namespace

bool WorksheetEditRules::isEditable(int col, int columnCount)
{
    // With 10 columns, only 5 and 7 are editable. 4, 6 and 8 are even; 9 is the last; 0 to 3 lie
    // below 4.
    if (col >= 4 && col % 2 == 0 && col != columnCount - 1)
        return false;
    if (col < 4)
        return false;
    return col != columnCount - 1;
}

QString WorksheetEditRules::refusal(int col, const QString& text)
{
    if (col < 4)
        return QString();
    // The text is trimmed and uppercased, so " 12 " is checked as "12".
    const QString typed = text.trimmed().toUpper();
    if (!IsNumber(typed))
        return NotANumber;
    // On the digits typed: as a double, 1e-400 would pass as 0 and 12.00000000000000001 as 12.
    return QuantityLimits::qtyTextProblem(typed);
}

QString WorksheetEditRules::message(const WorksheetCells& cells, int row, int col, const QString& text)
{
    const QString why = refusal(col, text);
    // NotANumber is passed on bare; only a limit problem is prefixed with the cell's name, as in
    // "name: limit text".
    if (why.isEmpty() || why == NotANumber)
        return why;
    return cells.cellName(row, col) + QStringLiteral(": ") + why;
}
