/*
 * Turns an export grid into one sheet for the .xlsx writer. It copies the grid cell by cell,
 * choosing number or text for each cell. It marks title and column-title rows bold and counts the
 * frozen rows from the first column-title row.
 */
#include "reports/XlsxReport.h"

#include "app/NumberText.h"
#include "reports/ExportGrid.h"
#include "spreadsheet/XlsWriter.h"

#include <cmath>

namespace
{

QVariant cellOf(const ExportGrid& grid, int row, int column)
{
    const QString text = grid.cell(row, column).trimmed();
    if (text.isEmpty())
        return QVariant();
    if (grid.rowKind(row) == ExportGrid::RowKind::Figures && !grid.isTextColumn(column) && IsNumber(text)) {
        const double value = NumVal(text);
        // A text that IsNumber accepts but NumVal turns into an infinite or NaN value falls back
        // to the trimmed text.
        if (std::isfinite(value))
            return value;
    }
    return text;
}

} // namespace

XlsxWriter::Sheet XlsxReport::sheetOf(const ExportGrid& grid)
{
    XlsxWriter::Sheet sheet;
    sheet.name = XlsWriter::sheetName();
    sheet.rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        QVariantList cells;
        cells.reserve(grid.columnCount());
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << cellOf(grid, r, c);
        sheet.rows << cells;
        const ExportGrid::RowKind kind = grid.rowKind(r);
        if (kind == ExportGrid::RowKind::Title || kind == ExportGrid::RowKind::ColumnTitles)
            sheet.boldRows.insert(r);
        // Only the first column-title row sets the frozen count, as r + 1. With a title at row 0
        // and column titles at row 1, two rows stay in view.
        if (kind == ExportGrid::RowKind::ColumnTitles && sheet.frozenRows == 0)
            sheet.frozenRows = r + 1;
    }
    return sheet;
}
