#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

/**
 * What the worksheet holds: the header, each material row's number, name, unit and remark, the
 * numbers and typed texts of the other columns, the cells' colours and the safety stock check's
 * verdict on each row. Addressed as the worksheet numbers itself: row 0 is the header, rows 1..m
 * the materials. Nothing here tells anyone of a change; the model around it does.
 */
class WorksheetCells
{
public:
    static constexpr int MatNoCol = 0;
    static constexpr int MatNameCol = 1;
    static constexpr int UnitCol = 2;
    static constexpr int TotalCol = 3;

    /** How a cell of a number column holds its content: a number, one typed in a form of its own, text. */
    enum Kind : quint8 { Empty, Number, Typed, Text };

    /** What a cell holds, exactly: undo puts cells back with it. */
    struct Content {
        Kind kind = Empty;
        double value = 0;
        QString typed;
        bool operator==(const Content&) const = default;
    };

    /** A cell by its worksheet row and column. */
    struct CellRef {
        int row = 0;
        int col = 0;
        bool operator==(const CellRef&) const = default;
    };

    /** The safety stock check's verdict on a row. */
    enum class Shortage : quint8 { None, Short, ShortAfterDelivery };

    WorksheetCells();

    /** Columns from "編號|名稱|單位|合計", a store pair per store, "|單價"; no material rows. */
    void setHeader(const QStringList& stores);
    /** Appends one more column headed \a text. */
    void addColumn(const QString& text);
    /** Appends a material row with its unit price; returns its worksheet row. */
    int addMaterial(const QString& matNo, const QString& matName, const QString& unit, double price);
    /** Back to no columns and no rows. */
    void clear();

    int cols() const { return static_cast<int>(m_header.size()); }
    int lastRow() const { return static_cast<int>(m_texts.size()); }
    int storeCount() const { return m_storeCount; }
    static int qtyCol(int store) { return 2 + 2 * store; }
    static int sendCol(int store) { return 3 + 2 * store; }
    int priceCol() const { return 2 * m_storeCount + 4; }
    int remarkCol() const { return cols() > priceCol() + 1 ? priceCol() + 1 : -1; }
    bool isNumberCol(int col) const { return col >= TotalCol && col <= priceCol(); }
    QString storeId(int store) const { return m_header.value(qtyCol(store)); }
    /** The store (1..n) whose delivery column \a col is; 0 for every other column. */
    int storeOf(int col) const
    {
        if (col < sendCol(1) || col > sendCol(m_storeCount) || col % 2 == 0)
            return 0;
        return (col - 3) / 2;
    }
    /** True for a cell of a material row. */
    bool contains(int row, int col) const { return row >= 1 && row <= lastRow() && col >= 0 && col < cols(); }

    QString text(int row, int col) const;
    /**
     * Puts \a text into the cell (row 0: the header). In a number column a number is kept as its
     * value (and the text, when typed in another form), an empty text empties the cell, anything
     * else stands as text worth 0.
     */
    void setText(int row, int col, const QString& text);
    /** What a cell of a number column makes of \a text, as setText() would keep it. */
    static Content contentOf(const QString& text);
    // Asked of every cell by builds, totals, saves and allocation: kept where the callers can
    // inline them.
    double number(int row, int col) const
    {
        const Cell* c = cellAt(row, col);
        if (!c)
            return 0;
        if (const QString* t = textOf(row, col))
            return textNumber(*t);
        return c->value;
    }
    bool isEmpty(int row, int col) const
    {
        if (const QString* t = textOf(row, col))
            return t->isEmpty();
        const Cell* c = cellAt(row, col);
        return !c || c->kind == Empty;
    }
    void setNumber(int row, int col, double value);
    Content content(int row, int col) const;
    void setContent(int row, int col, const Content& content);
    /** Worksheet row of the first material whose name is exactly \a name; -1 when none. */
    int findMaterialRow(const QString& name) const;
    /** The row's total over its delivery cells, into the total column. */
    void totalRow(int row);
    /** A cell named for the clerk: material, store and column heading ("鮮奶 S01 配送"). */
    QString cellName(int row, int col) const;

    QColor fore(int row, int col) const;
    void setFore(int row, int col, const QColor& color);
    QColor back(int row, int col) const;
    void setRowBack(int row, const QColor& color);
    /** Backs \a col from row 1 to the last row. */
    void setColumnBack(int col, const QColor& color);

    void setShortage(int row, Shortage shortage);
    Shortage shortage(int row) const;
    int shortageCount(Shortage shortage) const;

private:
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

    Cell& cell(int row, int col);
    const Cell* cellAt(int row, int col) const
    {
        return contains(row, col) ? &m_cells[qsizetype(row - 1) * cols() + col] : nullptr;
    }
    QString* textOf(int row, int col);
    const QString* textOf(int row, int col) const
    {
        // Only the material's own columns and the remark hold texts; the rest are numbers.
        if (col > UnitCol && col != remarkCol())
            return nullptr;
        if (!contains(row, col))
            return nullptr;
        const Texts& t = m_texts[row - 1];
        switch (col) {
        case MatNoCol:
            return &t.matNo;
        case MatNameCol:
            return &t.matName;
        case UnitCol:
            return &t.unit;
        default:
            return &t.remark;
        }
    }
    static double textNumber(const QString& text);
    qint64 key(int row, int col) const { return qint64(row) << 32 | quint32(col); }
    quint16 paletteIndex(const QColor& color);
    QColor paletteColor(quint16 index) const;
    void dropRows();

    QStringList m_header;
    int m_storeCount = 0;
    QVector<Texts> m_texts;         // per material row
    QVector<Cell> m_cells;          // row-major, cols() per row
    QHash<qint64, QString> m_typed; // texts of number cells typed in a form of their own
    QVector<QColor> m_palette;
    QVector<Shortage> m_shortage; // per material row
    QHash<QString, int> m_firstRowOfName;
};
