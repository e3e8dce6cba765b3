/*
 * Tests the HQM sales slip that fmDPX703_cmdPrintA_Click prints when custApp is "MORVA", along
 * with two helpers: PadByteWidth fits a text to a CP950 byte width, and hqmTaxSplit splits a
 * tax-inclusive total into net and tax. The slip has a header block, a column title and seven item
 * slots per page. Items that spill over leave a continuation row, the last page fills unused slots
 * with empty rows, and quantity, amount, tax and total rows follow. Item rows show the order's
 * material number padded to 16 bytes in front of the name.
 */
#include "NotesFixture.h"

#include "app/globals.h"

#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/PadByteWidth.h"
#include "deliverynotes/PrintSOrderHQM.h"
#include "platform/Codepage.h"

namespace
{

struct PadCase {
    const char* name;
    const char* text;
    int width;
    const char* expected;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PadByteWidthTest : public ::testing::TestWithParam<PadCase>
{
};

TEST_P(PadByteWidthTest, FitsExactlyAndNeverSplitsACharacter)
{
    const PadCase c = GetParam();
    const QString result = PadByteWidth(QString::fromUtf8(c.text), c.width);
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
    // The result measures exactly the width in bytes, a negative width counting as 0.
    EXPECT_EQ(cp950::byteWidth(result), std::max(c.width, 0));
}

// A CP950 Chinese character takes two bytes: ten of them make 20 bytes and are cut to eight; "A"
// plus seven makes 15, an eighth would make 17, so one space fills the last byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadByteWidthTest,
    ::testing::Values(PadCase{"Short", "A1", 16, "A1              "},
                      PadCase{"TwentyBytesCut", "一二三四五六七八九十", 16, "一二三四五六七八"},
                      PadCase{"ExactlyWide", "ABCD一二三四五六", 16, "ABCD一二三四五六"},
                      PadCase{"CutHalvesACharacter", "A一二三四五六七八", 16, "A一二三四五六七 "},
                      PadCase{"Empty", "", 4, "    "}, PadCase{"ZeroWidth", "ABC", 0, ""},
                      // Outside CP950 a character is written as one "?" and measured so.
                      PadCase{"OutsideCodePage", "😀X", 3, "😀X "}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST(HqmTaxSplit, NetIsTheTotalOver105RoundedDownAndTaxTheRest)
{
    // Net is the total over 1.05 rounded down: 100 gives 95.24, so 95 net and 5 tax; 1000 gives
    // 952 and 48; for 100.5 the tax stays 5.
    const struct {
        double total, net, tax;
    } cases[] = {{105, 100, 5}, {100, 95, 5}, {1000, 952, 48}, {100.5, 95, 5}, {0, 0, 0}};
    for (const auto& c : cases) {
        const HqmTaxSplit split = hqmTaxSplit(c.total);
        EXPECT_EQ(split.net, c.net) << c.total;
        EXPECT_EQ(split.tax, c.tax) << c.total;
    }
}

class HqmNoteTest : public ::testing::Test
{
protected:
    NotesFixture f{Backend::SQLite};
    // Every slip test starts from store S01 with custApp "MORVA", which selects this layout.
    Selection s = [] {
        Selection s = NotesFixture::selection({"S01"});
        s.custApp = QStringLiteral("MORVA");
        return s;
    }();

    // Materials H01 onward at price 15, each ordered once by S01 under DPX, with its own number as
    // the printed material number.
    void rows(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const QString no = QStringLiteral("H%1").arg(i, 2, 10, QLatin1Char('0'));
            f.material(no, QStringLiteral("貨") + no, QStringLiteral("01"), QStringLiteral("包"), 15);
            f.order(QStringLiteral("S01"), QStringLiteral("貨") + no, 1, QStringLiteral("DPX"), no);
        }
    }
    // Item rows are the seven-cell rows whose first cell is a four-digit serial such as "0001";
    // filler and total rows do not match.
    static int itemRows(const PrintPage& page)
    {
        int n = 0;
        for (const PrintRow& row : page.rows)
            n += row.cells.size() == 7 && row.cells[0].text.size() == 4 && row.cells[0].text.toInt() > 0;
        return n;
    }
    static const PrintRow* findRow(const PrintPage& page, const QString& text)
    {
        const QStringList texts = rowTexts(page);
        const qsizetype i = texts.indexOf(text);
        // nullptr when no row has the text.
        return i < 0 ? nullptr : &page.rows[static_cast<size_t>(i)];
    }
};

TEST_F(HqmNoteTest, SevenRowsFillOnePageWithoutContinuation)
{
    rows(7);
    // The title param prints followed by the store id, and the customer name param fills the name
    // field.
    f.param(QStringLiteral("DPX703_HQMTitle"), QStringLiteral("示範食品股份有限公司 "));
    f.param(QStringLiteral("DPX703_HQMCustName"), QStringLiteral("示範加盟店"));
    fmDPX703_cmdPrintA_Click(s, f.notifier);

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 1);
    const PrintPage& page = doc.page(0);
    EXPECT_EQ(placedTexts(page), (QStringList{"示範食品股份有限公司 S01", "銷貨單"}));
    const QStringList r = rowTexts(page);
    EXPECT_EQ(r.mid(0, 5), (QStringList{"客戶代號:||單據日期:|2024/05/17|送貨電話:|",
                                        "客戶名稱:|示範加盟店|單據號碼:|S012024/05/1701|傳真:|",
                                        "聯絡人:||對方單號:||行動電話:|", "統一編號:||發票號碼:||聯絡電話:|",
                                        "送貨地址:||||頁次:|1/1"}));
    EXPECT_EQ(r.at(5), "序號|品名規格|單位|數量|單價|金額|備 註");
    EXPECT_EQ(findRow(page, "序號|品名規格|單位|數量|單價|金額|備 註")->border, TableBorder::TopBottom);
    // The material number H01 is padded to 16 bytes before the name.
    EXPECT_EQ(r.at(6), "0001|H01             貨H01|包|1|15|15|");
    EXPECT_EQ(itemRows(page), 7);
    EXPECT_EQ(countRows(page, "||||| 過次頁|"), 0);
    EXPECT_EQ(countRows(page, "||||||"), 0);
    // The seventh item closes the block with a rule; the others carry none.
    EXPECT_EQ(page.rows[6].border, TableBorder::None);
    // Rows 0 to 4 are the header block, row 5 the title and rows 6 to 12 the seven slots, so row
    // 12 is the seventh.
    EXPECT_EQ(page.rows[12].border, TableBorder::Bottom);
    // Seven items at 15 total 105, which splits into 100 net and 5 tax.
    EXPECT_EQ(r.mid(13), (QStringList{"|數量合計|7", "|金額合計|100", "|稅    額|5", "|總    計|105",
                                      "製表|物流|簽收人"}));
    EXPECT_EQ(page.rows[16].border, TableBorder::Bottom);
    EXPECT_EQ(page.rows[15].border, TableBorder::None);
}

TEST_F(HqmNoteTest, EightRowsContinueOnASecondPage)
{
    rows(8);
    s.listHeadM1 = QStringLiteral("出貨單");
    // The global CustName replaces the title param and is cleared again so later tests do not
    // inherit it.
    CustName = QStringLiteral("示範連鎖");
    fmDPX703_cmdPrintA_Click(s, f.notifier);
    CustName.clear();

    const PrintDocumentModel& doc = f.document();
    ASSERT_EQ(doc.pageCount(), 2);
    const PrintPage& first = doc.page(0);
    EXPECT_EQ(placedTexts(first), (QStringList{"示範連鎖S01", "出貨單"}));
    EXPECT_EQ(rowTexts(first).at(4), "送貨地址:||||頁次:|1/2");
    EXPECT_EQ(rowTexts(first).at(1), "客戶名稱:||單據號碼:|S012024/05/1701|傳真:|");
    EXPECT_EQ(itemRows(first), 7);
    // The first page ends with the continuation row after its seven items.
    EXPECT_EQ(rowTexts(first).last(), "||||| 過次頁|");
    EXPECT_EQ(first.rows.back().border, TableBorder::Bottom);

    const PrintPage& second = doc.page(1);
    const QStringList r = rowTexts(second);
    EXPECT_EQ(r.at(4), "送貨地址:||||頁次:|2/2");
    EXPECT_EQ(r.at(6), "0008|H08             貨H08|包|1|15|15|");
    // The one item on the second page leaves six empty slots, so the totals stay at row 13 onward
    // as on a full page.
    EXPECT_EQ(countRows(second, "||||||"), 6);
    EXPECT_EQ(second.rows[12].border, TableBorder::Bottom); // the seventh slot, empty
    EXPECT_EQ(second.rows[11].border, TableBorder::None);
    EXPECT_EQ(second.rows[6].border, TableBorder::None); // the last item is not in the seventh slot
    // Eight items total 120: 120 over 1.05 is 114.29, so 114 net and 6 tax.
    EXPECT_EQ(r.mid(13), (QStringList{"|數量合計|8", "|金額合計|114", "|稅    額|6", "|總    計|120",
                                      "製表|物流|簽收人"}));
}

TEST_F(HqmNoteTest, MaterialNumbersAreFittedTo16Bytes)
{
    f.material(QStringLiteral("X1"), QStringLiteral("甲"), QStringLiteral("01"), QStringLiteral("包"), 1);
    f.material(QStringLiteral("X2"), QStringLiteral("乙"), QStringLiteral("01"), QStringLiteral("包"), 1);
    f.material(QStringLiteral("X3"), QStringLiteral("丙"), QStringLiteral("01"), QStringLiteral("包"), 1);
    f.order(QStringLiteral("S01"), QStringLiteral("甲"), 1, QStringLiteral("DPX"), QStringLiteral("A1"));
    f.order(QStringLiteral("S01"), QStringLiteral("乙"), 1, QStringLiteral("DPX"),
            QStringLiteral("ABCD一二三四五六"));
    f.order(QStringLiteral("S01"), QStringLiteral("丙"), 1, QStringLiteral("DPX"),
            QStringLiteral("一二三四五六七八九十"));
    fmDPX703_cmdPrintA_Click(s, f.notifier);

    const QStringList r = rowTexts(f.document().page(0));
    // "A1" is padded to 16 bytes, the 20-byte ten-character number is cut to eight characters, and
    // "ABCD" plus six characters fills 16 exactly.
    EXPECT_TRUE(r.contains("0001|A1              甲|包|1|1|1|"));
    EXPECT_TRUE(r.contains("0002|ABCD一二三四五六乙|包|1|1|1|"));
    EXPECT_TRUE(r.contains("0003|一二三四五六七八丙|包|1|1|1|"));
}

} // namespace
