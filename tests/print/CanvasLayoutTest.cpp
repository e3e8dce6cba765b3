/*
 * Lays content out through PrintCanvas and checks what the canvas records on its pages: placed
 * texts, table rows and their cells, pictures, overlays and page counts. A fixture gives each test
 * a fresh canvas with a fixed font and a started document. Helpers read pages straight from
 * canvas.document(), so tests can inspect pages laid out so far, before EndDocument. Positions are
 * in twips, and the tests expect the left margin at 720. Tests that change margins or orientation
 * call StartDocument again afterwards.
 */
#include "print/PrintCanvas.h"
#include "print/PrintFontMetrics.h"
#include "ui/CanvasPrinter.h"

#include <gtest/gtest.h>

namespace
{

// Used as a shade colour, then compared with the shade recorded on rows.
const QColor Yellow(255, 255, 0);

class CanvasLayout : public ::testing::Test
{
protected:
    // The font is set before StartDocument, so every text and row in a test starts as 細明體 at 12
    // points unless the test changes it.
    void SetUp() override
    {
        canvas.setFontName(QStringLiteral("細明體"));
        canvas.setFontSize(12);
        canvas.StartDocument();
    }
    const PrintPage& page(int index) { return canvas.document().page(index); }
    // The right edge of the print area; centred items are expected at the midpoint of 720 and this
    // value.
    double right() { return canvas.pageWidth() - canvas.marginRight(); }
    int rowsOfTable(int pageIndex, int table, bool header)
    {
        int n = 0;
        for (const PrintRow& r : page(pageIndex).rows)
            n += r.table == table && r.header == header;
        return n;
    }

    PrintCanvas canvas;
};

TEST_F(CanvasLayout, EmptyDocumentHasNoPages)
{
    // Moving the flow position alone draws nothing, so no page is ever created.
    canvas.setCurrentY(500);
    canvas.EndDocument();
    EXPECT_EQ(canvas.pageCount(), 0);
    EXPECT_EQ(CanvasPrinter(canvas).PrintDocument(), CanvasPrinter::PrintResult::Empty);
}

TEST_F(CanvasLayout, ParagraphsFollowTheAlignmentAndMoveDown)
{
    const struct {
        PrintAlign align;
        const char* text;
    } cases[] = {{PrintAlign::Left, "訂貨日期：2021/03/05"},
                 {PrintAlign::Center, "分店配送統計表"},
                 {PrintAlign::Right, "總金額:1,234"}};
    double y = canvas.currentY();
    for (const auto& c : cases) {
        canvas.setTextAlign(c.align);
        canvas.AddParagraph(QString::fromUtf8(c.text));
        const PrintText& t = page(0).texts.back();
        EXPECT_EQ(t.text, QString::fromUtf8(c.text));
        // Each paragraph starts at the y the previous one left in currentY, and each one moves
        // currentY further down.
        EXPECT_DOUBLE_EQ(t.rect.top(), y);
        EXPECT_GT(canvas.currentY(), y);
        y = canvas.currentY();
        switch (c.align) {
        case PrintAlign::Left:
            EXPECT_DOUBLE_EQ(t.rect.left(), 720);
            break;
        case PrintAlign::Center:
            EXPECT_NEAR(t.rect.center().x(), (720 + right()) / 2, 0.01);
            break;
        case PrintAlign::Right:
            EXPECT_NEAR(t.rect.right(), right(), 0.01);
            break;
        }
        // The fixture's font is recorded with every text: name, size 12 and not bold.
        EXPECT_EQ(t.font, (PrintFont{QStringLiteral("細明體"), 12, false}));
    }
}

TEST_F(CanvasLayout, LineSpacingSetsTheLineHeight)
{
    canvas.AddParagraph(QStringLiteral("一"));
    const double single = page(0).texts.back().rect.height();
    canvas.setLineSpacing(125);
    canvas.AddParagraph(QStringLiteral("二"));
    EXPECT_NEAR(page(0).texts.back().rect.height(), single * 1.25, 0.01);
}

TEST_F(CanvasLayout, PlaceTextSharesOneLineUntilALineBreak)
{
    // With a top margin of 0 the flow may start at y 200; a larger top margin would raise the
    // start to the margin.
    canvas.setMarginTop(0);
    canvas.setCurrentY(200);
    canvas.setTextAlign(PrintAlign::Right);
    canvas.setFontSize(10);
    canvas.PlaceText(QStringLiteral("頁次:1/2     "));
    canvas.setTextAlign(PrintAlign::Center);
    canvas.setFontSize(12);
    // No line break separates the two pieces, so both share the top at 200; the trailing newline
    // then ends the line.
    canvas.PlaceText(QStringLiteral("配  送  單 \n"));
    const auto& texts = page(0).texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].rect.right(), right(), 0.01);
    EXPECT_DOUBLE_EQ(texts[0].rect.top(), 200);
    EXPECT_DOUBLE_EQ(texts[1].rect.top(), 200);
    EXPECT_NEAR(texts[1].rect.center().x(), (720 + right()) / 2, 0.01);
    // The line break moves to the next line, at the left margin, by the height of the last font.
    EXPECT_NEAR(canvas.currentY(), 200 + texts[1].rect.height(), 0.01);
    EXPECT_DOUBLE_EQ(canvas.currentX(), 720);

    // Left-aligned pieces run on from the current x.
    canvas.setTextAlign(PrintAlign::Left);
    // Left-aligned pieces start at the current x, here 1000, not at the margin.
    canvas.setCurrentX(1000);
    canvas.PlaceText(QStringLiteral("程式編號:"));
    const double end = canvas.currentX();
    EXPECT_NEAR(end, 1000 + page(0).texts.back().rect.width(), 0.01);
    canvas.PlaceText(QStringLiteral("DPX703(A)"));
    EXPECT_DOUBLE_EQ(page(0).texts.back().rect.left(), end);
}

TEST_F(CanvasLayout, TableCellsFollowTheFormat)
{
    canvas.setTextAlign(PrintAlign::Left);
    // A row with fewer cells than the format and one with more.
    canvas.PrintTable(QStringLiteral("^800|<1600|>900|1000;"), QString(),
                      QStringLiteral("1|A01;2|B|3|4|5|6;"), QColor(), Yellow);
    const auto& rows = page(0).rows;
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].cells.size(), 4u);
    EXPECT_EQ(rows[0].cells[2].text, QString());
    EXPECT_EQ(rows[0].cells[3].text, QString());
    ASSERT_EQ(rows[1].cells.size(), 4u);
    EXPECT_EQ(rows[1].cells[3].text, QStringLiteral("4"));
    const PrintAlign expected[] = {PrintAlign::Center, PrintAlign::Left, PrintAlign::Right, PrintAlign::Left};
    double x = 720;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(rows[0].cells[c].align, expected[c]) << c;
        EXPECT_DOUBLE_EQ(rows[0].cells[c].rect.left(), x) << c;
        x += rows[0].cells[c].rect.width();
    }
    // The row is as wide as the columns together: 800 + 1600 + 900 + 1000 = 4300.
    EXPECT_DOUBLE_EQ(rows[0].rect.width(), 4300);
    EXPECT_EQ(rows[0].shade, Yellow);
    // Rows stack with no gap, and the flow ends at the bottom of the last row.
    EXPECT_DOUBLE_EQ(rows[1].rect.top(), rows[0].rect.bottom());
    EXPECT_DOUBLE_EQ(canvas.currentY(), rows[1].rect.bottom());
}

TEST_F(CanvasLayout, TablesArePlacedByTheTextAlignment)
{
    const double middle = (720 + right()) / 2;
    const struct {
        PrintAlign align;
        double left;
    } cases[] = {
        {PrintAlign::Left, 720}, {PrintAlign::Center, middle - 2000}, {PrintAlign::Right, right() - 4000}};
    for (const auto& c : cases) {
        canvas.setTextAlign(c.align);
        canvas.PrintTable(QStringLiteral("<1000|<3000;"), QString(), QStringLiteral("a|b;"));
        EXPECT_NEAR(page(0).rows.back().rect.left(), c.left, 0.01);
    }
}

TEST_F(CanvasLayout, SeparatorsComeFromTheSettings)
{
    // The first character separates cells and the second ends rows, both in the format and in the
    // data.
    canvas.setTableSeparators(QStringLiteral("#;"));
    canvas.PrintTable(QStringLiteral("<1100#<1700;"), QString(), QStringLiteral("料號#物料品稱;"));
    ASSERT_EQ(page(0).rows.size(), 1u);
    EXPECT_EQ(page(0).rows[0].cells[1].text, QStringLiteral("物料品稱"));
}

TEST_F(CanvasLayout, LongCellTextWrapsAndTheRowGrows)
{
    canvas.PrintTable(QStringLiteral("<1000|<1500;"), QString(), QStringLiteral("短|x;"));
    const double one = page(0).rows[0].rect.height();
    canvas.PrintTable(QStringLiteral("<1000|<1500;"), QString(),
                      QStringLiteral("這是一段很長很長的品名需要換行顯示才放得下|x;"));
    const PrintRow& row = page(0).rows[1];
    EXPECT_GT(row.cells[0].lines.size(), 2);
    // Wrapping splits the text into lines without losing or adding characters.
    EXPECT_EQ(row.cells[0].lines.join(QString()), row.cells[0].text);
    // Each line after the first adds one lineHeight to the height of a one-line row; the other
    // cells stretch to the grown row.
    EXPECT_NEAR(row.rect.height(), one + (row.cells[0].lines.size() - 1) * row.lineHeight, 0.01);
    EXPECT_DOUBLE_EQ(row.cells[1].rect.height(), row.rect.height());
}

TEST_F(CanvasLayout, CellsGivenAsCellsStayWholeWhateverTheyHold)
{
    const TableFormat format = TableFormat::parse(QStringLiteral("<800|<3000|>900;"));
    // Given as lists, cells are taken as they are: separator characters inside them are not split.
    // The header list becomes the first row, marked as a header.
    canvas.PrintTable(format, {{"項次", "品名", "數量"}},
                      {{"1", "冷藏;勿壓|上層#下層", "3"}, {"2", "", "4|5"}});
    const auto& rows = page(0).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].cells[1].text, QStringLiteral("冷藏;勿壓|上層#下層"));
    EXPECT_EQ(rows[1].cells[2].text, QStringLiteral("3"));
    EXPECT_EQ(rows[2].cells[2].text, QStringLiteral("4|5"));
    EXPECT_TRUE(rows[0].header);
}

// Forms with fixed rows keep every cell to one line: text too wide is set smaller, down to 60 %
// of the font size, and what still does not fit is cut at the cell's edge, never mid-character;
// a figure is set as small as it takes and never cut.
TEST_F(CanvasLayout, CellsKeptToOneLineAreSetSmallerThenCut)
{
    // In Cut mode the row keeps the one-line height measured by the first table below.
    canvas.setCellOverflow(CellOverflow::Cut);
    const TableFormat format = TableFormat::parse(QStringLiteral("<2400|>600;"));
    canvas.PrintTable(format, {}, {{"短", "3"}});
    const double one = page(0).rows[0].rect.height();
    const QString sixty = QString(QStringLiteral("鮮奶油蛋糕捲")).repeated(10);
    const struct {
        const char* what;
        QStringList cells;
        int column;
        bool whole;
        bool smaller;
    } cases[] = {{"a figure too wide", {"x", "-123456789.25"}, 1, true, true},
                 {"sixty characters", {sixty, "1"}, 0, false, true},
                 {"a line break", {"上層\n下層", "1"}, 0, true, false},
                 {"characters beyond the basic plane at the cut",
                  {QString(QStringLiteral("𠀋🍓")).repeated(20), "1"},
                  0,
                  false,
                  true}};
    PrintFontMetrics metrics;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument appends the row to the table already started, so every case adds
        // exactly one row.
        canvas.PrintTable(format, {}, {c.cells}, QColor(), QColor(), true);
        const PrintRow& row = page(0).rows.back();
        const PrintCell& cell = row.cells[static_cast<size_t>(c.column)];
        EXPECT_DOUBLE_EQ(row.rect.height(), one);
        ASSERT_EQ(cell.lines.size(), 1);
        EXPECT_EQ(cell.text, c.cells[c.column]);
        if (c.smaller && c.whole)
            EXPECT_LT(cell.fontSize, 12 * 0.6); // a figure goes below the floor rather than lose a digit
        else if (c.smaller)
            EXPECT_DOUBLE_EQ(cell.fontSize, 12 * 0.6 + 0.3); // 7.2 points rounded up to the half point
        else
            EXPECT_EQ(cell.fontSize, 0);
        const QString shown = cell.lines.front();
        if (c.whole)
            EXPECT_EQ(shown, PrintFontMetrics::oneLine(cell.text));
        else
            EXPECT_TRUE(cell.text.startsWith(shown) && shown.size() < cell.text.size());
        // The shown text never ends on a high surrogate, so a cut never splits a character outside
        // the basic plane.
        EXPECT_FALSE(shown.back().isHighSurrogate());
        // The fit is measured with the font the cell actually uses, within its width less the
        // padding on both sides.
        PrintFont font = row.font;
        if (cell.fontSize > 0)
            font.size = cell.fontSize;
        EXPECT_LE(metrics.advance(font, shown), cell.rect.width() - 2 * cell.padX);
    }
}

// Figures set against the right side keep the inner space that text set against the left keeps.
TEST_F(CanvasLayout, TextAgainstEitherSideKeepsTheSameInnerSpace)
{
    canvas.setFontSize(11);
    // At 11 points, left and right columns get the same padding of at least 50 twips, while the
    // narrow centred column gets at most 25.
    canvas.PrintTable(QStringLiteral("<1200|>1200|^500;"), QString(), QStringLiteral("650|140|2000;"));
    const PrintRow& row = page(0).rows[0];
    EXPECT_GE(row.cells[0].padX, 50);
    EXPECT_EQ(row.cells[1].padX, row.cells[0].padX);
    // A narrow centred column still holds a four-digit item number on one line.
    EXPECT_LE(row.cells[2].padX, 25);
    EXPECT_EQ(row.cells[2].lines, QStringList{"2000"});
}

TEST_F(CanvasLayout, OneTwipColumnKeepsItsTextAndItsWidth)
{
    canvas.PrintTable(QStringLiteral("<800|>1|>800;"), QString(), QStringLiteral("1|12345.5|3;"));
    const PrintRow& row = page(0).rows[0];
    EXPECT_DOUBLE_EQ(row.cells[1].rect.width(), 1);
    EXPECT_EQ(row.cells[1].text, QStringLiteral("12345.5"));
    // The one-twip column keeps its width, so the third column starts at 720 + 800 + 1 = 1521.
    EXPECT_DOUBLE_EQ(row.cells[2].rect.left(), 720 + 801);
}

TEST_F(CanvasLayout, RowsBreakAtTheBottomMarginAndAppendedTablesRepeatTheirHeader)
{
    // The margins take effect when StartDocument is called again.
    canvas.setMarginTop(1200);
    canvas.setMarginBottom(1000);
    canvas.StartDocument();
    const QString format = QStringLiteral("<1100|<1700|<700;");
    const QString title = QStringLiteral("料號|物料品稱|總計;");
    // The title goes in as a body row of a table with no header, so page 0 holds no header row.
    // The 150 appended rows carry the title as their header, and a header row is repeated at the
    // top of each new page with the fourth-argument shade. Body rows total 1 + 150 = 151.
    canvas.PrintTable(format, QString(), title, QColor(), Yellow);
    for (int i = 0; i < 150; ++i)
        canvas.PrintTable(format, title, QStringLiteral("M%1|品名%1|%1;").arg(i), Yellow, QColor(), true);
    canvas.EndDocument();
    ASSERT_GE(canvas.pageCount(), 3);
    int bodies = 0;
    for (int p = 0; p < canvas.pageCount(); ++p) {
        const auto& rows = page(p).rows;
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front().rect.top(), 1200 - 0.01);
        // Half a twip of slack is allowed where a row meets the bottom margin.
        EXPECT_LE(rows.back().rect.bottom(), page(p).height - 1000 + 0.5) << p;
        // One table throughout; every continuation page starts with the repeated title row.
        for (const PrintRow& r : rows)
            EXPECT_EQ(r.table, 1);
        if (p > 0) {
            EXPECT_TRUE(rows.front().header);
            EXPECT_EQ(rows.front().cells[0].text, QStringLiteral("料號"));
            EXPECT_EQ(rows.front().shade, Yellow);
            EXPECT_EQ(rowsOfTable(p, 1, true), 1);
        } else {
            EXPECT_EQ(rowsOfTable(0, 1, true), 0);
        }
        bodies += rowsOfTable(p, 1, false);
    }
    EXPECT_EQ(bodies, 151);
}

TEST_F(CanvasLayout, HeaderIsNotRepeatedWhenTheCallerBreaksThePage)
{
    canvas.PrintTable(QStringLiteral("<800|<1600;"), QStringLiteral("項次|料號;"), QStringLiteral("1|A;"));
    // After a page break made by the caller, the appended row stays in table 1 but gets no
    // repeated header and starts at the top margin.
    canvas.BreakPage();
    canvas.PrintTable(QStringLiteral("<800|<1600;"), QString(), QStringLiteral("|合 計;"), QColor(), QColor(),
                      true);
    ASSERT_EQ(canvas.pageCount(), 2);
    ASSERT_EQ(page(1).rows.size(), 1u);
    EXPECT_FALSE(page(1).rows[0].header);
    EXPECT_EQ(page(1).rows[0].table, 1);
    EXPECT_DOUBLE_EQ(page(1).rows[0].rect.top(), canvas.marginTop());
}

TEST_F(CanvasLayout, AppendWithoutAnEarlierTableStartsOne)
{
    // With no earlier table, appending starts table 1.
    canvas.PrintTable(QStringLiteral("<800;"), QString(), QStringLiteral("x;"), QColor(), QColor(), true);
    EXPECT_EQ(page(0).rows.at(0).table, 1);
}

TEST_F(CanvasLayout, BordersAreRecordedPerRow)
{
    const TableBorder borders[] = {TableBorder::All, TableBorder::None, TableBorder::Bottom,
                                   TableBorder::TopBottom};
    for (TableBorder b : borders) {
        // Each row records the border setting in force when it was printed.
        canvas.setTableBorder(b);
        canvas.PrintTable(QStringLiteral("<800;"), QString(), QStringLiteral("x;"), QColor(), QColor(), true);
    }
    ASSERT_EQ(page(0).rows.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page(0).rows[i].border, borders[i]);
}

TEST_F(CanvasLayout, TwoPageColumns)
{
    canvas.setMarginTop(700);
    canvas.setMarginBottom(600);
    canvas.StartDocument();
    canvas.setCurrentY(0);
    canvas.setTextAlign(PrintAlign::Center);
    canvas.PlaceText(QStringLiteral("配  送  單 \n"));
    // Columns start below the title, so columnTop is where BreakColumn returns the flow.
    canvas.setPageColumns(2);
    const double columnTop = canvas.currentY();
    const QString format = QStringLiteral("^500|<2400|<600|>600|<1000;");
    const QString title = QStringLiteral("項|品名|單位|數量|備註;");
    canvas.PrintTable(format, title, QStringLiteral("1|品一|包|3|;"));
    const double left = page(0).rows.back().rect.left();
    canvas.BreakColumn();
    EXPECT_DOUBLE_EQ(canvas.currentY(), columnTop);
    canvas.setCurrentY(1376);
    canvas.PrintTable(format, title, QStringLiteral("38|品三十八|包|1|;"));
    const PrintRow& rightRow = page(0).rows.back();
    // The format is 500 + 2400 + 600 + 600 + 1000 = 5100 wide, and the right column starts at
    // least that far right of the left one.
    EXPECT_GT(rightRow.rect.left(), left + 5100 - 1);
    EXPECT_LE(rightRow.rect.right(), right() + 200);
    // Rows 0 and 1 fill the left column; row 2 is the header of the second table, placed at the y
    // set after the column break.
    EXPECT_DOUBLE_EQ(page(0).rows[2].rect.top(), 1376);
    // From the right column the next column is the left one of a new page.
    canvas.BreakColumn();
    EXPECT_EQ(canvas.pageCount(), 2);
    canvas.setPageColumns(1);
    // The alignment is still centre from earlier in this test, so the single-column table is
    // centred on page 2.
    canvas.PrintTable(format, QString(), QStringLiteral("75|品七十五|包|1|;"));
    EXPECT_NEAR(page(1).rows.back().rect.center().x(), (720 + right()) / 2, 0.01);
}

TEST_F(CanvasLayout, RowsOverflowIntoTheRightColumnBeforeANewPage)
{
    canvas.setPageColumns(2);
    // Only the first call starts the table with its header; the other 119 append rows, which fill
    // the left column, then the right column, then a second page.
    for (int i = 0; i < 120; ++i)
        canvas.PrintTable(QStringLiteral("<2000;"), QStringLiteral("品名;"), QStringLiteral("%1;").arg(i),
                          QColor(), QColor(), i > 0);
    const double middle = canvas.pageWidth() / 2;
    bool leftUsed = false, rightUsed = false;
    for (const PrintRow& r : page(0).rows)
        (r.rect.left() < middle ? leftUsed : rightUsed) = true;
    EXPECT_TRUE(leftUsed);
    EXPECT_TRUE(rightUsed);
    EXPECT_GE(canvas.pageCount(), 2);
}

TEST_F(CanvasLayout, LiftedBottomMarginLetsAFooterSitBelowIt)
{
    canvas.setMarginBottom(600);
    canvas.AddParagraph(QStringLiteral("內容"));
    // This puts the footer 100 twips below the line of the bottom margin.
    const double footerY = canvas.pageHeight() - 600 + 100;

    canvas.setCurrentX(canvas.marginLeft());
    canvas.setCurrentY(footerY);
    // With the bottom margin lifted, the text fits at footerY on page 1; restoring it right after
    // keeps the margin for later content.
    canvas.setMarginBottom(0);
    canvas.PlaceText(QStringLiteral("本單據一式兩聯"));
    canvas.setMarginBottom(600);
    EXPECT_EQ(canvas.document().pageCount(), 1);
    EXPECT_DOUBLE_EQ(page(0).texts.back().rect.top(), footerY);

    // Without lifting the margin the same text would not fit and moves to a new page.
    canvas.setCurrentY(footerY);
    canvas.PlaceText(QStringLiteral("本單據一式兩聯"));
    EXPECT_EQ(canvas.document().pageCount(), 2);
}

TEST_F(CanvasLayout, OverlaysDrawOnFinishedPagesWithoutMovingTheFlow)
{
    canvas.AddParagraph(QStringLiteral("第一頁"));
    canvas.BreakPage();
    canvas.AddParagraph(QStringLiteral("第二頁"));
    const double y = canvas.currentY();
    // Overlay pages are numbered from 1, so overlay 1 draws on page(0). Closing the overlay
    // restores the flow position saved when it opened.
    canvas.OpenPageOverlay(1);
    canvas.setCurrentY(400);
    canvas.AddParagraph(QStringLiteral("表頭"));
    canvas.BreakPage(); // no page can be added from an overlay
    canvas.ClosePageOverlay();
    EXPECT_EQ(canvas.pageCount(), 2);
    EXPECT_DOUBLE_EQ(canvas.currentY(), y);
    EXPECT_TRUE(page(0).texts.back().overlay);
    EXPECT_EQ(page(0).texts.back().text, QStringLiteral("表頭"));
    // The break made inside the overlay added no page and drew nothing on page 2.
    EXPECT_EQ(page(1).texts.size(), 1u);
    // With two pages, opening an overlay on page 3 throws.
    EXPECT_THROW(canvas.OpenPageOverlay(3), std::exception);
}

TEST_F(CanvasLayout, APictureKeepsItsRectangle)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The corners (800,500) and (1400,800) become a rectangle 600 wide and 300 high. The null
    // image on the next line is not recorded.
    canvas.DrawPicture(logo, 800, 500, 800 + 600, 500 + 300);
    canvas.DrawPicture(QImage(), 0, 0, 10, 10);
    ASSERT_EQ(page(0).pictures.size(), 1u);
    EXPECT_EQ(page(0).pictures[0].rect, QRectF(800, 500, 600, 300));
}

TEST_F(CanvasLayout, ARowTallerThanAPageIsCutInsteadOfLoopingForever)
{
    canvas.AddParagraph(QStringLiteral("前文"));
    // 20000 characters in a 300-twip column make a row taller than a page. The row must still end
    // within the bottom margin and take few pages.
    canvas.PrintTable(QStringLiteral("<300|<2000;"), QString(),
                      QStringLiteral("%1|x;").arg(QString(20000, QChar(u'長'))));
    canvas.AddParagraph(QStringLiteral("後文"));
    canvas.EndDocument();
    EXPECT_LE(canvas.pageCount(), 3);
    for (const PrintPage& p : canvas.document().pages())
        for (const PrintRow& r : p.rows)
            EXPECT_LE(r.rect.bottom(), p.height - canvas.marginBottom() + 0.5);
}

TEST_F(CanvasLayout, StartDocumentDiscardsEarlierPages)
{
    // The first page plus three breaks give four pages.
    for (int i = 0; i < 3; ++i)
        canvas.BreakPage();
    canvas.EndDocument();
    EXPECT_EQ(canvas.pageCount(), 4);
    // Starting again drops every earlier page, and the new text sits at the top margin of a single
    // page.
    canvas.StartDocument();
    canvas.AddParagraph(QStringLiteral("新"));
    canvas.EndDocument();
    EXPECT_EQ(canvas.pageCount(), 1);
    EXPECT_DOUBLE_EQ(page(0).texts[0].rect.top(), canvas.marginTop());
}

TEST_F(CanvasLayout, EndDocumentRaisesEndDocBeforeItReturns)
{
    int raised = 0;
    QObject::connect(&canvas, &PrintCanvas::EndDoc, [&] { ++raised; });
    canvas.AddParagraph(QStringLiteral("x"));
    canvas.EndDocument();
    // The signal is raised once, before EndDocument returns.
    EXPECT_EQ(raised, 1);
}

TEST_F(CanvasLayout, LandscapePagesAreWide)
{
    // The orientation takes effect from the next StartDocument.
    canvas.setOrientation(PrintCanvas::Orientation::Landscape);
    canvas.StartDocument();
    canvas.AddParagraph(QStringLiteral("x"));
    EXPECT_GT(page(0).width, page(0).height);
    EXPECT_DOUBLE_EQ(canvas.pageHeight(), page(0).height);
}

TEST_F(CanvasLayout, PreviewPageStaysWithinTheDocument)
{
    for (int i = 0; i < 4; ++i)
        canvas.BreakPage();
    canvas.EndDocument();
    canvas.setPreviewPage(9);
    // Preview pages count from 1 and are clamped to the five pages: 9 becomes 5 and 0 becomes 1.
    EXPECT_EQ(canvas.previewPage(), 5);
    canvas.setPreviewPage(0);
    EXPECT_EQ(canvas.previewPage(), 1);
}

} // namespace

namespace
{

TEST(CanvasTopMargin, FlowStartsNoHigherThanTheTopMargin)
{
    PrintCanvas canvas;
    canvas.setMarginTop(700);
    canvas.StartDocument();
    // A y above the top margin is raised to the margin, for placed text and tables alike.
    canvas.setCurrentY(0);
    canvas.PlaceText(QStringLiteral("配  送  單 \n"));
    EXPECT_DOUBLE_EQ(canvas.document().page(0).texts[0].rect.top(), 700);
    canvas.setCurrentY(100);
    canvas.PrintTable(QStringLiteral("<1000;"), QString(), QStringLiteral("x;"));
    EXPECT_DOUBLE_EQ(canvas.document().page(0).rows[0].rect.top(), 700);
    // A top margin of 0 lets the layout place its head wherever it wants.
    canvas.setMarginTop(0);
    canvas.BreakPage();
    canvas.setCurrentY(500);
    canvas.AddParagraph(QStringLiteral("配  送  單 "));
    EXPECT_DOUBLE_EQ(canvas.document().page(1).texts[0].rect.top(), 500);
}

} // namespace
