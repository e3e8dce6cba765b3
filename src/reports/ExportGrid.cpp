/*
 * Table model holding report lines as lists of cell texts under one column count. Rows longer than
 * that count are cut when added or when the count changes, and cells past a row's end read as
 * empty. Row kinds and text columns are side tables keyed by row and column index, and clearRows()
 * empties them with the rows. Each row is appended under insert notifications, so attached views
 * follow.
 */
#include "reports/ExportGrid.h"

ExportGrid::ExportGrid(QObject* parent) : QAbstractTableModel(parent) {}

int ExportGrid::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the root index has rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ExportGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ExportGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return cell(index.row(), index.column());
}

QString ExportGrid::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return QString();
    const QStringList& cells = m_rows[row];
    // Short rows read as padded: a row of 2 cells in a 4-column grid gives "" for columns 2 and 3.
    return column < cells.size() ? cells[column] : QString();
}

QStringList ExportGrid::row(int row) const
{
    QStringList out;
    for (int c = 0; c < m_columns; ++c)
        out << cell(row, c);
    return out;
}

void ExportGrid::setColumns(int columns)
{
    beginResetModel();
    // A negative count becomes 0; longer rows are cut, shorter ones are left as they are.
    m_columns = qMax(0, columns);
    for (QStringList& cells : m_rows)
        while (cells.size() > m_columns)
            cells.removeLast();
    endResetModel();
}

void ExportGrid::setSeparators(QChar columnSep, QChar rowSep)
{
    m_columnSep = columnSep;
    m_rowSep = rowSep;
}

void ExportGrid::clearRows()
{
    beginResetModel();
    m_rows.clear();
    m_kinds.clear();
    m_textColumns.clear();
    endResetModel();
}

void ExportGrid::markLastRow(RowKind kind)
{
    // With no row yet there is nothing to mark, and the kind is dropped.
    if (!m_rows.isEmpty())
        m_kinds.insert(static_cast<int>(m_rows.size()) - 1, kind);
}

void ExportGrid::addLine(const QString& line)
{
    QString text = line;
    // Only one closing separator goes: "a#b;;" becomes "a#b;", giving the cells "a" and "b;".
    if (!text.isEmpty() && text.back() == m_rowSep)
        text.chop(1);
    // An empty line still adds a row, which reads as empty in every column.
    addCells(text.isEmpty() ? QStringList() : text.split(m_columnSep));
}

void ExportGrid::addCells(QStringList cells)
{
    if (cells.size() > m_columns)
        cells.resize(m_columns);
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(cells);
    endInsertRows();
}
