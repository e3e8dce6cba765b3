/*
 * Holds the store list's rows in a QVector, each with five cells, a tag and its own selection
 * flag, and serves them to a view as a flat table. Heading rows carry the tag AREA, are drawn bold
 * on grey and can never be selected. The all-chosen switch changes only how rows are shown and
 * what SelectedStores returns; the rows' own flags stay untouched, so the hand-picked stores come
 * back when it goes off.
 */
#include "mainwin/StoreList.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace
{
const QString kArea = QStringLiteral("AREA");
} // namespace

StoreList::StoreList(QObject* parent) : QAbstractTableModel(parent) {}

void StoreList::clear()
{
    beginResetModel();
    m_rows.clear();
    // The all-chosen switch is kept through a clear; only the outline is reset.
    m_outline = false;
    endResetModel();
}

void StoreList::setOutline(bool outline)
{
    if (m_outline == outline)
        return;
    m_outline = outline;
    // Outline and all-chosen change every row's look, so one dataChanged spans the whole table; an
    // empty list has no index to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows() - 1, ColumnCount - 1));
}

void StoreList::addHeading(const QString& zone)
{
    // A heading keeps its zone in the store ID column and leaves the other four cells empty, so
    // data can read any column of it.
    append({{zone, QString(), QString(), QString(), QString()}, kArea, false});
}

void StoreList::addStore(const QString& storeId, const QString& compNo, const QString& storeName)
{
    append({{storeId, compNo, storeName, QString(), QString()}, QString(), false});
}

void StoreList::append(Row row)
{
    // Appends one row at the end: for a list of 3 rows, first and last are both 3.
    beginInsertRows(QModelIndex(), rows(), rows());
    m_rows.append(std::move(row));
    endInsertRows();
}

QString StoreList::text(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= ColumnCount)
        return QString();
    return m_rows[row].cells[col];
}

QString StoreList::tag(int row) const
{
    return row >= 0 && row < rows() ? m_rows[row].tag : QString();
}

bool StoreList::isHeading(int row) const
{
    return tag(row) == kArea;
}

void StoreList::setAllChosen(bool all)
{
    if (m_allChosen == all)
        return;
    m_allChosen = all;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rows() - 1, ColumnCount - 1));
}

void StoreList::toggle(int row)
{
    // While every store is chosen, clicks do nothing, so the hand-made selection is kept.
    if (m_allChosen)
        return;
    if (row >= 0 && row < rows())
        setSelected(row, !m_rows[row].selected);
}

void StoreList::setSelected(int row, bool selected)
{
    // Out-of-range rows and heading rows are ignored, and an unchanged state emits no dataChanged.
    if (row < 0 || row >= rows() || isHeading(row) || m_rows[row].selected == selected)
        return;
    m_rows[row].selected = selected;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool StoreList::isSelected(int row) const
{
    return row >= 0 && row < rows() && m_rows[row].selected;
}

QStringList StoreList::SelectedStores(bool selectAll) const
{
    QStringList stores;
    for (const Row& row : m_rows) {
        if (row.tag == kArea)
            continue;
        if (selectAll || row.selected)
            stores << row.cells[StoreIdCol];
    }
    return stores;
}

int StoreList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int StoreList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StoreList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows())
        return {};
    const Row& row = m_rows[index.row()];
    const bool heading = row.tag == kArea;
    // A store row looks selected when picked by hand or when every store is chosen; a heading
    // never does.
    const bool shownSelected = !heading && (row.selected || m_allChosen);
    switch (role) {
    case Qt::DisplayRole:
        // Stores under a zone heading are indented so the grouping reads at a glance.
        if (m_outline && !heading && index.column() == StoreIdCol)
            return QStringLiteral("    ") + row.cells[StoreIdCol];
        return row.cells[index.column()];
    case Qt::EditRole:
        // The edit role gives the cell without the outline indent, so code reading it gets the
        // plain store ID.
        return row.cells[index.column()];
    case Qt::ToolTipRole:
        if (heading)
            return {};
        // Store rows get the company number and the store name as their tooltip, with a note added
        // while every store is chosen.
        return row.cells[CompNoCol] + QLatin1Char(' ') + row.cells[StoreNameCol] +
               (m_allChosen ? QStringLiteral("\n已勾選「選擇所有分店」: 每家分店都配送") : QString());
    case Qt::FontRole:
        if (heading) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (heading)
            return QBrush(QColor(0xD8, 0xD8, 0xD8));
        if (shownSelected)
            return QBrush(QColor(0x00, 0x00, 0x80));
        return {};
    case Qt::ForegroundRole:
        if (shownSelected)
            return QBrush(Qt::white);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        return row.tag;
    default:
        return {};
    }
}

QVariant StoreList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        if (section == StoreIdCol)
            return QStringLiteral("分店名");
        // Only columns 0 and 2 have titles; the rest show an empty header.
        return section == StoreNameCol ? QStringLiteral("名稱") : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags StoreList::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items are enabled but neither selectable nor editable, which leaves selection to the rows'
    // own flags.
    return Qt::ItemIsEnabled;
}
