/*
 * Keeps one Entry per delivery cell, laid out row-major with storeCount() entries per material
 * row, so indexOf() maps a row and column straight to a slot. addRow() must follow each row the
 * cells gain, because indexOf() bounds rows by the cells' lastRow() and not by the entries.
 * markBuilt() records every delivery cell as both built and saved; after that, noteWritten() keeps
 * the unsaved count up to date one cell at a time, and markSaved() or markCellSaved() move the
 * saved record forward.
 */
#include "worksheet/WorksheetBaseline.h"

#include <stdexcept>

WorksheetBaseline::WorksheetBaseline(const WorksheetCells& cells) : m_cells(cells) {}

void WorksheetBaseline::clear()
{
    // Given back, not kept for the next worksheet: it may be far smaller.
    m_entries = QVector<Entry>();
    m_unsaved = 0;
    m_builtDate.clear();
    m_builtOrderNo.clear();
    m_baseKnown = true;
}

void WorksheetBaseline::addRow()
{
    // New entries start with BuiltEmpty and SavedEmpty set and no Stored or Allocated flag, so a
    // new row reads as built empty and saved empty.
    m_entries.resize(m_entries.size() + m_cells.storeCount());
}

WorksheetBaseline::Entry& WorksheetBaseline::entry(int row, int col)
{
    const qsizetype i = indexOf(row, col);
    if (i < 0)
        throw std::out_of_range("worksheet delivery cell");
    return m_entries[i];
}

void WorksheetBaseline::setStored(int row, int col, double qty)
{
    Entry& e = entry(row, col);
    e.set(Stored, true);
    e.storedQty = qty;
}

// Every Allocated flag is cleared, so a new build starts with no cell counted as allocated;
// markSaved() then sets the unsaved count to zero.
void WorksheetBaseline::markBuilt(const QString& date, const QString& orderNo, bool baseKnown)
{
    m_builtDate = date;
    m_builtOrderNo = orderNo;
    m_baseKnown = baseKnown;
    for (int r = 1; r <= m_cells.lastRow(); ++r)
        for (int k = 1; k <= m_cells.storeCount(); ++k) {
            const int col = WorksheetCells::sendCol(k);
            Entry& e = entry(r, col);
            e.set(BuiltEmpty, m_cells.isEmpty(r, col));
            e.built = m_cells.number(r, col);
            e.set(Allocated, false);
        }
    markSaved();
}

// Only the built and stored parts are replaced; the saved value and the Unsaved flag stay as they
// were.
void WorksheetBaseline::setOrigin(int row, int col, const Origin& origin)
{
    Entry& e = entry(row, col);
    e.set(BuiltEmpty, origin.builtEmpty);
    e.built = origin.built;
    e.set(Stored, origin.stored);
    e.storedQty = origin.storedQty;
}

QList<WorksheetCells::CellRef> WorksheetBaseline::editedCells() const
{
    QList<WorksheetCells::CellRef> cells;
    for (int r = 1; r <= m_cells.lastRow(); ++r)
        for (int k = 1; k <= m_cells.storeCount(); ++k)
            if (isEdited(r, WorksheetCells::sendCol(k)))
                cells.append({r, WorksheetCells::sendCol(k)});
    return cells;
}

void WorksheetBaseline::noteWritten(int row, int col)
{
    // Unlike entry(), this ignores a cell outside the delivery columns instead of throwing.
    const qsizetype i = indexOf(row, col);
    if (i < 0)
        return;
    Entry& e = m_entries[i];
    const bool unsaved = differs(row, col, e.has(SavedEmpty), e.saved);
    // The count moves only by the change in this cell's flag: a cell that was unsaved and now
    // matches its saved value gives 0 - 1, one fewer; an unchanged flag gives 0.
    m_unsaved += int(unsaved) - int(e.has(Unsaved));
    e.set(Unsaved, unsaved);
}

void WorksheetBaseline::markSaved()
{
    for (int r = 1; r <= m_cells.lastRow(); ++r)
        for (int k = 1; k <= m_cells.storeCount(); ++k) {
            const int col = WorksheetCells::sendCol(k);
            Entry& e = entry(r, col);
            e.set(SavedEmpty, m_cells.isEmpty(r, col));
            e.saved = m_cells.number(r, col);
            e.set(Unsaved, false);
        }
    m_unsaved = 0;
}

void WorksheetBaseline::markCellSaved(int row, int col)
{
    Entry& e = entry(row, col);
    e.set(SavedEmpty, m_cells.isEmpty(row, col));
    e.saved = m_cells.number(row, col);
    // Only a cell that was counted as unsaved lowers the count.
    m_unsaved -= int(e.has(Unsaved));
    e.set(Unsaved, false);
}

std::optional<WorksheetBaseline::Saved> WorksheetBaseline::saved(int row, int col) const
{
    const Entry* e = entryAt(row, col);
    return e ? std::optional<Saved>(Saved{e->has(SavedEmpty), e->saved}) : std::nullopt;
}

bool WorksheetBaseline::isUnsaved(int row, int col) const
{
    const Entry* e = entryAt(row, col);
    return e && e->has(Unsaved);
}

void WorksheetBaseline::setAllocated(int row, int col, bool allocated)
{
    entry(row, col).set(Allocated, allocated);
}
