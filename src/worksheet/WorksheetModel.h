#pragma once

#include "worksheet/WorksheetBaseline.h"
#include "worksheet/WorksheetCells.h"
#include "worksheet/WorksheetPalette.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUndoStack>

#include <optional>

/**
 * The delivery worksheet: one row per material, per chosen store a column pair (ordered,
 * delivered), then the unit price and, for a single store, the remark. Rows and columns are
 * addressed as the worksheet's own numbering: row 0 is the header, rows 1..m the materials.
 * The Qt model shows the header row as its horizontal header, so model row i is worksheet row i+1.
 *
 * The cells live in WorksheetCells: quantities, totals and prices as numbers shown in the number
 * text form, a cell the clerk typed into with the text as typed. WorksheetBaseline keeps what the
 * build made of each delivery cell and what was last saved into it.
 *
 * The clerk's commands change delivery cells through applyEdits(), one undoable step at a time
 * on undoStack(). The stack is clean exactly while every delivery cell holds what was last saved
 * (or built): the save question (hasUnsavedEdits) and the marks on the cells edited since
 * (EditedRole, bold) read that one flag. A save makes it clean, a new build empties it.
 */
class WorksheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MatNoCol = WorksheetCells::MatNoCol;
    static constexpr int MatNameCol = WorksheetCells::MatNameCol;
    static constexpr int UnitCol = WorksheetCells::UnitCol;
    static constexpr int TotalCol = WorksheetCells::TotalCol;

    static constexpr QColor PriceBack = WorksheetPalette::Price;
    static constexpr QColor SavedFore = WorksheetPalette::Saved;
    static constexpr QColor OrderedBack = WorksheetPalette::Ordered;
    static constexpr QColor ShortBack = WorksheetPalette::Short;
    static constexpr QColor ShortAfterBack = WorksheetPalette::ShortAfter;

    using Origin = WorksheetBaseline::Origin;
    using CellRef = WorksheetCells::CellRef;

    /** A text for a delivery cell, as a clerk's command puts it there. */
    struct CellText {
        int row = 0;
        int col = 0;
        QString text;
        /** When set, the cell takes this number as it is (text unused): a command's own figure. */
        std::optional<double> number;
    };

    using Content = WorksheetCells::Content;

    /** One delivery cell changed by a clerk's command. */
    struct Change {
        int row = 0;
        int col = 0;
        Content before;
        Content after;
        bool allocatedBefore = false; // the value came from 依庫存分配
        bool allocatedAfter = false;
    };

    /** Who changed a delivery cell: the clerk, or the stock allocation on the clerk's command. */
    enum class EditSource { Hand, Allocation };

    /** The safety stock check's verdict on a row, shown as the row's colour. */
    using Shortage = WorksheetCells::Shortage;

    /** The part a column plays: columns of one part share a remembered width. */
    enum class ColumnRole { MatNo, MatName, Unit, Total, Ordered, Delivery, Price, Remark };

    /** True for a delivery cell edited since the last save (or since the build); a bool. */
    static constexpr int EditedRole = Qt::UserRole + 1;

    /** What an undo or redo did: one step, nothing (none left), or nothing because cells changed. */
    enum class UndoOutcome { Done, Nothing, CellsChanged };

    /**
     * Holds the model inside one reset while a build fills it: views hear of the new content once,
     * at the end, and no cell sends a change signal of its own.
     */
    class Build {
    public:
        explicit Build(WorksheetModel& model);
        ~Build();
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

    private:
        WorksheetModel& m_model;
        bool m_outer;
    };

    explicit WorksheetModel(QObject* parent = nullptr);

    /** Columns from "編號|名稱|單位|合計", a store pair per store, "|單價"; no material rows. */
    void setHeader(const QStringList& stores);
    /** Appends one more column headed \a text (the single store's remark). */
    void addColumn(const QString& text);
    /** Appends a material row with its unit price; returns its worksheet row. */
    int addMaterial(const QString& matNo, const QString& matName, const QString& unit, double price);
    /** The same with the price as a text (a number, or anything the price column shows as typed). */
    int addMaterial(const QString& matNo, const QString& matName, const QString& unit, const QString& price);
    /** Back to no columns and no rows. */
    void clear();

    int cols() const { return m_cells.cols(); }
    /** The last worksheet row (0 when there are no materials). */
    int lastRow() const { return m_cells.lastRow(); }
    int storeCount() const { return m_cells.storeCount(); }
    static int qtyCol(int store) { return WorksheetCells::qtyCol(store); }
    static int sendCol(int store) { return WorksheetCells::sendCol(store); }
    int priceCol() const { return m_cells.priceCol(); }
    /** The remark column, -1 when there is none. */
    int remarkCol() const { return m_cells.remarkCol(); }
    /** True for the columns that hold numbers: the total, the store pairs and the price. */
    bool isNumberCol(int col) const { return m_cells.isNumberCol(col); }
    /** The store ID heading the column pair of store \a store (1..n). */
    QString storeId(int store) const { return m_cells.storeId(store); }
    /** The stores' IDs, left to right (a store chosen twice appears twice). */
    QStringList storeIds() const;

    /** The cell as the worksheet shows it: numbers in the number text form, typed cells as typed. */
    QString text(int row, int col) const;
    /**
     * Puts \a text into the cell. In a number column a number is kept as its value (and the text,
     * when typed in another form), an empty text empties the cell, anything else stands as text
     * worth 0.
     */
    void setText(int row, int col, const QString& text);
    /** The number the cell holds: 0 when it is empty or holds no number. */
    double number(int row, int col) const { return m_cells.number(row, col); }
    /** True when the cell holds nothing. */
    bool isEmpty(int row, int col) const;
    /** Puts the number \a value into a number cell. */
    void setNumber(int row, int col, double value);
    /** Worksheet row of the first material whose name is exactly \a name; -1 when none. */
    int findMaterialRow(const QString& name) const;

    QColor cellFore(int row, int col) const;
    void setCellFore(int row, int col, const QColor& color);
    QColor cellBack(int row, int col) const;
    /** Backs every cell of \a row. */
    void setRowBack(int row, const QColor& color);
    /** Backs \a col from row 1 to the last row. */
    void setColumnBack(int col, const QColor& color);

    /** Row total over the delivery columns into column 3; all rows when \a row < 1. False without materials. */
    bool calcTotalQty(int row = -1);

    /** The total of \a col over every material row (the footer under the grid). */
    double columnTotal(int col) const;
    ColumnRole columnRole(int col) const;

    /** Names of the stores by ID, shown as the tooltips of their column headings. */
    void setStoreNames(const QHash<QString, QString>& names);

    /** The stock check's verdict on \a row: its colour and the filter of short rows. */
    void setRowShortage(int row, Shortage shortage);
    Shortage rowShortage(int row) const;
    /** How many rows carry \a shortage. */
    int shortageCount(Shortage shortage) const;

    /** True when some store ordered a quantity other than 0 of the row's material. */
    bool hasOrders(int row) const;
    /** True when the row's material number or name holds \a sought (case aside). */
    bool matchesMaterial(int row, const QString& sought) const;

    /** Only the delivery columns take input (WorksheetEditRules). */
    bool isEditable(int col) const;
    /** What the clerk is told when \a text is refused in (\a row, \a col); "" when it may stand
        (WorksheetEditRules::message). */
    QString editMessage(int row, int col, const QString& text) const;
    /** A cell named for the clerk: material, store and column heading ("鮮奶 S01 配送"). */
    QString cellName(int row, int col) const;

    // What the build made of the delivery cells.

    /** During a build: the stored line a delivery cell was read from (none until set). */
    void setStored(int row, int col, double qty);
    /**
     * Ends a build for \a date (stored form) and \a orderNo: the delivery cells' values become their
     * built values. \a baseKnown false says the stored lines could not be read.
     */
    void markBuilt(const QString& date, const QString& orderNo, bool baseKnown = true);
    /** The date and order number of the last build; "" before one. */
    QString builtDate() const { return m_baseline.builtDate(); }
    QString builtOrderNo() const { return m_baseline.builtOrderNo(); }
    /** False when the build could not read the stored lines (every stored line then counts as new). */
    bool baseKnown() const { return m_baseline.baseKnown(); }
    /** What the delivery cell (\a row, \a col) was built from. */
    Origin origin(int row, int col) const { return m_baseline.origin(row, col); }
    /** Replaces the cell's origin: after a save, or with the base a worksheet file carries. */
    void setOrigin(int row, int col, const Origin& origin);
    /** True when the delivery cell's value differs from the one it was built with. */
    bool isEdited(int row, int col) const { return m_baseline.isEdited(row, col); }
    /** The delivery cells whose values differ from the built ones, row by row. */
    QList<CellRef> editedCells() const;

    // The clerk's commands on delivery cells, and the marks they leave until saved.

    /**
     * Puts each text into its delivery cell as one step of \a source on the undo stack and totals
     * the rows touched. The texts must already have passed the editing rule (editMessage). Cells
     * whose content does not change are left out; the step is announced by edited() and returned.
     */
    QList<Change> applyEdits(const QList<CellText>& edits, EditSource source = EditSource::Hand);
    /** Puts a step's cells back as they were before it (\a forward false) or after it; no edited().
        The undo stack's commands do this. */
    void replay(const QList<Change>& changes, bool forward);
    Content content(int row, int col) const;
    /** True when the delivery cell's value came from the stock allocation, not the clerk's hand. */
    bool isAllocated(int row, int col) const { return m_baseline.isAllocated(row, col); }
    /** True when the delivery cell's value differs from the one last saved (or built): the mark. */
    bool isUnsaved(int row, int col) const;
    /** True when some delivery cell is unsaved: the undo stack is not clean. */
    bool hasUnsavedEdits() const { return !m_undo.isClean(); }
    /** True when some delivery cell of \a row is unsaved. */
    bool rowHasUnsavedEdits(int row) const;
    /** A save wrote every cell as it stands: the stack is clean, the marks go. */
    void markSaved();

    // Another clerk's save, merged into the worksheet while it is shown (WorksheetMerge).

    /** The stored line a cell both clerks changed now holds: the other clerk's side of it. */
    struct Theirs {
        bool stored = false;
        double qty = 0;
    };
    /** How the clerk settled such a cell: their own value over the line, or the line as it is. */
    enum class Resolution { KeepMine, KeepTheirs };

    /** The delivery cell took a stored line as it stands: its value counts as saved. */
    void markCellSaved(int row, int col);
    /** Marks the delivery cell as changed by both clerks, to be settled before a save. */
    void setConflict(int row, int col, const Theirs& theirs);
    std::optional<Theirs> conflict(int row, int col) const;
    int conflictCount() const { return int(m_conflicts.size()); }
    /** The unsettled cells, row by row. */
    QList<CellRef> conflictCells() const;
    /**
     * Settles a conflict: the clerk's value stays and will be written over the line (KeepMine),
     * or the cell takes the line as the other clerk left it (KeepTheirs). False when the cell
     * holds no conflict.
     */
    bool resolveConflict(int row, int col, Resolution resolution);
    /** How the clerk settled a conflict in the cell since the last save or build; none otherwise. */
    std::optional<Resolution> resolution(int row, int col) const;
    /** The cell shows the stored line \a stored / \a qty as a build shows one (blue when not 0). */
    void showStoredLine(int row, int col, bool stored, double qty);

    /** The clerk's steps back to the build; clean while nothing is unsaved. */
    const QUndoStack& undoStack() const { return m_undo; }
    /**
     * Undoes (redoes) one step; \a cells (when given) is how many cells it changed. A step is
     * only taken back while its cells still hold what it left there (what it found): a cell
     * changed another way since (a save that took another clerk's line) empties the stack instead.
     */
    UndoOutcome undo(int* cells = nullptr);
    UndoOutcome redo(int* cells = nullptr);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /** An accepted edit stores the text as typed and totals the row; a refused one returns false. */
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /** An edit of a delivery cell was refused; \a message says why (WorksheetEditRules). */
    void editRefused(int row, int col, const QString& message);
    /** A clerk's command changed delivery cells (applyEdits). */
    void edited(const QList<WorksheetModel::Change>& changes);

private:
    UndoOutcome step(bool forward, int* cells);
    /** Makes the stack's clean state say whether every delivery cell holds what was last saved. */
    void settleClean();
    /** The cell was written: the baseline notes whether it still holds the saved value. */
    void written(int row, int col);
    void emitDeliveryCellsChanged();
    void touch();
    /** No material rows, nothing built. */
    void dropRows();
    void emitChanged(int row, int col);
    void emitRowsChanged(int firstRow, int lastRow, int firstCol, int lastCol);

    qint64 cellKey(int row, int col) const { return qint64(row) << 32 | quint32(col); }

    WorksheetCells m_cells;
    WorksheetBaseline m_baseline{m_cells};
    QHash<qint64, Theirs> m_conflicts;
    QHash<qint64, Resolution> m_resolutions;
    QUndoStack m_undo;
    QHash<QString, QString> m_storeNames;
    int m_building = 0;
    bool m_resetting = false;
};
