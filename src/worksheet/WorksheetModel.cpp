#include "worksheet/WorksheetModel.h"

#include "app/NumberText.h"

const QColor WorksheetModel::PriceBack = QColor(255, 255, 0);
const QColor WorksheetModel::SavedFore = QColor(0, 0, 255);
const QColor WorksheetModel::OrderedBack = QColor(224, 224, 224);
const QColor WorksheetModel::ShortBack = QColor(255, 0, 0);
const QColor WorksheetModel::ShortAfterBack = QColor(255, 0, 255);

WorksheetModel::WorksheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void WorksheetModel::setHeader(const QStringList& stores)
{
    beginResetModel();
    m_header = QStringList{QStringLiteral("編號"), QStringLiteral("名稱"), QStringLiteral("單位"), QStringLiteral("合計")};
    for (const QString& store : stores)
        m_header << store << QStringLiteral("配送");
    m_header << QStringLiteral("單價");
    m_storeCount = static_cast<int>(stores.size());
    m_rows.clear();
    m_firstRowOfName.clear();
    endResetModel();
}

void WorksheetModel::addColumn(const QString& text)
{
    const int col = cols();
    beginInsertColumns(QModelIndex(), col, col);
    m_header << text;
    for (auto& row : m_rows)
        row.resize(cols());
    endInsertColumns();
}

int WorksheetModel::addMaterial(const QString& matNo, const QString& matName, const QString& unit,
                                const QString& price)
{
    const int row = lastRow() + 1;
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    QVector<Cell> cells(cols());
    cells[MatNoCol].text = matNo;
    cells[MatNameCol].text = matName;
    cells[UnitCol].text = unit;
    cells[cols() - 1].text = price;
    m_rows.append(cells);
    if (!m_firstRowOfName.contains(matName))
        m_firstRowOfName.insert(matName, row);
    endInsertRows();
    return row;
}

void WorksheetModel::clear()
{
    beginResetModel();
    m_header.clear();
    m_rows.clear();
    m_firstRowOfName.clear();
    m_storeCount = 0;
    endResetModel();
}

const WorksheetModel::Cell* WorksheetModel::cellAt(int row, int col) const
{
    if (row < 1 || row > lastRow() || col < 0 || col >= cols())
        return nullptr;
    return &m_rows[row - 1][col];
}

WorksheetModel::Cell& WorksheetModel::cell(int row, int col)
{
    if (row < 1 || row > lastRow() || col < 0 || col >= cols())
        throw std::out_of_range("worksheet cell");
    return m_rows[row - 1][col];
}

void WorksheetModel::emitChanged(int row, int col)
{
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

QString WorksheetModel::text(int row, int col) const
{
    if (row == 0)
        return col >= 0 && col < cols() ? m_header[col] : QString();
    const Cell* c = cellAt(row, col);
    return c ? c->text : QString();
}

void WorksheetModel::setText(int row, int col, const QString& text)
{
    if (row == 0) {
        m_header[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    cell(row, col).text = text;
    emitChanged(row, col);
}

int WorksheetModel::findMaterialRow(const QString& name) const
{
    return m_firstRowOfName.value(name, -1);
}

QColor WorksheetModel::cellFore(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? c->fore : QColor();
}

void WorksheetModel::setCellFore(int row, int col, const QColor& color)
{
    cell(row, col).fore = color;
    emitChanged(row, col);
}

QColor WorksheetModel::cellBack(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? c->back : QColor();
}

void WorksheetModel::setCellBack(int row, int col, const QColor& color)
{
    cell(row, col).back = color;
    emitChanged(row, col);
}

void WorksheetModel::setRowBack(int row, const QColor& color)
{
    for (Cell& c : m_rows[row - 1])
        c.back = color;
    emit dataChanged(index(row - 1, 0), index(row - 1, cols() - 1));
}

void WorksheetModel::setColumnBack(int col, const QColor& color)
{
    for (auto& row : m_rows)
        row[col].back = color;
    if (lastRow() > 0)
        emit dataChanged(index(0, col), index(lastRow() - 1, col));
}

bool WorksheetModel::calcTotalQty(int row)
{
    if (lastRow() < 1)
        return false;
    const int first = row >= 1 ? row : 1;
    const int last = row >= 1 ? row : lastRow();
    for (int r = first; r <= last; ++r) {
        double total = 0;
        for (int k = 1; k <= m_storeCount; ++k)
            total += NumVal(text(r, sendCol(k)));
        setText(r, TotalCol, NumText(total));
    }
    return true;
}

bool WorksheetModel::isEditable(int col, int columnCount)
{
    if (col >= 4 && col % 2 == 0 && col != columnCount - 1)
        return false;
    if (col < 4)
        return false;
    return col != columnCount - 1;
}

bool WorksheetModel::acceptsEdit(int col, const QString& text)
{
    if (col < 4)
        return true;
    return IsNumber(text.trimmed().toUpper());
}

int WorksheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lastRow();
}

int WorksheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const
{
    const Cell* c = cellAt(index.row() + 1, index.column());
    if (!c)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return c->text;
    case Qt::ForegroundRole: return c->fore.isValid() ? QVariant(c->fore) : QVariant();
    case Qt::BackgroundRole: return c->back.isValid() ? QVariant(c->back) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() <= UnitCol)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (index.column() == remarkCol())
            return QVariant();
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= cols())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_header[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags WorksheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column(), cols()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorksheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column(), cols()))
        return false;
    const QString typed = value.toString();
    const int row = index.row() + 1;
    if (!acceptsEdit(index.column(), typed)) {
        emit editRefused(row, index.column());
        return false;
    }
    setText(row, index.column(), typed);
    calcTotalQty(row);
    return true;
}
