/*
 * Tests the letter-size note of fmDPX703_cmdPrintLetter_Click. Items run down a first column and
 * then a second, each column its own table with a title row, 37 rows to a column and so 74 to a
 * page. Every page gets a page number, and the last page of each note gets the RPTFooter703L param
 * as a footer. A store with no quantities still gets a page holding only the footer. Item numbers
 * follow the material's position, so left-out materials leave gaps.
 */
#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/PrintSOrderLetter.h"

namespace
{

class LetterNoteTest : public ::testing::Test
{
protected:
    NotesFixture f{Backend::SQLite};

    // \a count materials L001.. ordered by S01 with quantity = their number, except \a without.
    void materials(int count, const QList<int>& without = {})
    {
        for (int i = 1; i <= count; ++i) {
            const QString no = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
            f.material(no, QStringLiteral("物") + no, QStringLiteral("01"), QStringLiteral("件"), 1);
            if (!without.contains(i))
                f.order(QStringLiteral("S01"), QStringLiteral("物") + no, i);
        }
    }
    // Body rows of one table per column: item numbers by table, in the order drawn.
    static QList<QStringList> columns(const PrintPage& page)
    {
        QList<QStringList> out;
        int table = -1;
        // Skips the title rows and the heading row above them, which has more than five cells.
        for (const PrintRow& row : page.rows) {
            if (row.cells.size() != 5 || row.header)
                continue;
            // A change of table index marks the start of the next column.
            if (row.table != table) {
                out << QStringList();
                table = row.table;
            }
            out.last() << row.cells[0].text;
        }
        return out;
    }
    static QStringList numbers(int from, int to)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString::number(i);
        return out;
    }
};

TEST_F(LetterNoteTest, SeventyFourMaterialsFillOnePageInTwoColumns)
{
    materials(74);
    fmDPX703_cmdPrintLetter_Click(NotesFixture::selection({"S01"}), f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 1);
    const PrintPage& page = doc.page(0);
    // The first column holds 1 to 37 and the second 38 to 74, so 74 is the most one page takes.
    EXPECT_EQ(columns(page), (QList<QStringList>{numbers(1, 37), numbers(38, 74)}));
    EXPECT_EQ(placedTexts(page), (QStringList{"頁次:1/1     ", "配  送  單 "}));
    EXPECT_EQ(rowTexts(page).first(), "配送日期:|2024/05/17|店別:|S01|班別:||類別:|");
    EXPECT_TRUE(rowTexts(page).contains("38|物L038|件|38|"));

    // Each column is a table with its own title row; both start level at 1376, side by side.
    std::vector<const PrintRow*> titles;
    for (const PrintRow& row : page.rows)
        if (row.header)
            titles.push_back(&row);
    ASSERT_EQ(titles.size(), 2u);
    // Both column tables start at the same height, 1376.
    EXPECT_DOUBLE_EQ(titles[0]->rect.top(), 1376);
    EXPECT_DOUBLE_EQ(titles[1]->rect.top(), 1376);
    EXPECT_GT(titles[1]->rect.left(), titles[0]->rect.right());
    // The last row ends at least 600 above the bottom edge.
    EXPECT_LE(page.rows.back().rect.bottom(), page.height - 600);
}

TEST_F(LetterNoteTest, TheSeventyFifthMaterialStartsASecondPage)
{
    materials(75);
    f.param(QStringLiteral("RPTFooter703L"), QStringLiteral("貨品如有短少請當日反應"));
    fmDPX703_cmdPrintLetter_Click(NotesFixture::selection({"S01"}), f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(placedTexts(doc.page(0)).contains("頁次:1/2     "));
    const PrintPage& second = doc.page(1);
    // The 75th material alone fills the second page's first column.
    EXPECT_EQ(columns(second), (QList<QStringList>{QStringList{"75"}}));
    EXPECT_EQ(placedTexts(second), (QStringList{"頁次:2/2     ", "配  送  單 ", "貨品如有短少請當日反應"}));
    // The footer prints only on the note's last page.
    EXPECT_FALSE(placedTexts(doc.page(0)).contains("貨品如有短少請當日反應"));
}

TEST_F(LetterNoteTest, MaterialsWithoutQuantityAreLeftOutButKeepTheirNumbers)
{
    materials(5, {2, 3});
    fmDPX703_cmdPrintLetter_Click(NotesFixture::selection({"S01"}), f.notifier);
    // L002 and L003 have no order, so they are left out and 1, 4 and 5 keep their numbers.
    EXPECT_EQ(columns(f.document().page(0)), (QList<QStringList>{QStringList{"1", "4", "5"}}));

    Selection s = NotesFixture::selection({"S01"});
    s.printQty0 = true;
    fmDPX703_cmdPrintLetter_Click(s, f.notifier);
    EXPECT_EQ(columns(f.document().page(0)), (QList<QStringList>{numbers(1, 5)}));
    // With printQty0 the unordered materials print with an empty quantity, not 0.
    EXPECT_TRUE(rowTexts(f.document().page(0)).contains("2|物L002|件||"));
}

TEST_F(LetterNoteTest, FootersSitBelowTheBottomMarginOfEachNote)
{
    materials(3);
    f.param(QStringLiteral("RPTFooter703L"), QStringLiteral("頁尾"));
    // S01 listed twice gives three notes, one per entry, S02's with no rows.
    Selection s = NotesFixture::selection({"S01", "S02", "S01"});
    s.shiftName = QStringLiteral("早班"); // shown even outside shift mode

    fmDPX703_cmdPrintLetter_Click(s, f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(rowTexts(doc.page(0)).first(), "配送日期:|2024/05/17|店別:|S01|班別:|早班|類別:|");
    // S02 has no quantities: its page holds only the footer.
    EXPECT_TRUE(doc.page(1).rows.empty());
    EXPECT_EQ(placedTexts(doc.page(1)), QStringList{"頁尾"});
    for (int p = 0; p < 3; ++p) {
        const PrintPage& page = doc.page(p);
        ASSERT_FALSE(page.texts.empty());
        const PrintText& foot = page.texts.back();
        EXPECT_EQ(foot.text, "頁尾");
        // The footer sits 500 above the page bottom at left 720 on every page, including the page
        // with no rows.
        EXPECT_DOUBLE_EQ(foot.rect.top(), page.height - 500) << p;
        EXPECT_DOUBLE_EQ(foot.rect.left(), 720) << p;
    }
}

TEST_F(LetterNoteTest, ShiftModeLooksUpTheShiftsOrders)
{
    materials(2);
    f.order(QStringLiteral("S01"), QStringLiteral("物L001"), 7, QStringLiteral("DPX1"));
    Selection s = NotesFixture::selection({"S01"});
    s.shiftMatRpt = QStringLiteral("Y");
    s.shiftId = QStringLiteral("1");
    s.shiftName = QStringLiteral("早班");
    fmDPX703_cmdPrintLetter_Click(s, f.notifier);

    // Shift 1 reads the orders numbered DPX1, so only L001 with quantity 7 prints; mid(2) skips
    // the heading row and the title row.
    EXPECT_EQ(rowTexts(f.document().page(0)).mid(2), (QStringList{"1|物L001|件|7|"}));
}

} // namespace
