/*
 * Checks that fmDPX0509_cmdCalc_Click fills a worksheet exactly as legacyBuild does. legacyBuild
 * reads through DBConn with one material query and two order queries per store. The test adds
 * materials and orders to the fixture's database. For each case of stores, material types and
 * shift, it builds both worksheets from the same Selection, then compares their last rows and,
 * through cellsOf, every cell's text, foreground and background colour.
 */
#include "WorksheetFixture.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetCommands.h"

namespace {

// The build as it was: a material query, then two queries per store, every cell written as
// text through the model's cell interface.
void legacyBuild(const Selection& sel, WorksheetModel& sheet)
{
    // The header goes in first because the store loop reads each store id back from row 0 with
    // sheet.text(0, q).
    sheet.setHeader(sel.stores);
    QString sql = QStringLiteral("Select MatNo , MatName , MatUnit, matprice From MatList");
    // matTypes is pasted in as SQL list text: "'B'" gives Where MatType in ( 'B' ).
    if (!sel.matTypes.isEmpty())
        sql += QStringLiteral("  Where MatType in ( ") + sel.matTypes + QStringLiteral(" )");
    sql += QStringLiteral(" Order by MatType, MatNo ");
    for (auto rs = DBConn().openRecordSet(sql); !rs->eof(); rs->moveNext())
        sheet.addMaterial(rs->text(0), rs->text(1), rs->text(2), NumText(NumVal(rs->value(3))));
    sheet.setColumnBack(sheet.priceCol(), WorksheetModel::PriceBack);
    // Only a single-store sheet gets a remark column, and remarks are written only in that case.
    if (sel.stores.size() == 1)
        sheet.addColumn(QStringLiteral("備註"));
    const QString date = QuotDate(DBDateSave(sel.orderDate));
    for (int k = 1; k <= sheet.storeCount(); ++k) {
        // For store k, column q gets the ordered quantity and q + 1 a second quantity that a saved
        // DPX order replaces.
        const int q = WorksheetModel::qtyCol(k);
        const QString store = QuotStr(sheet.text(0, q));
        sheet.setColumnBack(q, WorksheetModel::OrderedBack);
        // The first query takes regular orders only, excluding order numbers starting with DPX. In
        // shift mode it also requires orderno equal to the shift id. Ordering by RNo lets a later
        // order for the same material overwrite an earlier one.
        QString orders = QStringLiteral("Select MatName , Qty as TQty , remark From MatOrder Where StoreID = ") + store +
                         QStringLiteral(" And OrderDate = ") + date + QStringLiteral(" And left(OrderNo,3) <> 'DPX'");
        if (sel.shiftMode())
            orders += QStringLiteral(" And orderno = ") + QuotStr(sel.shiftId);
        for (auto rs = DBConn().openRecordSet(orders + QStringLiteral(" order by RNo")); !rs->eof(); rs->moveNext()) {
            const int row = sheet.findMaterialRow(rs->text(0));
            // Orders for materials not on the sheet, for instance ones filtered out by matTypes,
            // are skipped.
            if (row < 0)
                continue;
            if (sheet.storeCount() == 1)
                sheet.setText(row, sheet.remarkCol(), rs->text(2));
            sheet.setText(row, q, NumText(NumVal(rs->value(1))));
            sheet.setText(row, q + 1, NumText(NumVal(rs->value(1))));
        }
        // The second query reads the saved order, whose order number is "DPX" plus shiftId: plain
        // "DPX" without a shift, "DPX2" for shift 2.
        auto rs = DBConn().openRecordSet(QStringLiteral("Select MatName , Qty , matprice From MatOrder Where StoreID = ") +
                                         store + QStringLiteral(" And OrderDate = ") + date +
                                         QStringLiteral(" And OrderNo = ") + QuotStr(QStringLiteral("DPX") + sel.shiftId) +
                                         QStringLiteral(" order by RNo"));
        // Without a saved order, column q + 1 keeps the ordered quantities.
        if (rs->eof())
            continue;
        // Once a saved order exists, q + 1 is first cleared on every material row, so only saved
        // quantities show there.
        for (int r = 1; r <= sheet.lastRow(); ++r)
            sheet.setText(r, q + 1, QString());
        for (; !rs->eof(); rs->moveNext()) {
            const int row = sheet.findMaterialRow(rs->text(0));
            if (row < 0)
                continue;
            // Zero values leave cells alone: a zero price keeps the list price, and a zero
            // quantity leaves the cleared cell empty and without SavedFore. The price column is
            // shared by all stores, so a later store's non-zero price overwrites an earlier one.
            if (NumVal(rs->value(2)) != 0)
                sheet.setText(row, sheet.priceCol(), NumText(NumVal(rs->value(2))));
            if (NumVal(rs->value(1)) != 0) {
                sheet.setText(row, q + 1, NumText(NumVal(rs->value(1))));
                sheet.setCellFore(row, q + 1, WorksheetModel::SavedFore);
            }
        }
    }
    // Totals are computed once, after every store column is filled.
    sheet.calcTotalQty();
}

QStringList cellsOf(const WorksheetModel& m)
{
    QStringList cells;
    // Row 0 is included, and each cell becomes one "row,col text fore back" string, so a mismatch
    // names its position and colours.
    for (int r = 0; r <= m.lastRow(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            cells << QStringLiteral("%1,%2 %3 %4 %5")
                         .arg(r)
                         .arg(c)
                         .arg(m.text(r, c), m.cellFore(r, c).name(), m.cellBack(r, c).name());
    return cells;
}

} // namespace

// The one-read build gives the worksheet the per-store queries gave: every text, colour and cell.
TEST_P(WorksheetTest, OneReadBuildsWhatThePerStoreQueriesBuilt)
{
    // M005's price has three decimals, and M006's name ends in a space, so materials are found by
    // that exact name.
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M005"}, {"MatName", "鮮奶"}, {"MatType", "B"}, {"MatUnit", "瓶"},
                                           {"MatPrice", 40.125}});
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M006"}, {"MatName", "麵粉 "}, {"MatType", "B"}, {"MatUnit", "包"}});
    // Each store gets the same five orders, covering a remark, a negative, a tiny and a very large
    // quantity, and shifts "1" and "2".
    for (const QString& store : {QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03")}) {
        order(store, QStringLiteral("A1"), QStringLiteral("鮮奶"), 12.5, QStringLiteral("2026/12/01"), store + "備");
        order(store, QStringLiteral("A1"), QStringLiteral("吐司"), -3);
        order(store, QStringLiteral("1"), QStringLiteral("雞蛋"), 0.001);
        order(store, QStringLiteral("2"), QStringLiteral("奶油"), 99999999999.999);
        order(store, QStringLiteral("A1"), QStringLiteral("麵粉 "), 7);
    }
    order(QStringLiteral("S01"), QStringLiteral("A2"), QStringLiteral("鮮奶"), 20); // a later order overwrites
    // The DPX orders have a zero quantity, non-zero prices and shift-suffixed numbers, which drive
    // the saved-order branch of legacyBuild.
    order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("吐司"), 6, QStringLiteral("2026/12/01"), {}, 33);
    order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("奶油"), 0, QStringLiteral("2026/12/01"), {}, 1.5);
    order(QStringLiteral("S03"), QStringLiteral("DPX"), QStringLiteral("吐司"), 2, QStringLiteral("2026/12/01"), {}, 34);
    order(QStringLiteral("S01"), QStringLiteral("DPX2"), QStringLiteral("雞蛋"), 8);
    order(QStringLiteral("S03"), QStringLiteral("DPX1"), QStringLiteral("奶油"), 4, QStringLiteral("2026/12/01"), {}, 9);
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 99, QStringLiteral("2026/12/02"));

    // The cases vary store order, a single store (remark column), a type filter and both shifts.
    const struct {
        QStringList stores;
        QString types;
        QString shift;
    } cases[] = {
        {{"S01", "S02", "S03"}, {}, {}},
        {{"S03", "S01"}, {}, {}},
        {{"S02"}, {}, {}},
        {{"S01", "S02"}, "'B'", {}},
        {{"S01", "S02", "S03"}, {}, "2"},
        {{"S03"}, {}, "1"},
    };
    for (const auto& c : cases) {
        Selection s = sel;
        s.stores = c.stores;
        s.matTypes = c.types;
        s.shiftId = c.shift;
        // shiftMatRpt is "Y" exactly when a shift is given.
        s.shiftMatRpt = c.shift.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
        WorksheetModel old;
        legacyBuild(s, old);
        // The fixture's sheet is reused for every case, so each call must rebuild it completely
        // rather than add to the previous case.
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(s, sheet, notifier));
        const QString what = c.stores.join(',') + " " + c.types + " " + c.shift;
        // The row counts are asserted first, so differently sized sheets stop the test before the
        // cell lists are compared.
        ASSERT_EQ(old.lastRow(), sheet.lastRow()) << what.toStdString();
        EXPECT_EQ(cellsOf(sheet), cellsOf(old)) << what.toStdString();
    }
}
