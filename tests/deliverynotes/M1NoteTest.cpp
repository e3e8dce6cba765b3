/*
 * Checks the M1 delivery and return notes built by fmDPX703_cmdPrintA_Click and
 * fmDPX703_cmdPrintF_Click against an SQLite fixture. Each test seeds materials and orders through
 * the fixture and runs a command with a store selection and the fixture's notifier. It then reads
 * the newest captured document as row strings and placed-text strings. The checks cover the
 * ten-item page break, continuation and filler rows, totals, the footer and signature line, sign
 * handling on returns, materials absent from the master, and empty selections.
 */
#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"

namespace
{

// Expected last row of a page that continues on the next one. Split on '|' it gives eight cells:
// six empty, the text in the seventh, and an empty eighth.
const QString Continued = QStringLiteral("|||||| 過次頁|");
// Seven separators, so eight empty cells: an empty table row that pads the last page.
const QString Filler = QStringLiteral("|||||||");
// Placed text expected last, on the final page only; its trailing blanks are part of the compared
// value.
const QString Signature = QStringLiteral("送貨員: _____________      收貨人簽名: _________________  ");

class M1NoteTest : public ::testing::Test
{
protected:
    // Each test gets a fresh database, and the fixture's constructor installs the preview factory
    // that captures every canvas.
    NotesFixture f{Backend::SQLite};

    // \a count materials M01.. of price 10, each ordered by \a store with quantity 1.
    void rows(const QString& store, int count)
    {
        for (int i = 1; i <= count; ++i) {
            // Zero-padded to two digits, so i = 3 gives M03 and i = 11 gives M11, the codes the
            // expected rows spell out.
            const QString no = QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
            f.material(no, QStringLiteral("品") + no, QStringLiteral("01"), QStringLiteral("個"), 10);
            // The order names the material as the master does and also passes its number, with
            // quantity 1 under order number DPX.
            f.order(store, QStringLiteral("品") + no, 1, QStringLiteral("DPX"), no);
        }
    }
    // Keeps the first cell of eight-cell rows that are item lines. Heading rows start with a date
    // label and the column heading starts with 項次, so both are dropped. Total, filler and
    // continuation rows have an empty first cell, so they are dropped too, and what is left is the
    // item numbers on the page.
    static QStringList items(const PrintPage& page)
    {
        QStringList out;
        for (const PrintRow& row : page.rows)
            if (row.cells.size() == 8 && !row.cells[0].text.isEmpty() && row.cells[0].text != "項次" &&
                row.cells[0].text != "配送日期:" && row.cells[0].text != "退貨日期:")
                out << row.cells[0].text;
        return out;
    }
};

// Ten items at price 10 and quantity 1 make a total of 10 × 10 × 1 = 100.
TEST_F(M1NoteTest, TenRowsFillOnePage)
{
    rows(QStringLiteral("S01"), 10);
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01"}), f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList r = rowTexts(doc.page(0));
    EXPECT_EQ(r.first(), "配送日期:|2024/05/17||店別:|S01||類別:|");
    EXPECT_EQ(r.at(1), "項次|  料 號|品  名|單位|單價|數量|金額|備 註");
    EXPECT_EQ(r.at(2), "1|M01|品M01|個|10|1|10|");
    EXPECT_EQ(r.at(11), "10|M10|品M10|個|10|1|10|");
    EXPECT_EQ(r.at(12), "|||||合 計|100|");
    // Heading, column heading, ten items and the total give 1 + 1 + 10 + 1 = 13 rows, so no filler
    // is added when the items fill the page exactly.
    EXPECT_EQ(r.size(), 13);
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("頁次:1/1"));
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("配  送  單 "));
    EXPECT_EQ(placedTexts(doc.page(0)).last(), Signature);
}

// Eleven items overflow the ten-item page: the first page ends with the continuation row and has
// no signature, and the second page holds item 11.
TEST_F(M1NoteTest, ElevenRowsGoOnToASecondPageFilledWithEmptyRows)
{
    rows(QStringLiteral("S01"), 11);
    // The value of this parameter becomes the footer text printed beside the signature.
    f.param(QStringLiteral("DPX703_M1Foot"), QStringLiteral("請於收貨後核對"));
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01"}), f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList first = rowTexts(doc.page(0));
    EXPECT_EQ(first.last(), Continued);
    EXPECT_EQ(items(doc.page(0)).size(), 10);
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("頁次:1/2"));
    EXPECT_FALSE(placedTexts(doc.page(0)).contains(Signature));

    const PrintPage& second = doc.page(1);
    const QStringList r = rowTexts(second);
    EXPECT_TRUE(placedTexts(second).contains("頁次:2/2"));
    EXPECT_EQ(r.at(2), "11|M11|品M11|個|10|1|10|");
    // One item plus nine fillers gives the same ten item slots as the first page.
    EXPECT_EQ(countRows(second, Filler), 9);
    // The total covers all eleven items, 11 × 10 = 110, not just the one on this page.
    EXPECT_EQ(r.last(), "|||||合 計|110|");
    EXPECT_EQ(items(second), QStringList{"11"});

    // The footer text and the signature share one line below the total.
    const QStringList texts = placedTexts(second);
    ASSERT_GE(texts.size(), 2);
    // The footer text is compared with its three trailing blanks.
    EXPECT_EQ(texts.at(texts.size() - 2), "請於收貨後核對   ");
    EXPECT_EQ(texts.last(), Signature);
    const PrintText& foot = second.texts.at(second.texts.size() - 2);
    const PrintText& sign = second.texts.back();
    EXPECT_DOUBLE_EQ(foot.rect.top(), sign.rect.top());
    // The footer line starts 300 units below the bottom of the last row, the total, at left 720.
    EXPECT_DOUBLE_EQ(foot.rect.top(), second.rows.back().rect.bottom() + 300);
    EXPECT_DOUBLE_EQ(foot.rect.left(), 720);
}

// The return command keeps only negative rows and prints them with the sign flipped: -3 at price
// 20 prints as 3 and 60.
TEST_F(M1NoteTest, ReturnNotesShowNegativeRowsAsPositive)
{
    f.material(QStringLiteral("R1"), QStringLiteral("退料"), QStringLiteral("01"), QStringLiteral("箱"), 20);
    f.material(QStringLiteral("R2"), QStringLiteral("正料"), QStringLiteral("01"), QStringLiteral("箱"), 5);
    f.order(QStringLiteral("S01"), QStringLiteral("退料"), -3, QStringLiteral("DPX"), QStringLiteral("R1"));
    f.order(QStringLiteral("S01"), QStringLiteral("正料"), 4, QStringLiteral("DPX"), QStringLiteral("R2"));
    f.order(QStringLiteral("S02"), QStringLiteral("正料"), 4, QStringLiteral("DPX"), QStringLiteral("R2"));
    Selection s = NotesFixture::selection({"S01", "S02"});
    // On delivery notes this heading replaces the default title.
    s.listHeadM1 = QStringLiteral("某某公司送貨單");

    fmDPX703_cmdPrintF_Click(s, f.notifier);

    const PrintDocumentModel& doc = f.document();
    // doc stays a reference to this run's canvas even after later runs, because the fixture keeps
    // every canvas it creates.
    ASSERT_EQ(doc.pageCount(), 1); // S02 has no returns: no page
    const QStringList r = rowTexts(doc.page(0));
    EXPECT_EQ(r.first(), "退貨日期:|2024/05/17||店別:|S01||類別:|");
    EXPECT_EQ(r.at(2), "1|R1|退料|箱|20|3|60|");
    EXPECT_EQ(r.last(), "|||||合 計|60|");
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("退  貨  單 "));

    // The same stores as delivery notes: both have rows, the heading replaces the title, and a
    // negative quantity lowers the total.
    fmDPX703_cmdPrintA_Click(s, f.notifier);
    // document() now returns the delivery run's canvas. S01's total is 20 × -3 + 5 × 4 = -60 + 20
    // = -40, and S02 adds a second page.
    const PrintDocumentModel& delivery = f.document();
    ASSERT_EQ(delivery.pageCount(), 2);
    EXPECT_TRUE(placedTexts(delivery.page(0)).contains("某某公司送貨單"));
    EXPECT_TRUE(rowTexts(delivery.page(0)).contains("1|R1|退料|箱|20|-3|-60|"));
    EXPECT_EQ(rowTexts(delivery.page(0)).last(), "|||||合 計|-40|");
}

TEST_F(M1NoteTest, AMaterialMissingFromTheMasterPrintsWithPriceZero)
{
    // No MatList row exists for this name, so the unit prints blank and the price and amount print
    // as 0.
    f.order(QStringLiteral("S01"), QStringLiteral("停售品"), 5, QStringLiteral("DPX"), QStringLiteral("Z9"));
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01"}), f.notifier);

    const QStringList r = rowTexts(f.document().page(0));
    EXPECT_EQ(r.at(2), "1|Z9|停售品||0|5|0|");
    EXPECT_EQ(r.last(), "|||||合 計|0|");
}

// A selection with no orders still shows one preview, with zero pages and no message. The shows
// counter accumulates across runs, so the second run brings it to 2.
TEST_F(M1NoteTest, StoresWithoutRowsGetNoPageAndNoneGivesAnEmptyDocument)
{
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);
    EXPECT_EQ(f.shows(), 1);
    EXPECT_EQ(f.document().pageCount(), 0);
    EXPECT_TRUE(f.notifier.messages.isEmpty());

    fmDPX703_cmdPrintF_Click(NotesFixture::selection({}), f.notifier);
    EXPECT_EQ(f.shows(), 2);
    EXPECT_EQ(f.document().pageCount(), 0);
    EXPECT_TRUE(f.notifier.messages.isEmpty());
}

TEST_F(M1NoteTest, MorvaPrintsTheHqmLayoutForDeliveriesOnly)
{
    f.material(QStringLiteral("R1"), QStringLiteral("退料"), QStringLiteral("01"), QStringLiteral("箱"), 20);
    f.order(QStringLiteral("S01"), QStringLiteral("退料"), -3, QStringLiteral("DPX"), QStringLiteral("R1"));
    Selection s = NotesFixture::selection({"S01"});
    // With this customer setting the delivery command switches to the 銷貨單 layout, while the return
    // command keeps its return title.
    s.custApp = QStringLiteral("MORVA");

    fmDPX703_cmdPrintA_Click(s, f.notifier);
    EXPECT_TRUE(placedTexts(f.document().page(0)).contains("銷貨單"));

    fmDPX703_cmdPrintF_Click(s, f.notifier);
    EXPECT_TRUE(placedTexts(f.document().page(0)).contains("退  貨  單 "));
}

} // namespace
