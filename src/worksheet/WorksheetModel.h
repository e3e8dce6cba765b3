#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include <optional>

/**
 * The delivery worksheet: one row per material, per chosen store a column pair (ordered,
 * delivered), then the unit price and, for a single store, the remark. Rows and columns are
 * addressed as the worksheet's own numbering: row 0 is the header, rows 1..m the materials.
 * The Qt model shows the header row as its horizontal header, so model row i is worksheet row i+1.
 *
 * Quantities, totals and prices are kept as numbers and shown in the number text form; a cell the
 * clerk typed into keeps the text as typed. Each delivery cell also remembers what the build made
 * of it (its origin): the value it was given and the stored delivery line it was read from, so a
 * save can tell the clerk's edits and other clerks' changes apart, and what was last saved into
 * it, so the cells edited since then carry a mark (EditedRole) until the next save.
 *
 * The clerk's commands change delivery cells through applyEdits(), one step at a time; each step
 * is announced with what every cell held before and after, for the history (WorksheetHistory).
 */
class WorksheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MatNoCol = 0;
    static constexpr int MatNameCol = 1;
    static constexpr int UnitCol = 2;
    static constexpr int TotalCol = 3;

    static const QColor PriceBack;  // yellow price column
    static const QColor SavedFore;  // saved delivery quantities
    static const QColor OrderedBack; // ordered-quantity columns, read-only
    static const QColor ShortBack;  // below safety stock
    static const QColor ShortAfterBack; // below safety stock once delivered

    /** What a delivery cell was built from. */
    struct Origin {
        bool builtEmpty = true; // the build left the cell empty
        double built = 0;       // else the value it put there
        bool stored = false;    // a delivery line of this store and material was stored
        double storedQty = 0;   // and its quantity
    };

    /** A cell by its worksheet row and column. */
    struct CellRef {
        int row = 0;
        int col = 0;
        bool operator==(const CellRef&) const = default;
    };

    /** A text for a delivery cell, as a clerk's command puts it there. */
    struct CellText {
        int row = 0;
        int col = 0;
        QString text;
        /** When set, the cell takes this number as it is (text unused): a command's own figure. */
        std::optional<double> number;
    };

    /** What a cell holds, exactly: the history puts cells back with it. */
    struct Content {
        quint8 kind = 0;
        double value = 0;
        QString typed;
        bool operator==(const Content&) const = default;
    };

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
    enum class Shortage : quint8 { None, Short, ShortAfterDelivery };

    /** The part a column plays: columns of one part share a remembered width. */
    enum class ColumnRole { MatNo, MatName, Unit, Total, Ordered, Delivery, Price, Remark };

    /** True for a delivery cell edited since the last save (or since the build); a bool. */
    static constexpr int EditedRole = Qt::UserRole + 1;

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

    int cols() const { return static_cast<int>(m_header.size()); }
    /** The last worksheet row (0 when there are no materials). */
    int lastRow() const { return static_cast<int>(m_texts.size()); }
    int storeCount() const { return m_storeCount; }
    static int qtyCol(int store) { return 2 + 2 * store; }
    static int sendCol(int store) { return 3 + 2 * store; }
    int priceCol() const { return 2 * m_storeCount + 4; }
    /** The remark column, -1 when there is none. */
    int remarkCol() const { return cols() > priceCol() + 1 ? priceCol() + 1 : -1; }
    /** True for the columns that hold numbers: the total, the store pairs and the price. */
    bool isNumberCol(int col) const { return col >= TotalCol && col <= priceCol(); }
    /** The store ID heading the column pair of store \a store (1..n). */
    QString storeId(int store) const { return m_header.value(qtyCol(store)); }

    /** The cell as the worksheet shows it: numbers in the number text form, typed cells as typed. */
    QString text(int row, int col) const;
    /**
     * Puts \a text into the cell. In a number column a number is kept as its value (and the text,
     * when typed in another form), an empty text empties the cell, anything else stands as text
     * worth 0.
     */
    void setText(int row, int col, const QString& text);
    /** The number the cell holds: 0 when it is empty or holds no number. */
    double number(int row, int col) const;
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

    /** Only the delivery columns take input. */
    static bool isEditable(int col, int columnCount);
    bool isEditable(int col) const { return isEditable(col, cols()); }
    /**
     * The editing rule for a text typed into \a col: "" when it may stand, else why not: "必需為數字"
     * for a text that is not a number, the limits of QuantityLimits for one the table cannot store.
     */
    static QString editRefusal(int col, const QString& text);
    /** The numeric check of an edit of \a col: true when the text may stand. */
    static bool acceptsEdit(int col, const QString& text) { return editRefusal(col, text).isEmpty(); }
    /** What the clerk is told when \a text is refused in (\a row, \a col): the refusal, naming the
        cell when it is about the limits; "" when the text may stand. */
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
    QString builtDate() const { return m_builtDate; }
    QString builtOrderNo() const { return m_builtOrderNo; }
    /** False when the build could not read the stored lines (every stored line then counts as new). */
    bool baseKnown() const { return m_baseKnown; }
    /** What the delivery cell (\a row, \a col) was built from. */
    Origin origin(int row, int col) const;
    /** Replaces the cell's origin: after a save, or with the base a worksheet file carries. */
    void setOrigin(int row, int col, const Origin& origin);
    /** True when the delivery cell's value differs from the one it was built with. */
    bool isEdited(int row, int col) const;
    /** The delivery cells whose values differ from the built ones, row by row. */
    QList<CellRef> editedCells() const;

    // The clerk's commands on delivery cells, and the marks they leave until saved.

    /**
     * Puts each text into its delivery cell as one step of \a source and totals the rows touched.
     * The texts must already have passed the editing rule (editMessage). Cells whose content does
     * not change are left out; the step is announced by edited() and returned.
     */
    QList<Change> applyEdits(const QList<CellText>& edits, EditSource source = EditSource::Hand);
    /** Puts a step's cells back as they were before it (\a forward false) or after it; no edited(). */
    void replay(const QList<Change>& changes, bool forward);
    Content content(int row, int col) const;
    /** True when the delivery cell's value came from the stock allocation, not the clerk's hand. */
    bool isAllocated(int row, int col) const;
    /** True when the delivery cell's value differs from the one last saved (or built): the mark. */
    bool isUnsaved(int row, int col) const;
    /** True when some delivery cell is unsaved. */
    bool hasUnsavedEdits() const;
    /** True when some delivery cell of \a row is unsaved. */
    bool rowHasUnsavedEdits(int row) const;
    /** A save wrote every cell as it stands: the marks go. */
    void markSaved();

    /** A text as wide as the widest content of \a col, for fitting the column by font metrics. */
    QString widthSample(int col) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /** An accepted edit stores the text as typed and totals the row; a refused one returns false. */
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /** An edit of a delivery cell was refused; \a message says why (see editRefusal()). */
    void editRefused(int row, int col, const QString& message);
    /** A clerk's command changed delivery cells (applyEdits). */
    void edited(const QList<WorksheetModel::Change>& changes);

private:
    enum Kind : quint8 { Empty, Number, Typed, Text };
    struct Cell {
        double value = 0;
        quint16 fore = 0; // palette index, 0 = none
        quint16 back = 0;
        Kind kind = Empty;
    };
    struct Texts {
        QString matNo;
        QString matName;
        QString unit;
        QString remark;
    };
    /** What a delivery cell last held when saved (or built), and whether its value was allocated. */
    struct Saved {
        bool empty = true;
        double value = 0;
        bool allocated = false;
    };

    bool inRange(int row, int col) const { return row >= 1 && row <= lastRow() && col >= 0 && col < cols(); }
    Cell& cell(int row, int col);
    const Cell* cellAt(int row, int col) const;
    QString* textOf(int row, int col);
    const QString* textOf(int row, int col) const;
    qint64 key(int row, int col) const { return qint64(row) << 32 | quint32(col); }
    quint16 paletteIndex(const QColor& color);
    QColor paletteColor(quint16 index) const;
    Origin& originOf(int row, int col);
    const Origin* originAt(int row, int col) const;
    Saved& savedOf(int row, int col);
    const Saved* savedAt(int row, int col) const;
    qsizetype storeIndex(int row, int col) const;
    void setContent(int row, int col, const Content& content);
    /** setText() without the change signal. */
    void assignText(int row, int col, const QString& text);
    /** The row's total from its delivery cells, without the change signal. */
    void totalRow(int row);
    /** True when the cell's value differs from \a empty / \a value, as edits are told apart. */
    bool differs(int row, int col, bool empty, double value) const;
    void emitDeliveryCellsChanged();
    int storeOf(int col) const;
    void touch();
    /** No material rows, nothing built. */
    void dropRows();
    void emitChanged(int row, int col);
    void emitRowsChanged(int firstRow, int lastRow, int firstCol, int lastCol);

    QStringList m_header;
    int m_storeCount = 0;
    QVector<Texts> m_texts;          // per material row
    QVector<Cell> m_cells;           // row-major, cols() per row
    QHash<qint64, QString> m_typed;  // texts of number cells typed in a form of their own
    QVector<QColor> m_palette;
    QVector<Origin> m_origins;       // per material row, storeCount() per row
    QVector<Saved> m_saved;          // likewise
    QVector<Shortage> m_shortage;    // per material row
    QHash<QString, QString> m_storeNames;
    QHash<QString, int> m_firstRowOfName;
    QString m_builtDate;
    QString m_builtOrderNo;
    bool m_baseKnown = true;
    int m_building = 0;
    bool m_resetting = false;
};
