/*
 * Writes a report-like sheet with XlsxWriter and reads it back to check what a spreadsheet shows.
 * The readXlsx reader and LibreOffice each return the workbook as JSON, and shownRows turns a
 * sheet into text rows for comparison. The bold cells, the frozen pane, the row heights and the
 * column widths come from the same JSON sheet object. Other tests cover a 2000-row round trip, the
 * rule that a failed write leaves the target untouched with no scratch file, and the display width
 * that textWidth gives a text.
 */
#include "spreadsheet/XlsxWriter.h"
#include "support/WorkbookReaders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

namespace
{

// Gives empty bytes when the file cannot be opened, so a missing target fails the comparison with
// "earlier export" instead of throwing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A report-like sheet: a title, a heading line, the column titles, figures with codes that look
// like numbers, an empty cell, a negative and a fractional number, and a closing line.
XlsxWriter::Sheet reportSheet()
{
    XlsxWriter::Sheet sheet;
    sheet.name = QStringLiteral("REPORT");
    sheet.rows = {
        {QStringLiteral("分店配送統計表")},
        {QStringLiteral("訂貨日期："), QStringLiteral("2021/03/05")},
        {QStringLiteral("料號"), QStringLiteral("物料品稱"), QStringLiteral("總計"), QStringLiteral("單位"),
         QStringLiteral("001")},
        {QStringLiteral("007"), QStringLiteral("特級鮮奶油（冷藏）"), 12.5, QStringLiteral("瓶"), 12.5},
        {QStringLiteral("0100"), QStringLiteral("O'Brien \"tea\"\n二行"), -3.0, QStringLiteral("包"), QVariant()},
        {QStringLiteral("總金額:1,234,567")},
    };
    sheet.boldRows = {0, 2};
    sheet.frozenRows = 3;
    return sheet;
}

// The rows as shown. Numbers come back tagged "<n:…>", with -3.0 printed as -3, while codes such
// as "007" stay text. The empty cell at the end of the fifth row is not written, so that row has
// four entries.
const QList<QStringList> reportCells = {
    {"分店配送統計表"},
    {"訂貨日期：", "2021/03/05"},
    {"料號", "物料品稱", "總計", "單位", "001"},
    {"007", "特級鮮奶油（冷藏）", "<n:12.5>", "瓶", "<n:12.5>"},
    {"0100", "O'Brien \"tea\"\n二行", "<n:-3>", "包"},
    {"總金額:1,234,567"},
};

class XlsxWriterTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A fresh temporary folder for each test, removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(XlsxWriterTest, OpenpyxlReadsTextsAsTextsNumbersAsNumbersWithTheLooks)
{
    const QString out = path(QStringLiteral("report.xlsx"));
    const XlsxWriter::Result written = XlsxWriter::write(out, reportSheet());
    ASSERT_TRUE(written.ok()) << written.detail.toStdString();
    QString error;
    const QJsonDocument book = readXlsx(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    ASSERT_EQ(book.object().value("sheets").toArray().size(), 1);
    const QJsonObject sheet = sheetNamed(book, QStringLiteral("REPORT"));
    EXPECT_EQ(shownRows(sheet), reportCells);

    // boldRows {0, 2} marks only the cells that are written: the title row has one cell, and the
    // column-title row has five.
    QJsonArray bold{QJsonArray{0, 0}};
    for (int c = 0; c < 5; ++c)
        bold.append(QJsonArray{2, c});
    EXPECT_EQ(sheet.value("bold").toArray(), bold);
    // Three frozen rows put the first scrolling cell at A4, which is a 1-based address.
    EXPECT_EQ(sheet.value("frozen").toString(), QStringLiteral("A4"));
    // The heights are keyed by the 0-based row index, as the bold cells are, so row 4 is the one
    // whose name holds a line break.
    EXPECT_EQ(sheet.value("heights").toObject(), (QJsonObject{{"4", 30}})) << "two lines of text, two lines high";

    // The name column fits nine Chinese characters, the code column its heading line's label;
    // the title and the closing line run over empty cells and widen nothing.
    const QJsonObject widths = sheet.value("widths").toObject();
    // Column A's widest counted text is "訂貨日期：", five wide characters or 10 units. The 14-unit
    // title would pass 2 * 7 if it counted, so the upper bound shows that texts running over empty
    // cells are skipped.
    const double code = widths.value("A").toDouble();
    const double name = widths.value("B").toDouble();
    EXPECT_GE(code, 2 * 5);
    EXPECT_LT(code, 2 * 7) << "the title does not widen the first column";
    // "特級鮮奶油（冷藏）" is nine wide characters, so 18 units. Column C's widest text is "總計" at 4 units,
    // and no row has a sixth column F.
    EXPECT_GE(name, 2 * 9);
    EXPECT_GE(widths.value("C").toDouble(), 4);
    EXPECT_FALSE(widths.contains("F"));
}

TEST_F(XlsxWriterTest, LibreOfficeReadsTheSameCells)
{
    // Fails rather than skips when Calc is absent, so a machine without it cannot pass silently.
    ASSERT_TRUE(officeInstalled()) << "LibreOffice Calc is missing: scripts/install-deps.sh installs it";
    const QString out = path(QStringLiteral("office.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(out, reportSheet()).ok());
    QString error;
    const QJsonDocument book = readWithOffice(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonObject sheet = sheetNamed(book, QStringLiteral("REPORT"));
    EXPECT_EQ(shownRows(sheet), reportCells);
}

TEST_F(XlsxWriterTest, TwoThousandRowsComeBackExactly)
{
    XlsxWriter::Sheet sheet;
    sheet.name = QStringLiteral("REPORT");
    // Row r starts with a six-digit zero-padded code (r = 7 gives "000007") and a name, then has
    // 12 numbers. Every third column adds 0.125, so both whole and fractional values are checked.
    // For example, r = 49 and c = 3 give 52 % 50 + 0.125 = 2.125.
    for (int r = 0; r < 2000; ++r) {
        QVariantList row{QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("品項%1").arg(r)};
        for (int c = 0; c < 12; ++c)
            row << (r + c) % 50 + (c % 3 == 0 ? 0.125 : 0.0);
        sheet.rows << row;
    }
    const QString out = path(QStringLiteral("big.xlsx"));
    ASSERT_TRUE(XlsxWriter::write(out, sheet).ok());
    QString error;
    const QJsonDocument book = readXlsx(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonArray rows = sheetNamed(book, QStringLiteral("REPORT")).value("rows").toArray();
    ASSERT_EQ(rows.size(), 2000);
    for (int r = 0; r < 2000; ++r) {
        const QJsonArray row = rows.at(r).toArray();
        ASSERT_EQ(row.size(), 14) << "row " << r;
        // Each cell comes back as a [type, value] pair, "s" for text and "n" for number, so a
        // leading-zero code must stay text and every figure must stay an exact number.
        ASSERT_EQ(row.at(0).toArray(), (QJsonArray{"s", sheet.rows[r][0].toString()})) << "row " << r;
        ASSERT_EQ(row.at(1).toArray(), (QJsonArray{"s", sheet.rows[r][1].toString()})) << "row " << r;
        for (int c = 2; c < 14; ++c)
            ASSERT_EQ(row.at(c).toArray(), (QJsonArray{"n", sheet.rows[r][c].toDouble()})) << r << "," << c;
    }
}

TEST_F(XlsxWriterTest, ReplacesAFileWholeOrNotAtAll)
{
    const QString target = path(QStringLiteral("target.xlsx"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();

    XlsxWriter::Sheet tooLong = reportSheet();
    // One character past MaxText, made of a wide character so that it is not plain ASCII.
    tooLong.rows[4][1] = QString(XlsxWriter::MaxText + 1, QChar(0x7D71));
    XlsxWriter::Sheet notANumber = reportSheet();
    notANumber.rows[3][2] = std::numeric_limits<double>::quiet_NaN();
    XlsxWriter::Sheet badName = reportSheet();
    badName.name = QStringLiteral("REPORT[1]");
    const struct {
        const char* what;
        XlsxWriter::Sheet sheet;
    } cases[] = {{"a text longer than a cell", tooLong},
                 {"a number that is none", notANumber},
                 {"a sheet name no workbook takes", badName}};
    // Each bad sheet must fail with a Failed status and a reason, and the earlier bytes must
    // remain byte for byte.
    for (const auto& c : cases) {
        const XlsxWriter::Result r = XlsxWriter::write(target, c.sheet);
        EXPECT_EQ(r.status, XlsxWriter::Status::Failed) << c.what;
        EXPECT_FALSE(r.detail.isEmpty()) << c.what;
        EXPECT_EQ(readAll(target), QByteArray("earlier export")) << c.what;
    }
    EXPECT_EQ(XlsxWriter::write(path(QStringLiteral("no/such/folder/out.xlsx")), reportSheet()).status,
              XlsxWriter::Status::CannotOpen);
    // The folder listing has only the target, so none of the failed or unopenable writes left a
    // temporary file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("target.xlsx")})
        << "no scratch file left behind";

    ASSERT_TRUE(XlsxWriter::write(target, reportSheet()).ok());
    // "PK" opens a zip archive, and an xlsx workbook is one.
    EXPECT_TRUE(readAll(target).startsWith("PK")) << "replaced by the workbook";
}

// Wide characters count two and narrow ones one. A multi-line text takes its widest line: "三行文字"
// gives 8. "ｱ全形ＡＢ" gives 1 + 2 + 2 + 2 + 2 = 9. A surrogate pair counts as one character, so "𠀋😀a"
// gives 2 + 2 + 1 = 5.
TEST(XlsxTextWidth, CountsWideCharactersTwiceAndTakesTheLongestLine)
{
    const struct {
        QString text;
        int width;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("M001"), 4},
        {QStringLiteral("分店配送統計表"), 14},
        {QStringLiteral("訂貨日期：2021/03/05"), 20},
        {QStringLiteral("ｱ全形ＡＢ"), 9}, // half-width katakana is narrow, full-width letters are wide
        {QStringLiteral("12\n三行文字\n4"), 8},
        {QStringLiteral("𠀋😀a"), 5}, // beyond the basic plane: one character each, both wide
    };
    for (const auto& c : cases)
        EXPECT_EQ(XlsxWriter::textWidth(c.text), c.width) << c.text.toStdString();
}

} // namespace
