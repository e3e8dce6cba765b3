/*
 * Keeps the single footer row of column totals for a WorksheetModel by listening to its signals. A
 * reset, inserted columns, or inserted or removed rows reset the footer and recount at once. A
 * changed cell only marks the totals stale and tells views the whole row changed, and text()
 * recounts on its next read. So a command that writes many cells costs one count. m_totals and
 * m_dirty are mutable so that const readers can refresh them.
 */
#include "worksheet/WorksheetTotals.h"

#include "app/NumberText.h"
#include "worksheet/WorksheetModel.h"

WorksheetTotals::WorksheetTotals(WorksheetModel& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet)
{
    // A reset of the sheet may change its column count, so the footer wraps the recount in a reset
    // of its own and views ask columnCount again.
    connect(&m_sheet, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        recount();
        endResetModel();
    });
    // The three signals share one signature, so one lambda can serve them all.
    for (const auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::rowsInserted,
                              &QAbstractItemModel::rowsRemoved})
        connect(&m_sheet, signal, this, [this] {
            beginResetModel();
            recount();
            endResetModel();
        });
    // Counted again when shown: a command that changes many cells one by one costs one count.
    connect(&m_sheet, &QAbstractItemModel::dataChanged, this, [this] {
        m_dirty = true;
        // The guard keeps index() off an empty footer; row 0 is the footer's only row.
        if (columnCount() > 0)
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    });
    // Counts a sheet that was already filled before the footer was made.
    recount();
}

void WorksheetTotals::recount() const
{
    m_dirty = false;
    const int cols = m_sheet.cols();
    // Resizes the totals to the sheet's columns and zeroes them, so the columns the loop skips
    // read 0.
    m_totals.fill(0, cols);
    // Sums from the total column up to, but not including, the price column. With two stores in
    // the setHeader layout, the price column is 8 and columns 3 to 7 are summed.
    for (int col = WorksheetModel::TotalCol; col < cols && col < m_sheet.priceCol(); ++col)
        m_totals[col] = m_sheet.columnTotal(col);
}

QString WorksheetTotals::text(int col) const
{
    if (col == WorksheetModel::MatNameCol)
        return QStringLiteral("合計");
    // Also refuses a column past the last count, which can happen while the sheet has grown but no
    // recount has run yet.
    if (col < WorksheetModel::TotalCol || col >= m_sheet.priceCol() || col >= m_totals.size())
        return QString();
    if (m_dirty)
        recount();
    return NumText(m_totals.at(col));
}

int WorksheetTotals::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_sheet.cols() == 0 ? 0 : 1;
}

int WorksheetTotals::columnCount(const QModelIndex& parent) const
{
    // Follows the last count, not the live sheet.
    return parent.isValid() ? 0 : static_cast<int>(m_totals.size());
}

QVariant WorksheetTotals::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= WorksheetModel::TotalCol ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}
