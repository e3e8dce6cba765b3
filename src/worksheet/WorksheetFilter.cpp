#include "worksheet/WorksheetFilter.h"

#include "worksheet/WorksheetModel.h"

WorksheetFilter::WorksheetFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void WorksheetFilter::setSheet(WorksheetModel* sheet)
{
    m_sheet = sheet;
    setSourceModel(sheet);
}

void WorksheetFilter::setRows(Rows rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    invalidateFilter();
}

bool WorksheetFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_sheet)
        return true;
    const int row = sourceRow + 1;
    switch (m_rows) {
    case Rows::All:
        return true;
    case Rows::Ordered:
        return m_sheet->hasOrders(row);
    case Rows::Short:
        return m_sheet->rowShortage(row) != WorksheetModel::Shortage::None;
    case Rows::Edited:
        return m_sheet->rowHasUnsavedEdits(row);
    }
    return true;
}

int WorksheetFilter::sheetRow(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    const QModelIndex source = index.model() == this ? mapToSource(index) : index;
    return source.isValid() ? source.row() + 1 : 0;
}

QList<int> WorksheetFilter::sheetRowsFrom(int fromViewRow) const
{
    QList<int> rows;
    for (int r = std::max(0, fromViewRow); r < rowCount(); ++r)
        rows << mapToSource(index(r, 0)).row() + 1;
    return rows;
}

int WorksheetFilter::viewRow(int row) const
{
    if (!m_sheet || row < 1 || row > m_sheet->lastRow())
        return -1;
    return mapFromSource(m_sheet->index(row - 1, 0)).row();
}

int WorksheetFilter::findMaterial(const QString& text, int afterViewRow) const
{
    const int count = rowCount();
    if (!m_sheet || text.isEmpty() || count == 0)
        return -1;
    for (int step = 1; step <= count; ++step) {
        const int viewRowAt = ((afterViewRow + step) % count + count) % count;
        if (m_sheet->matchesMaterial(mapToSource(index(viewRowAt, 0)).row() + 1, text))
            return viewRowAt;
    }
    return -1;
}
