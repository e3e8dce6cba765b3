/*
 * Builds the delivery worksheet from the database and saves it back, each test run once per
 * database backend through the WorksheetTest fixture. A test puts order lines into MATORDER with
 * order(), builds into sheet with fmDPX0509_cmdCalc_Click, changes cells, saves with
 * fmDPX0509_cmdSave_Click and reads the stored lines back through saved() as "store|order
 * number|name|quantity|price|material number". The notifier collects messages, status texts and a
 * busy depth that must return to 0 whether a command succeeded or not. Refused builds and failed
 * saves must leave the earlier worksheet or table as it was and write the error to the log at
 * ErrPath.
 */
#include "WorksheetFixture.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "db/Literals.h"
#include "db/TextComparison.h"
#include "worksheet/WorksheetCommands.h"

namespace {
// Texts of one column for rows 1 to lastRow, leaving out header row 0.
QStringList column(const WorksheetModel& m, int col)
{
    QStringList out;
    for (int r = 1; r <= m.lastRow(); ++r)
        out << m.text(r, col);
    return out;
}
} // namespace

TEST_P(WorksheetTest, BuildsFromStoreOrdersAndSavedDeliveries)
{
    // order() takes store, order number, name and quantity, then optionally date, remark and
    // price.
    order(QStringLiteral("S01"), QStringLiteral("A001"), QStringLiteral("鮮奶"), 12.5);
    order(QStringLiteral("S01"), QStringLiteral("A001"), QStringLiteral("雞蛋"), 3);
    // A name with no material in MatList gives no row.
    order(QStringLiteral("S01"), QStringLiteral("A001"), QStringLiteral("不存在"), 9);  // no worksheet row
    order(QStringLiteral("S01"), QStringLiteral("DPX9"), QStringLiteral("吐司"), 50);   // reserved marker
    order(QStringLiteral("S02"), QStringLiteral("B7"), QStringLiteral("鮮奶"), 4);
    order(QStringLiteral("S02"), QStringLiteral("B7"), QStringLiteral("吐司"), -2);
    // S02 has a saved delivery for one material only, with its own price.
    order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("吐司"), 6, QStringLiteral("2026/12/01"), {}, 33);
    // A saved zero for 奶油: it shows as an empty cell, not as 0.
    order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("奶油"), 0);
    // Another date: the 99 is not read, so row 1 keeps 12.5.
    order(QStringLiteral("S01"), QStringLiteral("A001"), QStringLiteral("鮮奶"), 99, QStringLiteral("2026/12/02"));

    // True when the worksheet was built; the busy depth is back to 0 afterwards.
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.busyDepth, 0);
    EXPECT_EQ(column(sheet, 1), (QStringList{"鮮奶", "吐司", "雞蛋", "奶油"})) << "by type, then number";
    EXPECT_EQ(column(sheet, 4), (QStringList{"12.5", "", "3", ""}));
    EXPECT_EQ(column(sheet, 5), (QStringList{"12.5", "", "3", ""})) << "the proposal is the order";
    // S02's orders: 4 for 鮮奶 and -2 for 吐司; a negative order is kept as it is.
    EXPECT_EQ(column(sheet, 6), (QStringList{"4", "-2", "", ""}));
    // S02 has saved lines, so its whole delivery column comes from them: 吐司 6 in place of -2, and
    // 鮮奶 empty though 4 was ordered.
    EXPECT_EQ(column(sheet, 7), (QStringList{"", "6", "", ""})) << "a saved delivery replaces the proposal";
    // A delivery from a saved line takes the saved colour; a proposed one has none.
    EXPECT_EQ(sheet.cellFore(2, 7), WorksheetModel::SavedFore);
    EXPECT_FALSE(sheet.cellFore(1, 5).isValid());
    // Row 2 shows the price 33 stored with S02's saved line.
    EXPECT_EQ(column(sheet, 8), (QStringList{"45.5", "33", "60", "85.25"}));
    // Totals add the deliveries: 12.5, S02's 6, 3, and 0 for 奶油.
    EXPECT_EQ(column(sheet, 3), (QStringList{"12.5", "6", "3", "0"}));
    EXPECT_EQ(sheet.cellBack(1, 8), WorksheetModel::PriceBack);
    EXPECT_EQ(sheet.cellBack(1, 4), WorksheetModel::OrderedBack);
}

// What the window draws once before the first click is what the first screen of the build shows:
// number, name and unit of the first materials in the build's order, of the chosen types only.
TEST_P(WorksheetTest, PreparingTellsTheTextsOfTheFirstRows)
{
    // Once without a type filter and once for type B, each built first so the rows to compare
    // exist.
    for (const QString& types : {QString(), QStringLiteral("'B'")}) {
        SCOPED_TRACE(types.toStdString());
        sel.matTypes = types;
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
        QStringList shown;
        for (int r = 1; r <= sheet.lastRow(); ++r)
            shown << sheet.text(r, 0) << sheet.text(r, 1) << sheet.text(r, 2);
        // The argument is a row count, each row giving number, name and unit, so 1 row gives three
        // texts.
        EXPECT_EQ(PrepareWorksheetBuild(sel, 1), shown.mid(0, 3));
        // A count beyond the build's rows gives all of them.
        EXPECT_EQ(PrepareWorksheetBuild(sel, 100), shown);
        EXPECT_TRUE(PrepareWorksheetBuild(sel, 0).isEmpty());
    }
}

TEST_P(WorksheetTest, OneStoreGetsTheRemarkColumnAndTypesFilter)
{
    // One store and type B only.
    sel.stores = {QStringLiteral("S01")};
    sel.matTypes = QStringLiteral("'B'");
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("雞蛋"), 2, QStringLiteral("2026/12/01"),
          QStringLiteral("早上送"));
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    // With one store the columns end at 7, which holds the remark of the store's order instead of
    // a second store's pair.
    EXPECT_EQ(sheet.cols(), 8);
    EXPECT_EQ(sheet.text(0, 7), QStringLiteral("備註"));
    EXPECT_EQ(column(sheet, 1), (QStringList{"雞蛋", "奶油"}));
    EXPECT_EQ(column(sheet, 7), (QStringList{"早上送", ""}));
}

TEST_P(WorksheetTest, RefusalsLeaveThePreviousWorksheet)
{
    // A good build first, so the refusals below can be checked to leave it.
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    const int rows = sheet.lastRow();

    // An impossible date and a blank one; the same words go to the message box and the status
    // line.
    for (const auto& [typed, said] :
         {std::pair{"2026/2/30", "訂貨日期「2026/2/30」不正確"}, std::pair{" ", "請輸入訂貨日期"}}) {
        Selection noDate = sel;
        noDate.orderDate = QString::fromUtf8(typed);
        EXPECT_FALSE(fmDPX0509_cmdCalc_Click(noDate, sheet, notifier));
        EXPECT_EQ(notifier.messages.last(), QString::fromUtf8(said));
        EXPECT_EQ(notifier.statuses.last(), QString::fromUtf8(said));
    }

    // Shift mode with no shift chosen is refused.
    Selection shift = sel;
    shift.shiftMatRpt = QStringLiteral("Y");
    EXPECT_FALSE(fmDPX0509_cmdCalc_Click(shift, sheet, notifier));
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("請指定班別"));

    Selection noStore = sel;
    noStore.stores.clear();
    EXPECT_FALSE(fmDPX0509_cmdCalc_Click(noStore, sheet, notifier));
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("請選擇要配送的分店"));
    // After these refusals the earlier worksheet, its rows and its two stores, is still there.
    EXPECT_EQ(sheet.lastRow(), rows);
    EXPECT_EQ(sheet.storeCount(), 2);

    Selection smuggled = sel;
    // A type text that is not a comma list of quoted literals is refused, and the error, read back
    // as CP950, names the procedure.
    smuggled.matTypes = QStringLiteral("'A') or (1=1");
    EXPECT_FALSE(fmDPX0509_cmdCalc_Click(smuggled, sheet, notifier));
    EXPECT_EQ(sheet.lastRow(), rows) << "a type text that is not a list of literals never reaches the SQL";
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("處理程序: (fmDPX0509_SetFGLIST)")));

    Selection noMaterial = sel;
    // A well-formed list, with a doubled quote inside one literal, matching no material: unlike
    // the refusals above, this build runs and leaves only the header row.
    noMaterial.matTypes = QStringLiteral("'Z','O''K'");
    EXPECT_FALSE(fmDPX0509_cmdCalc_Click(noMaterial, sheet, notifier));
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("找不到資料.. 指定類別:'Z','O''K'"));
    EXPECT_EQ(sheet.lastRow(), 0) << "header only";
    EXPECT_EQ(notifier.busyDepth, 0);
}

TEST_P(WorksheetTest, ShiftModeReadsOnlyItsOwnRows)
{
    // Shift 2: only orders numbered 2 are read, so 鮮奶's order under shift 1 is skipped.
    sel.shiftMatRpt = QStringLiteral("Y");
    sel.shiftId = QStringLiteral("2");
    order(QStringLiteral("S01"), QStringLiteral("1"), QStringLiteral("鮮奶"), 5);
    order(QStringLiteral("S01"), QStringLiteral("2"), QStringLiteral("吐司"), 7);
    // Shift 1's saved line, not shift 2's delivery.
    order(QStringLiteral("S01"), QStringLiteral("DPX1"), QStringLiteral("雞蛋"), 8);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    EXPECT_EQ(column(sheet, 4), (QStringList{"", "7", "", ""}));
    EXPECT_EQ(column(sheet, 5), (QStringList{"", "7", "", ""}));

    sheet.setText(1, 5, QStringLiteral("3"));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    // Shift 2's lines are stored under DPX2, the hand 3 for 鮮奶 among them; the DPX1 line stays as
    // it was.
    EXPECT_EQ(saved(), (QStringList{"S01|DPX1|雞蛋|8|0|", "S01|DPX2|吐司|7|32|M002", "S01|DPX2|鮮奶|3|45.5|M001"}));
}

TEST_P(WorksheetTest, SaveInsertsThenUpdatesTheSameLines)
{
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 10);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(2, 7, QStringLiteral("-4"));  // S02 returns toast
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.statuses.last(), QStringLiteral("存檔完成"));
    // 鮮奶's proposal of 10 and S02's -4 are stored; every other cell is empty or zero with no
    // stored line, so none is inserted.
    EXPECT_EQ(saved(), (QStringList{"S01|DPX|鮮奶|10|45.5|M001", "S02|DPX|吐司|-4|32|M002"}))
        << "zero lines never stored are not stored";

    // Reads the DPX lines' RNo in order, checking that both date columns were filled.
    auto rnoOf = [] {
        QStringList r;
        auto rs = DBConn().openRecordSet(QStringLiteral("select RNo, UpdDate, FileDate from MATORDER where OrderNo = 'DPX' order by RNo"));
        for (; !rs->eof(); rs->moveNext()) {
            EXPECT_FALSE(rs->isNull(1)) << "UpdDate is set right after the insert";
            EXPECT_FALSE(rs->isNull(2));
            r << rs->text(0);
        }
        return r;
    };
    const QStringList first = rnoOf();
    // Change one to zero and save again: updated in place, never deleted, nothing inserted.
    sheet.setText(1, 5, QStringLiteral("0"));
    // With updatePrice on, the save takes MatList's price now, 50 instead of 45.5.
    sel.updatePrice = true;
    db->exec(QStringLiteral("update MatList set MatPrice = 50 where MatNo = 'M001'"));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    // Same RNo values: the zero went into the existing line.
    EXPECT_EQ(rnoOf(), first);
    EXPECT_EQ(saved(), (QStringList{"S01|DPX|鮮奶|0|50|M001", "S02|DPX|吐司|-4|32|M002"}));
}

TEST_P(WorksheetTest, AFailedSaveLeavesTheTableExactlyAsBefore)
{
    // A stored DPX line, so the save below holds both an update and an insert.
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("9"));   // an update of a stored line
    sheet.setText(4, 7, QStringLiteral("5"));   // an insert that the database refuses
    // A trigger refusing the insert of 奶油, written in each backend's own dialect.
    if (GetParam() == Backend::SQLite) {
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MATORDER WHEN NEW.MatName = '奶油' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        db->exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN "
                                "IF NEW.MatName = '奶油' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                                "LANGUAGE plpgsql"));
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MATORDER FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }
    const QStringList before = saved();
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("存檔失敗"));
    // The update of 鮮奶 to 9, part of the same save, is gone too: the whole save is rolled back.
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(notifier.busyDepth, 0);
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("處理程序: (ADD_MATORDER)")));
    // The connection is usable afterwards.
    db->exec(QStringLiteral("DROP TRIGGER refuse") + (GetParam() == Backend::SQLite ? QString() : QStringLiteral(" ON MATORDER")));
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    // The update and the insert now both go in.
    EXPECT_EQ(saved(), (QStringList{"S01|DPX|鮮奶|9|45.5|M001", "S02|DPX|奶油|5|85.25|M004"}));
}

TEST_P(WorksheetTest, SafetyStockColoursAndTheStockHint)
{
    // Safety stocks (MatList.Remark): 鮮奶 20, 吐司 10, 雞蛋 none, 奶油 5.
    db->insert(QStringLiteral("matrpt"), {{"storeid", "DPX"}, {"matname", "鮮奶"}, {"SCDate", "2021/03/01"}, {"SCQty", 500}});
    db->insert(QStringLiteral("matrpt"), {{"storeid", "DPX"}, {"matname", "鮮奶"}, {"SCDate", "2021/03/05"}, {"SCQty", 15}});
    db->insert(QStringLiteral("matrpt"), {{"storeid", "DPX"}, {"matname", "吐司"}, {"SCDate", "2021/03/05"}, {"SCQty", 12}});
    db->insert(QStringLiteral("matrpt"), {{"storeid", "S01"}, {"matname", "奶油"}, {"SCDate", "2021/03/05"}, {"SCQty", 99}});
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("吐司"), -3);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    // Colours rows by their stock against the safety stock.
    fmDPX703_cmdCheckSCQty_Click(sheet);
    EXPECT_EQ(sheet.cellBack(1, 0), WorksheetModel::ShortBack) << "15 < 20";
    EXPECT_EQ(sheet.cellBack(2, 8), WorksheetModel::ShortAfterBack) << "12 - 3 < 10";
    EXPECT_FALSE(sheet.cellBack(3, 0).isValid()) << "no safety stock, count 0";
    EXPECT_EQ(sheet.cellBack(4, 0), WorksheetModel::ShortBack) << "never counted at headquarters";

    // Lowering the need does not take a colour away.
    sheet.setText(2, 5, QStringLiteral("0"));
    sheet.calcTotalQty(2);
    fmDPX703_cmdCheckSCQty_Click(sheet);
    EXPECT_EQ(sheet.cellBack(2, 0), WorksheetModel::ShortAfterBack);

    // Row, column, then a flag that must be true for any hint; the hint gives DPX's latest count
    // with its date, the safety stock and the deliveries' total.
    EXPECT_EQ(fmDPX0509_StockHint(sheet, 1, 5, true),
              QStringLiteral("最後庫存數(2021/03/05):15  安全庫存數:20  配送總數:0"));
    // 雞蛋 has no count and no safety stock, so the date and the safety part are left out; the
    // ordered column also gives a hint.
    EXPECT_EQ(fmDPX0509_StockHint(sheet, 3, 4, true), QStringLiteral("最後庫存數:0  配送總數:0"));
    // The total column and the header row give no hint.
    EXPECT_EQ(fmDPX0509_StockHint(sheet, 1, 3, true), QString());
    EXPECT_EQ(fmDPX0509_StockHint(sheet, 0, 5, true), QString());
    EXPECT_EQ(fmDPX0509_StockHint(sheet, 1, 5, false), QString());
}

// Runs every TEST_P of WorksheetTest once per backend, those defined below this line included,
// since googletest gathers them before any runs.
INSTANTIATE_TEST_SUITE_P(Backends, WorksheetTest, ::testing::ValuesIn(testdb::allBackends()), testdb::paramName);

// Two materials of one name share one delivery line: the later worksheet row finds the line the
// earlier one just wrote and rewrites it, as the line-by-line lookups always did.
TEST_P(WorksheetTest, ADuplicatedMaterialNameKeepsOneLine)
{
    // A second material named 鮮奶, type A, price 40, so two worksheet rows share that name.
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M005"}, {"MatName", "鮮奶"}, {"MatType", "A"}, {"MatUnit", "瓶"},
                                           {"MatPrice", 40}});
    sel.stores = {QStringLiteral("S01")};
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    ASSERT_EQ(column(sheet, 1), (QStringList{"鮮奶", "吐司", "鮮奶", "雞蛋", "奶油"}));
    // Both rows' A delivery for S01: 5, then 2.
    sheet.setText(1, 5, QStringLiteral("5"));
    sheet.setText(3, 5, QStringLiteral("2"));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    const QStringList lines = saved();
    // One line: the write for row 3, 2 at price 40, replaced the write for row 1.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("S01|DPX|鮮奶|2|40|"))) << lines[0].toStdString();
}

// The server goes away in the middle of a save: the transaction dies with the connection, the
// clerk hears "存檔失敗" and the window is given back.
TEST_P(WorksheetTest, ServerLostInTheMiddleOfASave)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "a file database cannot go away mid-statement";
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("9"));
    sheet.setText(4, 7, QStringLiteral("5"));
    // A trigger that ends the server's own connection when an update of MATORDER begins.
    db->exec(QStringLiteral("CREATE FUNCTION lose() RETURNS trigger AS $$ BEGIN "
                            "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql"));
    db->exec(QStringLiteral("CREATE TRIGGER lose BEFORE UPDATE ON MATORDER FOR EACH ROW EXECUTE FUNCTION lose()"));
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("存檔失敗"));
    EXPECT_EQ(notifier.busyDepth, 0);
    // A new connection sees the table as before the save: one line, quantity 1.
    auto other = db->connect();
    auto rs = other->openRecordSet(QStringLiteral("select count(*), sum(Qty) from MATORDER where OrderNo = 'DPX'"));
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ(NumVal(rs->value(1)), 1);
}

// A database whose names are blank-padded CHAR(60) columns: the save finds its lines as the
// database's "=" finds them, so saving again never inserts a second copy, and a line another
// clerk changed is still recognised as the same line.
TEST_P(WorksheetTest, PaddedNameColumnsKeepOneLinePerMaterial)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "CHAR(60) names are a PostgreSQL installation's";
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 10);
    // Padded order names meet the worksheet's names as the server compares them, whichever table
    // pads: the order of 鮮奶 is proposed and saved beside the clerk's 吐司.
    const struct {
        QString table;
        int lines;
        double sum;
    } cases[] = {{QStringLiteral("MATORDER"), 2, 13}, {QStringLiteral("MatList"), 2, 13}};
    for (const auto& [table, lines, sum] : cases) {
        // The second case pads MatList while MATORDER stays padded from the first.
        db->exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN MatName TYPE CHAR(60)"));
        db->exec(QStringLiteral("delete from MATORDER where OrderNo = 'DPX'"));
        DBConn().open(); // a connection learns how the tables compare names once
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier)) << table.toStdString();
            // Model row 1 is worksheet row 2, 吐司; its A delivery gets 1, 2, then 3.
            sheet.setData(sheet.index(1, 5), QString::number(round + 1), Qt::EditRole);
            ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier)) << table.toStdString() << round;
            // A second save with nothing changed must update, never insert a second copy.
            ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier)) << table.toStdString() << round;
        }
        auto rs = DBConn().openRecordSet(QStringLiteral("select count(*), sum(Qty) from MATORDER where OrderNo = 'DPX'"));
        EXPECT_EQ(rs->value(0).toInt(), lines) << table.toStdString() << ": each line once";
        EXPECT_EQ(NumVal(rs->value(1)), sum) << table.toStdString();

        // Another clerk changes the stored 吐司 line behind the worksheet.
        db->exec(QStringLiteral("update MATORDER set Qty = 7 where OrderNo = 'DPX' and MatName = '吐司'"));
        sheet.setData(sheet.index(1, 5), QStringLiteral("9"), Qt::EditRole);
        QStringList shown;
        // The callback receives the conflicting lines; choosing Cancel makes the save return
        // false.
        EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier, [&](const QList<SaveConflict>& conflicts) {
            for (const SaveConflict& c : conflicts)
                shown << c.storeId + QLatin1Char(' ') + c.matName.trimmed() + QLatin1Char(' ') + NumText(c.nowQty);
            return ConflictChoice::Cancel;
        }));
        EXPECT_EQ(shown, QStringList{"S01 吐司 7"}) << table.toStdString();
    }
}

// A text is matched in memory by what the literal of the per-line statements stood for.
TEST(TextComparison, LiteralKeyIsWhatTheLiteralStoodFor)
{
    // Texts with a quote, outer blanks, a tab and newline, an empty text and a double inner blank.
    for (const QString& text : {QStringLiteral("鮮奶"), QStringLiteral("  O'Neil "), QStringLiteral("\t麵粉 \n"),
                                QStringLiteral(""), QStringLiteral("a  b")}) {
        // literalKey gives the value the quoted literal stands for, so quoting it again must give
        // exactly QuotStr's literal.
        QString value = TextComparison::Rule().literalKey(text);
        EXPECT_EQ(QuotStr(text), QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) +
                                     QLatin1Char('\''))
            << text.toStdString();
    }
}
