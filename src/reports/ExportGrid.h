#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

/**
 * The report preview's export grid (fgList): one row per report line, one column per cell.
 * Reports fill it through the preview's AddFGLine; the CSV and spreadsheet exports read it.
 */
class ExportGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ExportGrid(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /** Cell text; "" outside the grid. */
    QString cell(int row, int column) const;
    /** Row \a row with all its columns. */
    QStringList row(int row) const;

    void setColumns(int columns);
    void setSeparators(QChar columnSep, QChar rowSep);
    QChar columnSeparator() const { return m_columnSep; }
    QChar rowSeparator() const { return m_rowSep; }
    void clearRows();
    /** Adds \a line as the last row: one closing row separator dropped, cells past the grid dropped. */
    void addLine(const QString& line);
    /** Adds \a cells as the last row, each whole whatever it holds; cells past the grid dropped. */
    void addCells(QStringList cells);

    /**
     * What a row is to the .xlsx copy, which keeps numbers as numbers and sets titles in bold.
     * Rows start as Line (texts); reports mark their title lines, the table's column titles and
     * the rows of figures, whose cells hold numbers except in the text columns.
     */
    enum class RowKind { Line, Title, ColumnTitles, Figures };
    /** Marks the row added last. */
    void markLastRow(RowKind kind);
    RowKind rowKind(int row) const { return m_kinds.value(row, RowKind::Line); }
    /** The columns of Figures rows that hold texts (codes, names, units) whatever they look like. */
    void setTextColumns(const QSet<int>& columns) { m_textColumns = columns; }
    bool isTextColumn(int column) const { return m_textColumns.contains(column); }

private:
    QHash<int, RowKind> m_kinds;
    QSet<int> m_textColumns;
    QList<QStringList> m_rows;
    int m_columns = 0;
    QChar m_columnSep = QLatin1Char('#');
    QChar m_rowSep = QLatin1Char(';');
};
