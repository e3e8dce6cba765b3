/*
 * Keeps a grid's rows in one vector with the fixed rows at its front, and converts to the Qt
 * model's numbering by subtracting fixedRows(), so model row 0 is the first data row. Each change
 * tells the views in one of three ways, and all are skipped while m_redraw is false. Changes to
 * the row count, column count or fixed rows reset the whole model. Appending or removing a single
 * row uses insert and remove notifications. A cell edit is announced either as a header change or
 * as a change to one data cell. Accessors that take grid coordinates throw Failure 381 when these
 * fall outside the grid.
 */
#include "platform/GridModel.h"

#include "platform/Failure.h"

#include <QBrush>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The grid starts with only its fixed rows and no columns, so views see no data rows.
    m_rows.resize(m_fixedRows);
}

void GridModel::checkCell(int row, int col) const
{
    // Columns are checked against m_cols, not against a row's stored cells: a row's cell vector
    // may be shorter, and the readers treat missing cells as empty.
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        throw Failure(381, QStringLiteral("Invalid Row or Column (%1, %2)").arg(row).arg(col));
}

void GridModel::structureChanging()
{
    if (m_redraw)
        beginResetModel();
}

void GridModel::structureChanged()
{
    if (m_redraw)
        endResetModel();
}

void GridModel::cellChanged(int row, int col)
{
    if (!m_redraw)
        return;
    // Fixed rows have no model index (indexOf would give an invalid one), so a change there is
    // announced as a header change for that column.
    if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(indexOf(row, col), indexOf(row, col));
}

void GridModel::setRows(int count)
{
    // The count never drops below the fixed rows: setRows(0) with one fixed row leaves one row and
    // no data rows.
    count = qMax(count, m_fixedRows);
    if (count == rows())
        return;
    structureChanging();
    m_rows.resize(count);
    // A current row that was cut off is reset to -1.
    if (m_row >= count)
        m_row = -1;
    structureChanged();
}

void GridModel::setCols(int count)
{
    count = qMax(count, 0);
    if (count == m_cols)
        return;
    structureChanging();
    m_cols = count;
    // Only rows holding more cells than the new count are trimmed; shorter rows stay short and
    // read as empty past their end.
    for (Row& r : m_rows)
        if (r.cells.size() > count)
            r.cells.resize(count);
    structureChanged();
}

void GridModel::setFixedRows(int count)
{
    count = qMax(count, 0);
    structureChanging();
    m_fixedRows = count;
    // Raising the count pads the grid with empty rows so the fixed rows exist. Lowering it keeps
    // every row, and the former fixed rows become data rows. The reset is announced even when the
    // count is unchanged.
    if (rows() < count)
        m_rows.resize(count);
    structureChanged();
}

QString GridModel::textMatrix(int row, int col) const
{
    checkCell(row, col);
    const Row& r = m_rows.at(row);
    return col < r.cells.size() ? r.cells.at(col) : QString();
}

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    Row& r = m_rows[row];
    // Cells are stored on demand: writing column 3 of a row holding one cell grows it to four
    // cells, and the new ones in between are empty.
    if (r.cells.size() <= col)
        r.cells.resize(col + 1);
    r.cells[col] = text;
    cellChanged(row, col);
}

void GridModel::addItem(const QString& text)
{
    Row r;
    const QStringList parts = text.split(QLatin1Char('\t'));
    // With 3 columns, "a\tb" stores two cells and "a\tb\tc\td" stores three.
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        r.cells.append(parts.at(c));
    const int at = rows();
    if (m_redraw)
        beginInsertRows(QModelIndex(), at - m_fixedRows, at - m_fixedRows);
    m_rows.append(std::move(r));
    if (m_redraw)
        endInsertRows();
}

void GridModel::removeItem(int row)
{
    // Only data rows can be removed here; fixed rows are refused.
    if (row < m_fixedRows || row >= rows())
        throw Failure(381, QStringLiteral("Invalid Row value (%1)").arg(row));
    if (m_redraw)
        beginRemoveRows(QModelIndex(), row - m_fixedRows, row - m_fixedRows);
    m_rows.removeAt(row);
    // A current row past the new end is cleared. A current row after the removed one keeps its
    // index, which now names the row that followed it.
    if (m_row >= rows())
        m_row = -1;
    if (m_redraw)
        endRemoveRows();
}

QVariant GridModel::rowData(int row) const
{
    if (row < 0 || row >= rows())
        throw Failure(381, QStringLiteral("Invalid Row value (%1)").arg(row));
    return m_rows.at(row).data;
}

void GridModel::setRowData(int row, const QVariant& data)
{
    if (row < 0 || row >= rows())
        throw Failure(381, QStringLiteral("Invalid Row value (%1)").arg(row));
    m_rows[row].data = data;
}

QColor GridModel::cellForeColor(int row, int col) const
{
    checkCell(row, col);
    // An unset colour reads as an invalid QColor, which data() turns into no brush.
    return m_rows.at(row).fore.value(col);
}

void GridModel::setCellForeColor(int row, int col, const QColor& color)
{
    checkCell(row, col);
    m_rows[row].fore.insert(col, color);
    cellChanged(row, col);
}

QColor GridModel::cellBackColor(int row, int col) const
{
    checkCell(row, col);
    return m_rows.at(row).back.value(col);
}

void GridModel::setCellBackColor(int row, int col, const QColor& color)
{
    checkCell(row, col);
    m_rows[row].back.insert(col, color);
    cellChanged(row, col);
}

Qt::Alignment GridModel::colAlignment(int col) const
{
    // A column without an alignment of its own is left aligned and vertically centred.
    return m_colAlign.value(col, Qt::AlignLeft | Qt::AlignVCenter);
}

void GridModel::setColAlignment(int col, Qt::Alignment alignment)
{
    m_colAlign.insert(col, alignment);
    // Only the data rows of an existing column are refreshed, and only for the alignment role.
    if (m_redraw && rows() > m_fixedRows && col < m_cols)
        emit dataChanged(indexOf(m_fixedRows, col), indexOf(rows() - 1, col), {Qt::TextAlignmentRole});
}

Qt::Alignment GridModel::cellAlignment(int row, int col) const
{
    checkCell(row, col);
    const auto& own = m_rows.at(row).align;
    const auto it = own.constFind(col);
    // A cell's own entry wins over its column's alignment, even when it equals the column default.
    return it != own.constEnd() ? *it : colAlignment(col);
}

void GridModel::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    checkCell(row, col);
    m_rows[row].align.insert(col, alignment);
    cellChanged(row, col);
}

void GridModel::setColHidden(int col, bool hidden)
{
    // Setting a column to the state it already has emits nothing. The model only stores the state
    // and emits colHiddenChanged; views act on that signal.
    if (colHidden(col) == hidden)
        return;
    m_hidden.insert(col, hidden);
    emit colHiddenChanged(col, hidden);
}

int GridModel::findRow(const QString& text, int col, int startRow) const
{
    // A negative start begins at the first data row, while an explicit start may include fixed
    // rows. Cells that were never written do not match, not even an empty search text.
    for (int r = startRow < 0 ? m_fixedRows : startRow; r < rows(); ++r) {
        const Row& row = m_rows.at(r);
        if (col >= 0 && col < row.cells.size() && row.cells.at(col) == text)
            return r;
    }
    return -1;
}

void GridModel::setRow(int row)
{
    // -1 clears the current row; any grid row, fixed rows included, is accepted.
    if (row < -1 || row >= rows())
        throw Failure(381, QStringLiteral("Invalid Row value (%1)").arg(row));
    if (row == m_row)
        return;
    m_row = row;
    emit currentRowChanged(row);
}

void GridModel::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    // Everything that happens while redraw is off reaches the views as one reset.
    if (!on)
        beginResetModel();
    // While m_redraw is false, the other methods skip their own begin and end calls, which would
    // otherwise nest inside the reset opened here.
    m_redraw = on;
    if (on)
        endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // Views count data rows only: 5 grid rows with 1 fixed row give 4 model rows.
    return parent.isValid() ? 0 : qMax(0, rows() - m_fixedRows);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = gridRow(index);
    const int col = index.column();
    if (row >= rows() || col >= m_cols)
        return QVariant();
    const Row& r = m_rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return col < r.cells.size() ? r.cells.at(col) : QString();
    case Qt::ForegroundRole: {
        const QColor c = r.fore.value(col);
        // A brush is returned only for a colour that was set; otherwise the view's palette
        // applies.
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor c = r.back.value(col);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(row, col));
    // The row's tag is given under UserRole in every column.
    case Qt::UserRole:
        return r.data;
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The grid supplies only the horizontal header, and only while at least one fixed row exists;
    // otherwise the base class's numbering is shown.
    if (orientation != Qt::Horizontal || m_fixedRows == 0 || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only fixed row 0 feeds the header text.
    if (role == Qt::DisplayRole)
        return textMatrix(0, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(cellAlignment(0, section));
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Edits are refused unless editing is on. Only EditRole is stored, as text, and setTextMatrix
    // then announces the change.
    if (!index.isValid() || role != Qt::EditRole || !m_editable)
        return false;
    setTextMatrix(gridRow(index), index.column(), value.toString());
    return true;
}
