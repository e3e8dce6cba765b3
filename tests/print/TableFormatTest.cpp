/*
 * Checks TableFormat::parse and TableFormat::splitRows. Parsed formats are compared column by
 * column against expected widths and alignment marks. Widths that are not numbers, or columns left
 * empty, must throw Failure. splitRows must break text into rows of cells, and the empty-input and
 * missing-separator cases are checked too.
 */
#include "print/TableFormat.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

namespace
{

// widths and marks run in parallel, one entry per expected column, so both lists must have the
// same length.
struct FormatCase {
    const char* format;
    QChar columnSep;
    QList<double> widths;
    QList<int> marks; // -1 none, else PrintAlign as int
};

class TableFormatParse : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(TableFormatParse, ReadsWidthsAndMarks)
{
    const FormatCase& c = GetParam();
    const TableFormat f = TableFormat::parse(QString::fromUtf8(c.format), c.columnSep);
    // Asserting the count first keeps the loop's indexes inside both c.widths and c.marks.
    ASSERT_EQ(f.columnCount(), c.widths.size());
    for (int i = 0; i < f.columnCount(); ++i) {
        EXPECT_EQ(f.columns()[i].width, c.widths[i]) << i;
        const auto& align = f.columns()[i].align;
        // An unset optional alignment becomes -1 so it can be compared with the case's mark; for
        // example "1400" gives -1 and ">1000" gives R.
        EXPECT_EQ(align ? static_cast<int>(*align) : -1, c.marks[i]) << i;
    }
}

// Plain ints matching the cast in the test let the case tables list marks compactly.
constexpr int L = static_cast<int>(PrintAlign::Left);
constexpr int C = static_cast<int>(PrintAlign::Center);
constexpr int R = static_cast<int>(PrintAlign::Right);

// From the cases, "^" reads as Center, "<" as Left and ">" as Right. An unmarked width has no
// alignment. The closing ";" may be left out, as in "^7100|<1200|>1700", and an empty format gives
// zero columns.
INSTANTIATE_TEST_SUITE_P(
    Formats, TableFormatParse,
    ::testing::Values(
        FormatCase{"^500|<2400|<600|>600|<1000;", '|', {500, 2400, 600, 600, 1000}, {C, L, L, R, L}},
        FormatCase{"1400|<1500|400|>1000|^1500|2000|>800|1200;",
                   '|',
                   {1400, 1500, 400, 1000, 1500, 2000, 800, 1200},
                   {-1, L, -1, R, C, -1, R, -1}},
        // The report layout separates with "#", yet its formats keep "|".
        FormatCase{"<1100#<1700#1070;", '#', {1100, 1700, 1070}, {L, L, -1}},
        FormatCase{"<800|<1600|<3000|<800|>1|>800|>1|<2000;",
                   '|',
                   {800, 1600, 3000, 800, 1, 800, 1, 2000},
                   {L, L, L, L, R, R, R, L}},
        FormatCase{"^7100|<1200|>1700", '|', {7100, 1200, 1700}, {C, L, R}}, FormatCase{"", '|', {}, {}}));

TEST(TableFormat, BadWidthIsAFailure)
{
    // "abc" is not a width, and "||" leaves an empty column between separators; both must throw.
    EXPECT_THROW(TableFormat::parse(QStringLiteral("<abc|>10;")), Failure);
    EXPECT_THROW(TableFormat::parse(QStringLiteral("<10||>10;")), Failure);
}

TEST(TableFormat, SplitsRowsAndCells)
{
    const auto rows = TableFormat::splitRows(QStringLiteral("a|b|c;d|e;"), '|', ';');
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"a", "b", "c"}));
    EXPECT_EQ(rows[1], QStringList({"d", "e"}));
    // Without its closing separator the last row still counts; empty cells stay cells.
    EXPECT_EQ(TableFormat::splitRows(QStringLiteral("||||;"), '|', ';').front().size(), 5);
    // With "#" as the cell separator and no row separator in the text, the whole text is one row.
    EXPECT_EQ(TableFormat::splitRows(QStringLiteral("x#y"), '#', ';').front(), QStringList({"x", "y"}));
    // Empty text yields no rows at all, not one empty row.
    EXPECT_TRUE(TableFormat::splitRows(QString(), '|', ';').isEmpty());
}

} // namespace
