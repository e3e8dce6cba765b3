/*
 * Prints A4 delivery notes with fmDPX703_cmdPrintD_Click from orders placed in a SQLite
 * NotesFixture, then checks the print document it leaves. The notes come one per selected store,
 * with item rows and a total. Other tests cover the zero-quantity and amount-hiding options, shift
 * mode with type exclusion, and continuation under a repeated title row. Three materials of types
 * 01 to 03 are set up before each test.
 */
#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"

namespace
{

class A4NoteTest : public ::testing::Test
{
protected:
    NotesFixture f{Backend::SQLite};

    void SetUp() override
    {
        // The sixth argument is the remark that prints in the last column of the item row.
        f.material(QStringLiteral("M001"), QStringLiteral("鮮奶"), QStringLiteral("01"), QStringLiteral("瓶"),
                   45.5, QStringLiteral("冷藏"));
        f.material(QStringLiteral("M002"), QStringLiteral("吐司"), QStringLiteral("02"), QStringLiteral("條"),
                   32);
        f.material(QStringLiteral("M003"), QStringLiteral("雞蛋"), QStringLiteral("03"), QStringLiteral("盒"),
                   60);
    }
};

TEST_F(A4NoteTest, OneNotePerStoreWithTotalsAndAStoreWithoutRows)
{
    f.order(QStringLiteral("S01"), QStringLiteral("吐司"), 3);
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), 2);
    f.order(QStringLiteral("S01"), QStringLiteral("雞蛋"), 0);   // left out: chkPrintQty0 clear
    f.order(QStringLiteral("S01"), QStringLiteral("無此料"), 4); // not in MatList: prints, price 0
    f.order(QStringLiteral("S01"), QStringLiteral("吐司"), 9, QStringLiteral("DPX1")); // another order number
    // Placed on 2024/05/18, so S02 has nothing on the printed date and its note comes out empty.
    f.order(QStringLiteral("S02"), QStringLiteral("吐司"), 5, QStringLiteral("DPX"), QVariant(),
            QStringLiteral("2024/05/18"));

    fmDPX703_cmdPrintD_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);

    ASSERT_EQ(f.shows(), 1);
    const PrintDocumentModel& doc = f.document();
    // One page per selected store; the total 187 is 0 for the unknown item plus 45.5 × 2 and 32 ×
    // 3.
    ASSERT_EQ(doc.pageCount(), 2);
    // Left joins order by the master's number, which is null for the unknown material.
    EXPECT_EQ(rowTexts(doc.page(0)),
              (QStringList{"配送日期:|2024/05/17||店別:|S01||類別:|",
                           "項次|料號|品名|單位|單價|數量|金額|備註", "1||無此料||0|4|0|",
                           "2|M001|鮮奶|瓶|45.5|2|91|冷藏", "3|M002|吐司|條|32|3|96|", "|||||合 計|187|"}));
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("配  送  單 "));
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("送貨員: ____________ 收貨人簽名: _______________ "));

    // The store without rows: no title block, no heading, only the total and the signature.
    EXPECT_EQ(rowTexts(doc.page(1)), (QStringList{"|||||合 計|0|"}));
    EXPECT_EQ(placedTexts(doc.page(1)), (QStringList{"送貨員: ____________ 收貨人簽名: _______________ "}));
    EXPECT_TRUE(f.notifier.messages.isEmpty());
    // Progress rises per store, so two stores give 50 then 100, and the busy calls end balanced.
    EXPECT_EQ(f.notifier.percents, (QList<int>{50, 100}));
    EXPECT_EQ(f.notifier.busyDepth, 0);
}

TEST_F(A4NoteTest, ZeroQuantitiesWithPrintQty0AndNoAmountColumns)
{
    f.order(QStringLiteral("S01"), QStringLiteral("雞蛋"), 0);
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), 2);
    Selection s = NotesFixture::selection({"S01"});
    s.printQty0 = true;
    s.printOrderNoAmt = true;

    fmDPX703_cmdPrintD_Click(s, f.notifier);

    const PrintPage& page = f.document().page(0);
    const QStringList rows = rowTexts(page);
    // With printQty0 the eggs print as item 2 with amount 0, and the total stays 91 from the milk
    // alone.
    EXPECT_TRUE(rows.contains("2|M003|雞蛋|盒|60|0|0|"));
    EXPECT_TRUE(rows.contains("|||||合 計|91|"));
    // Price and amount keep their text in a column 1 twip wide; the others keep their widths.
    const PrintRow& item = page.rows.back();
    ASSERT_EQ(item.cells.size(), 8u);
    const QList<double> widths{800, 1600, 3000, 800, 1, 800, 1, 2000};
    for (int c = 0; c < 8; ++c)
        EXPECT_DOUBLE_EQ(item.cells[c].rect.width(), widths[c]) << c;
}

TEST_F(A4NoteTest, ShiftModeAndExcludedTypes)
{
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), 1, QStringLiteral("DPX2"));
    f.order(QStringLiteral("S01"), QStringLiteral("吐司"), 1, QStringLiteral("DPX2"));
    f.order(QStringLiteral("S01"), QStringLiteral("雞蛋"), 1, QStringLiteral("DPX2"));
    f.order(QStringLiteral("S01"), QStringLiteral("雞蛋"), 7, QStringLiteral("DPX1"));
    Selection s = NotesFixture::selection({"S01"});
    // Shift mode with shiftId "2" reads the orders numbered DPX2, so the seven eggs on DPX1 drop
    // out.
    s.shiftMatRpt = QStringLiteral("Y");
    s.shiftId = QStringLiteral("2");
    // With notPrintMatType the listed types are left out rather than kept, so only type 03 prints;
    // the heading shows the list without quotes.
    s.matTypes = QStringLiteral("'01','02'");
    s.notPrintMatType = true;

    fmDPX703_cmdPrintD_Click(s, f.notifier);

    const PrintPage& page = f.document().page(0);
    EXPECT_TRUE(placedTexts(page).contains("   班別: 2"));
    EXPECT_EQ(rowTexts(page), (QStringList{"配送日期:|2024/05/17||店別:|S01||類別:|01,02",
                                           "項次|料號|品名|單位|單價|數量|金額|備註",
                                           "1|M003|雞蛋|盒|60|1|60|", "|||||合 計|60|"}));
}

TEST_F(A4NoteTest, ALongNoteContinuesUnderARepeatedTitleRow)
{
    // Seventy materials of type 09 at price 1 overflow the first page and total 70.
    for (int i = 1; i <= 70; ++i) {
        const QString name = QStringLiteral("料%1").arg(i, 3, 10, QLatin1Char('0'));
        f.material(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), name, QStringLiteral("09"),
                   QStringLiteral("個"), 1);
        f.order(QStringLiteral("S01"), name, 1);
    }
    fmDPX703_cmdPrintD_Click(NotesFixture::selection({"S01"}), f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_GE(doc.pageCount(), 2);
    const PrintPage& last = doc.page(doc.pageCount() - 1);
    ASSERT_FALSE(last.rows.empty());
    // The last page opens with the column title row again, not with the date block.
    EXPECT_TRUE(last.rows.front().header);
    EXPECT_EQ(rowTexts(last).front(), "項次|料號|品名|單位|單價|數量|金額|備註");
    EXPECT_EQ(rowTexts(last).back(), "|||||合 計|70|");
    EXPECT_EQ(placedTexts(last).back(), "送貨員: ____________ 收貨人簽名: _______________ ");
    // Item numbers run on across the break.
    QStringList items;
    // Counts rows whose first cell is a positive number, which skips title rows and the total row
    // with its empty first cell.
    for (const PrintPage& page : doc.pages())
        for (const PrintRow& row : page.rows)
            if (!row.header && row.cells.size() == 8 && row.cells[0].text.toInt() > 0)
                items << row.cells[0].text;
    EXPECT_EQ(items.size(), 70);
    EXPECT_EQ(items.last(), "70");
}

} // namespace
