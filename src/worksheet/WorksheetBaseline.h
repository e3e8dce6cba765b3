#pragma once

#include "worksheet/WorksheetCells.h"

#include <QList>
#include <QString>
#include <QVector>

#include <optional>

/**
 * What the build made of each delivery cell and what was last saved into it. The build's value
 * and the stored line it was read from (the origin) let a save tell the clerk's edits and other
 * clerks' changes apart; the value last saved (or built) tells the cells a save would change,
 * which the clerk sees marked. Kept beside the cells it is given, row for row and store for store.
 */
class WorksheetBaseline
{
public:
    /** What a delivery cell was built from. */
    struct Origin {
        bool builtEmpty = true; // the build left the cell empty
        double built = 0;       // else the value it put there
        bool stored = false;    // a delivery line of this store and material was stored
        double storedQty = 0;   // and its quantity
    };

    /** What a delivery cell held when last saved (or built). */
    struct Saved {
        bool empty = true;
        double value = 0;
    };

    explicit WorksheetBaseline(const WorksheetCells& cells);
    WorksheetBaseline(const WorksheetBaseline&) = delete;
    WorksheetBaseline& operator=(const WorksheetBaseline&) = delete;

    /** No rows and nothing built: the cells were laid out anew. */
    void clear();
    /** The cells gained a material row, with nothing built or saved in it. */
    void addRow();
    /** True for a delivery cell, the cells this keeps a record of. */
    bool covers(int row, int col) const { return indexOf(row, col) >= 0; }

    /** During a build: the stored line a delivery cell was read from. */
    void setStored(int row, int col, double qty);
    /** The delivery cells' values as they stand become their built and saved values. */
    void markBuilt(const QString& date, const QString& orderNo, bool baseKnown);
    QString builtDate() const { return m_builtDate; }
    QString builtOrderNo() const { return m_builtOrderNo; }
    bool baseKnown() const { return m_baseKnown; }
    Origin origin(int row, int col) const
    {
        const Entry* e = entryAt(row, col);
        return e ? e->origin() : Origin();
    }
    void setOrigin(int row, int col, const Origin& origin);
    /** True when the delivery cell's value differs from the one it was built with. */
    bool isEdited(int row, int col) const
    {
        const Entry* e = entryAt(row, col);
        return e && differs(row, col, e->has(BuiltEmpty), e->built);
    }
    QList<WorksheetCells::CellRef> editedCells() const;

    /** The delivery cell's value was written: whether it now differs from the saved one is noted. */
    void noteWritten(int row, int col);
    /** A save wrote every cell as it stands: their values become the saved ones. */
    void markSaved();
    /** The delivery cell holds a stored line as it stands now: its value becomes the saved one. */
    void markCellSaved(int row, int col);
    /** What the delivery cell held when last saved; none for other cells. */
    std::optional<Saved> saved(int row, int col) const;
    /** True when the delivery cell's value differs from the one last saved (or built). */
    bool isUnsaved(int row, int col) const;
    /** How many delivery cells differ from what was last saved. */
    int unsavedCount() const { return m_unsaved; }

    /** True when the delivery cell's value came from the stock allocation, not the clerk's hand. */
    bool isAllocated(int row, int col) const
    {
        const Entry* e = entryAt(row, col);
        return e && e->has(Allocated);
    }
    void setAllocated(int row, int col, bool allocated);

private:
    // One per delivery cell, a chain's worksheet has a million: the flags share one byte.
    enum Flag : quint8 {
        BuiltEmpty = 1,
        Stored = 2,
        SavedEmpty = 4,
        Allocated = 8,
        Unsaved = 16, // the value differs from saved, kept as the cells change
    };
    struct Entry {
        double built = 0;
        double storedQty = 0;
        double saved = 0;
        quint8 flags = BuiltEmpty | SavedEmpty;

        bool has(Flag flag) const { return flags & flag; }
        void set(Flag flag, bool on) { flags = on ? quint8(flags | flag) : quint8(flags & ~flag); }
        Origin origin() const { return Origin{has(BuiltEmpty), built, has(Stored), storedQty}; }
    };

    // Asked for every cell by saves, totals and allocation: kept where the callers can inline them.
    qsizetype indexOf(int row, int col) const
    {
        const int store = m_cells.storeOf(col);
        if (store == 0 || row < 1 || row > m_cells.lastRow())
            return -1;
        return qsizetype(row - 1) * m_cells.storeCount() + store - 1;
    }
    const Entry* entryAt(int row, int col) const
    {
        const qsizetype i = indexOf(row, col);
        return i < 0 ? nullptr : &m_entries[i];
    }
    Entry& entry(int row, int col);
    /** True when the cell's value differs from \a empty / \a value, as edits are told apart. */
    bool differs(int row, int col, bool empty, double value) const
    {
        const bool nowEmpty = m_cells.isEmpty(row, col);
        return nowEmpty != empty || (!nowEmpty && m_cells.number(row, col) != value);
    }

    const WorksheetCells& m_cells;
    QVector<Entry> m_entries; // per material row, storeCount() per row
    int m_unsaved = 0;
    QString m_builtDate;
    QString m_builtOrderNo;
    bool m_baseKnown = true;
};
