/*
 * Compares the delivery lines stored now with what each delivery cell was built or saved from,
 * then writes the result into the sheet. find matches lines to rows by material name and to stores
 * through StoreColumns, and fills a row-by-store grid with the current line of each cell. It then
 * lists each cell whose line changed, or whose proposal a rebuild would no longer show, and marks
 * whether the clerk edited it and whether that edit conflicts. merge takes the listed cells in
 * turn.
 */
#include "worksheet/WorksheetMerge.h"

#include "worksheet/StoreColumns.h"
#include "worksheet/WorksheetModel.h"

#include <QHash>
#include <QSet>

namespace worksheetmerge
{

StaleCells find(const WorksheetModel& sheet, const QVector<StoredDelivery>& lines,
                const TextComparison& texts)
{
    StaleCells stale;
    const int stores = sheet.storeCount();
    const int rows = sheet.lastRow();
    if (stores == 0 || rows == 0)
        return stale;
    const TextComparison::Rule& names = texts.rule(TextComparison::Column::OrderMaterialName);
    const StoreColumns columns(sheet.storeIds(), texts.rule(TextComparison::Column::OrderStoreId));
    // Several rows may share a material name, so each key holds all of those rows.
    QHash<QString, QVector<int>> rowsByLiteral;
    rowsByLiteral.reserve(rows);
    for (int r = 1; r <= rows; ++r)
        rowsByLiteral[names.literalKey(sheet.text(r, WorksheetModel::MatNameCol))].append(r);

    // Where a line is stored twice the oldest counts, as the build and the save take it.
    struct Now {
        bool stored = false;
        double qty = 0;
        double rno = 0;
    };
    // One slot per row and store, at (row - 1) * stores + store - 1.
    QVector<Now> now(qsizetype(rows) * stores);
    QVector<bool> storeHasLines(stores + 1, false);
    for (const StoredDelivery& line : lines) {
        const QVector<int>& ks = columns.of(line.storeId);
        if (ks.isEmpty())
            continue;
        // Set before the material lookup, so a line whose material has no row still counts for its
        // store.
        for (int k : ks)
            storeHasLines[k] = true;
        const auto found = rowsByLiteral.constFind(names.key(line.matName));
        if (found == rowsByLiteral.constEnd())
            continue;
        for (int k : ks)
            for (int r : found.value()) {
                Now& n = now[qsizetype(r - 1) * stores + k - 1];
                // The lowest rno wins, so among lines stored twice the one with the smallest rno
                // fills the cell.
                if (!n.stored || line.rno < n.rno)
                    n = Now{true, line.qty, line.rno};
            }
    }

    // Whether any cell of the store was built or last saved from a stored line; the inner loop
    // stops at the first one found.
    QVector<bool> storeHadLines(stores + 1, false);
    for (int k = 1; k <= stores; ++k)
        for (int r = 1; r <= rows && !storeHadLines[k]; ++r)
            storeHadLines[k] = sheet.origin(r, WorksheetModel::sendCol(k)).stored;

    QSet<int> changedStores;
    for (int r = 1; r <= rows; ++r)
        for (int k = 1; k <= stores; ++k) {
            const int col = WorksheetModel::sendCol(k);
            const Now& n = now[qsizetype(r - 1) * stores + k - 1];
            const WorksheetModel::Origin base = sheet.origin(r, col);
            const bool lineChanged = base.stored != n.stored || (base.stored && base.storedQty != n.qty);
            // A store's first saved lines empty the cells they leave out, as a new build shows it.
            const bool proposalGone = !n.stored && storeHadLines[k] != storeHasLines[k];
            // The flag is also set for a store that had lines and now has none, so its cells
            // without a line go back to proposing.
            if (!lineChanged && !proposalGone)
                continue;
            if (lineChanged)
                changedStores.insert(k);
            StaleCells::Cell cell;
            cell.row = r;
            cell.col = col;
            cell.stored = n.stored;
            cell.qty = n.qty;
            cell.mine = sheet.isUnsaved(r, col);
            cell.storeHasLines = storeHasLines[k];
            if (!lineChanged) {
                if (cell.mine)
                    continue; // the clerk's own value stands over a proposal nobody saved
                // Only where the cell would show something else: the proposal, or nothing.
                const int qtyCol = WorksheetModel::qtyCol(k);
                // A rebuild shows an empty cell where the store has lines and the ordered quantity
                // otherwise; for example, no lines, ordered 5 and the cell showing 5 means there
                // is nothing to take.
                const bool nowEmpty = storeHasLines[k] || sheet.isEmpty(r, qtyCol);
                const double nowValue = storeHasLines[k] ? 0 : sheet.number(r, qtyCol);
                if (nowEmpty == sheet.isEmpty(r, col) && (nowEmpty || nowValue == sheet.number(r, col)))
                    continue;
            }
            if (cell.mine) {
                const double mine = sheet.number(r, col);
                // With no line now, the clerk's value conflicts unless it is 0.
                cell.conflict = n.stored ? mine != n.qty : mine != 0;
            }
            stale.cells.append(cell);
        }
    // Only stores with a changed line are listed, not stores that only lost a proposal; walking k
    // keeps column order, and the contains check keeps each id once.
    for (int k = 1; k <= stores; ++k)
        if (changedStores.contains(k) && !stale.stores.contains(sheet.storeId(k)))
            stale.stores.append(sheet.storeId(k));
    return stale;
}

Outcome merge(WorksheetModel& sheet, const StaleCells& stale)
{
    Outcome outcome;
    for (const StaleCells::Cell& cell : stale.cells) {
        WorksheetModel::Origin origin = sheet.origin(cell.row, cell.col);
        // A conflict leaves the cell and its origin as they are and records only the other value.
        if (cell.conflict) {
            sheet.setConflict(cell.row, cell.col, WorksheetModel::Theirs{cell.stored, cell.qty});
            ++outcome.conflicts;
            continue;
        }
        origin.stored = cell.stored;
        origin.storedQty = cell.qty;
        // Only the origin moves to the new line; the cell keeps the clerk's value.
        if (cell.mine) {
            sheet.setOrigin(cell.row, cell.col, origin);
            ++outcome.agreed;
            continue;
        }
        if (cell.storeHasLines) {
            sheet.showStoredLine(cell.row, cell.col, cell.stored, cell.qty);
        } else {
            // No line of the store is stored any more: the cell proposes the ordered quantity again.
            const int qtyCol = cell.col - 1;
            // The ordered quantity sits in the column just before the delivery column.
            if (sheet.isEmpty(cell.row, qtyCol))
                sheet.setText(cell.row, cell.col, QString());
            else
                sheet.setNumber(cell.row, cell.col, sheet.number(cell.row, qtyCol));
            sheet.setCellFore(cell.row, cell.col, QColor());
            sheet.calcTotalQty(cell.row);
        }
        // The built value is read back from what the cell now shows, and only then is the cell
        // marked saved.
        origin.builtEmpty = sheet.isEmpty(cell.row, cell.col);
        origin.built = sheet.number(cell.row, cell.col);
        sheet.setOrigin(cell.row, cell.col, origin);
        sheet.markCellSaved(cell.row, cell.col);
        ++outcome.taken;
    }
    return outcome;
}

} // namespace worksheetmerge
