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
    m_entries.resize(m_entries.size() + m_cells.storeCount());
}

qsizetype WorksheetBaseline::indexOf(int row, int col) const
{
    const int store = m_cells.storeOf(col);
    if (store == 0 || row < 1 || row > m_cells.lastRow())
        return -1;
    return qsizetype(row - 1) * m_cells.storeCount() + store - 1;
}

const WorksheetBaseline::Entry* WorksheetBaseline::entryAt(int row, int col) const
{
    const qsizetype i = indexOf(row, col);
    return i < 0 ? nullptr : &m_entries[i];
}

WorksheetBaseline::Entry& WorksheetBaseline::entry(int row, int col)
{
    const qsizetype i = indexOf(row, col);
    if (i < 0)
        throw std::out_of_range("worksheet delivery cell");
    return m_entries[i];
}

bool WorksheetBaseline::differs(int row, int col, bool empty, double value) const
{
    const bool nowEmpty = m_cells.isEmpty(row, col);
    return nowEmpty != empty || (!nowEmpty && m_cells.number(row, col) != value);
}

void WorksheetBaseline::setStored(int row, int col, double qty)
{
    Entry& e = entry(row, col);
    e.set(Stored, true);
    e.storedQty = qty;
}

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

WorksheetBaseline::Origin WorksheetBaseline::origin(int row, int col) const
{
    const Entry* e = entryAt(row, col);
    return e ? e->origin() : Origin();
}

void WorksheetBaseline::setOrigin(int row, int col, const Origin& origin)
{
    Entry& e = entry(row, col);
    e.set(BuiltEmpty, origin.builtEmpty);
    e.built = origin.built;
    e.set(Stored, origin.stored);
    e.storedQty = origin.storedQty;
}

bool WorksheetBaseline::isEdited(int row, int col) const
{
    const Entry* e = entryAt(row, col);
    return e && differs(row, col, e->has(BuiltEmpty), e->built);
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
    const qsizetype i = indexOf(row, col);
    if (i < 0)
        return;
    Entry& e = m_entries[i];
    const bool unsaved = differs(row, col, e.has(SavedEmpty), e.saved);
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

bool WorksheetBaseline::isAllocated(int row, int col) const
{
    const Entry* e = entryAt(row, col);
    return e && e->has(Allocated);
}

void WorksheetBaseline::setAllocated(int row, int col, bool allocated)
{
    entry(row, col).set(Allocated, allocated);
}
