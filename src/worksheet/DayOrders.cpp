/*
 * Reads one day's orders and delivery lines for all the worksheet's stores at once, then fills
 * each store's quantity and send columns from them. The constructor indexes worksheet rows by name
 * key and keeps pointers to each snapshot name's row list, so fill needs only an index lookup per
 * line.
 */
#include "worksheet/DayOrders.h"

#include "app/Selection.h"
#include "worksheet/StoreColumns.h"
#include "worksheet/WorksheetModel.h"

DayOrders::DayOrders(DbConnection& connection, const Selection& selection, const WorksheetModel& sheet,
                     const QString& date, const TextComparison& texts)
    : m_snapshot(OrderSnapshot::read(
          connection, StoreColumns(sheet.storeIds(), texts.rule(TextComparison::Column::OrderStoreId)),
          sheet.storeCount(), date, selection.shiftId, selection.shiftMode(), selection.deliveryOrderNo())),
      m_orderNames(texts.rule(TextComparison::Column::OrderMaterialName))
{
    // Rows start at 1. Rows sharing a key gather in one list in sheet order, so first() is the
    // topmost row.
    m_rowsByName.reserve(sheet.lastRow());
    m_rowsByLiteral.reserve(sheet.lastRow());
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const QString name = sheet.text(r, WorksheetModel::MatNameCol);
        m_rowsByName[m_orderNames.key(name)].append(r);
        m_rowsByLiteral[m_orderNames.literalKey(name)].append(r);
    }
    // Each name's key once, not once per store that ordered it.
    const QStringList& names = m_snapshot.names();
    m_orderRows.reserve(names.size());
    m_deliveryRows.reserve(names.size());
    // The pointers point into the two hashes, which do not change after this. A copy would point
    // into the original's hashes, so copying must stay deleted.
    for (const QString& name : names) {
        const QString key = m_orderNames.key(name);
        const auto byName = m_rowsByName.constFind(key);
        const auto byLiteral = m_rowsByLiteral.constFind(key);
        m_orderRows.append(byName == m_rowsByName.constEnd() ? nullptr : &byName.value());
        m_deliveryRows.append(byLiteral == m_rowsByLiteral.constEnd() ? nullptr : &byLiteral.value());
    }
}

// A line fills the first row of its material; every row of the material learns the stored
// delivery line, as the save will match it.
void DayOrders::fill(WorksheetModel& sheet, int qtyCol) const
{
    // Store columns come in pairs starting at column 2: quantity column 2 is store 0, 4 is store
    // 1, and 6 is store 2.
    const OrderSnapshot::Store& lines = m_snapshot.store((qtyCol - 2) / 2);
    const int sendCol = qtyCol + 1;
    sheet.setColumnBack(qtyCol, WorksheetModel::OrderedBack);
    const bool oneStore = sheet.storeCount() == 1;
    for (const OrderSnapshot::Line& line : lines.orders) {
        // line.name indexes the snapshot's names, just like the lists built in the constructor; a
        // name with no row is skipped.
        const QVector<int>* rows = m_orderRows[line.name];
        if (!rows)
            continue;
        const int row = rows->first();
        if (oneStore && sheet.remarkCol() >= 0)
            sheet.setText(row, sheet.remarkCol(), m_snapshot.remarks().value(line.remark));
        sheet.setNumber(row, qtyCol, line.qty);
        sheet.setNumber(row, sendCol, line.qty);
    }
    if (lines.deliveries.isEmpty())
        return;
    // Saved lines replace the proposal, so a material that was ordered but has no saved line ends
    // up blank.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        sheet.setText(r, sendCol, QString());
    for (const OrderSnapshot::Line& line : lines.deliveries) {
        const QVector<int>* rows = m_deliveryRows[line.name];
        if (!rows)
            continue;
        // Every row of the material records the stored quantity unless it already has one; only
        // the first row shows it.
        for (int row : *rows)
            if (!sheet.origin(row, sendCol).stored)
                sheet.setStored(row, sendCol, line.qty);
        const int row = rows->first();
        if (line.price != 0)
            sheet.setNumber(row, sheet.priceCol(), line.price);
        // A saved quantity of 0 stays blank but is still recorded as stored.
        if (line.qty != 0) {
            sheet.setNumber(row, sendCol, line.qty);
            sheet.setCellFore(row, sendCol, WorksheetModel::SavedFore);
        }
    }
}
