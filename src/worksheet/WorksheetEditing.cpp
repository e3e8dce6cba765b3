/*
 * Turns a selection of cells into a list of cell edits without changing the sheet. Each function
 * reads the sheet and returns only the cells whose text would change, and the caller applies the
 * list as one step.
 */
#include "worksheet/WorksheetEditing.h"

#include "app/NumberText.h"

#include <QSet>

QList<WorksheetModel::CellText> WorksheetEditing::clearing(const WorksheetModel& sheet,
                                                           const QList<WorksheetModel::CellRef>& cells)
{
    QList<WorksheetModel::CellText> edits;
    for (const WorksheetModel::CellRef& cell : cells) {
        // Skips read-only columns, empty cells and cells already at 0, so no edit repeats what a
        // cell holds.
        if (!sheet.isEditable(cell.col) || sheet.isEmpty(cell.row, cell.col) ||
            sheet.number(cell.row, cell.col) == 0)
            continue;
        edits.append({cell.row, cell.col, QStringLiteral("0")});
    }
    return edits;
}

QList<WorksheetModel::CellText> WorksheetEditing::asOrdered(const WorksheetModel& sheet,
                                                            const QList<WorksheetModel::CellRef>& cells)
{
    QList<WorksheetModel::CellText> edits;
    QSet<qint64> seen;
    const int firstPairCol = WorksheetModel::qtyCol(1);
    const int lastPairCol = WorksheetModel::sendCol(sheet.storeCount());
    for (const WorksheetModel::CellRef& cell : cells) {
        if (cell.col < firstPairCol || cell.col > lastPairCol || cell.row < 1 || cell.row > sheet.lastRow())
            continue;
        // Integer division maps an ordered column and the delivery column right after it to the
        // same store.
        const int store = (cell.col - 2) / 2;
        const int qty = WorksheetModel::qtyCol(store);
        const int send = WorksheetModel::sendCol(store);
        // The row goes in the high 32 bits and the store in the low ones, so a pair selected in
        // both of its columns yields one edit.
        if (seen.contains(qint64(cell.row) << 32 | quint32(store)))
            continue;
        seen.insert(qint64(cell.row) << 32 | quint32(store));
        QString text;
        if (!sheet.isEmpty(cell.row, qty))
            text = NumText(sheet.number(cell.row, qty));
        else if (!sheet.isEmpty(cell.row, send))
            text = QStringLiteral("0");
        else
            continue;
        // A delivery cell that already shows the wanted text gets no edit.
        if (sheet.isEmpty(cell.row, send) || sheet.text(cell.row, send) != text)
            edits.append({cell.row, send, text});
    }
    return edits;
}
