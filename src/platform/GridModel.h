#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QVariant>
#include <QVector>

/**
 * The content of a list grid in the grid control's own numbering: rows 0 .. rows()-1 including
 * the fixed (header) rows at the top, columns 0 .. cols()-1. Cells hold text; rows carry a data
 * value (tag); cells may carry fore and back colours and an alignment; columns may be hidden.
 * Qt views see the data rows only, with fixed row 0 as the horizontal header (model row i is
 * grid row i + fixedRows()). While redraw is off, views are told nothing until it is on again.
 */
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return static_cast<int>(m_rows.size()); }
    /** Adds empty rows at the end or removes rows from the end (never below the fixed rows). */
    void setRows(int count);
    int cols() const { return m_cols; }
    void setCols(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count) { m_fixedCols = count; }

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    /** Appends a row whose cells are the TAB-separated parts of \a text (extra parts are dropped). */
    void addItem(const QString& text);
    void removeItem(int row);

    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);

    /** Colours: an invalid QColor means the grid's default. */
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);

    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    /** The cell's own alignment, or its column's when it has none. */
    Qt::Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    bool colHidden(int col) const { return m_hidden.value(col, false); }
    void setColHidden(int col, bool hidden);

    /** The first row from \a startRow whose cell in \a col equals \a text; -1 when none. */
    int findRow(const QString& text, int col, int startRow = -1) const;

    /** The current row (grid numbering), -1 when none. */
    int row() const { return m_row; }
    void setRow(int row);

    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void setEditable(bool editable) { m_editable = editable; }
    /** The grid row of a model index, and back. */
    int gridRow(const QModelIndex& index) const { return index.row() + m_fixedRows; }
    QModelIndex indexOf(int row, int col) const { return index(row - m_fixedRows, col); }

signals:
    void currentRowChanged(int row);
    void colHiddenChanged(int col, bool hidden);

private:
    struct Row {
        QVector<QString> cells;
        QVariant data;
        QHash<int, QColor> fore;
        QHash<int, QColor> back;
        QHash<int, Qt::Alignment> align;
    };

    void checkCell(int row, int col) const;
    void cellChanged(int row, int col);
    void structureChanging();
    void structureChanged();

    QVector<Row> m_rows;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    QHash<int, Qt::Alignment> m_colAlign;
    QHash<int, bool> m_hidden;
    int m_row = -1;
    bool m_redraw = true;
    bool m_editable = false;
};
