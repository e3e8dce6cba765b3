#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVector>

/**
 * The delivery worksheet: one row per material, per chosen store a column pair (ordered,
 * delivered), then the unit price and, for a single store, the remark. Rows and columns are
 * addressed as the worksheet's own numbering: row 0 is the header, rows 1..m the materials.
 * The Qt model shows the header row as its horizontal header, so model row i is worksheet row i+1.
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

    explicit WorksheetModel(QObject* parent = nullptr);

    /** Columns from "編號|名稱|單位|合計", a store pair per store, "|單價"; no material rows. */
    void setHeader(const QStringList& stores);
    /** Appends one more column headed \a text (the single store's remark). */
    void addColumn(const QString& text);
    /** Appends a material row; returns its worksheet row. */
    int addMaterial(const QString& matNo, const QString& matName, const QString& unit, const QString& price);
    /** Back to no columns and no rows. */
    void clear();

    int cols() const { return static_cast<int>(m_header.size()); }
    /** The last worksheet row (0 when there are no materials). */
    int lastRow() const { return static_cast<int>(m_rows.size()); }
    int storeCount() const { return m_storeCount; }
    static int qtyCol(int store) { return 2 + 2 * store; }
    static int sendCol(int store) { return 3 + 2 * store; }
    int priceCol() const { return 2 * m_storeCount + 4; }
    /** The remark column, -1 when there is none. */
    int remarkCol() const { return cols() > priceCol() + 1 ? priceCol() + 1 : -1; }

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    /** Worksheet row of the first material whose name is exactly \a name; -1 when none. */
    int findMaterialRow(const QString& name) const;

    QColor cellFore(int row, int col) const;
    void setCellFore(int row, int col, const QColor& color);
    QColor cellBack(int row, int col) const;
    void setCellBack(int row, int col, const QColor& color);
    /** Backs every cell of \a row. */
    void setRowBack(int row, const QColor& color);
    /** Backs \a col from row 1 to the last row. */
    void setColumnBack(int col, const QColor& color);

    /** Row total over the delivery columns into column 3; all rows when \a row < 1. False without materials. */
    bool calcTotalQty(int row = -1);

    /** Only the delivery columns take input. */
    static bool isEditable(int col, int columnCount);
    /** The numeric check of an edit of \a col: true when the text may stand. */
    static bool acceptsEdit(int col, const QString& text);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /** An accepted edit stores the text as typed and totals the row; a refused one returns false. */
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /** An edit of a delivery cell was refused as not a number. */
    void editRefused(int row, int col);

private:
    struct Cell {
        QString text;
        QColor fore;
        QColor back;
    };
    Cell& cell(int row, int col);
    const Cell* cellAt(int row, int col) const;
    void emitChanged(int row, int col);

    QStringList m_header;
    QVector<QVector<Cell>> m_rows;
    QHash<QString, int> m_firstRowOfName;
    int m_storeCount = 0;
};
