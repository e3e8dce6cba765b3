/*
 * Tests ReportPreview, which wraps a PrintCanvas in a fixed report layout. ResetPage sets the
 * canvas's margins, font, separators and zoom and sizes the export grid; AddFGLine splits lines
 * into that grid using the canvas's current separators; each page drawn afterwards gains a heading
 * band, footer and logo as overlay items. The fixture sets the customer name and a fixed clock
 * before Load, so the heading and print-time texts are exact, and TearDown resets the globals.
 * Page content comes from drawNumberedPages, and the PDF test reads its output back with pdftotext
 * when that tool is installed.
 */
#include "reports/ReportPreview.h"
#include "app/globals.h"
#include "print/TableFormat.h"
#include "support/NumberedPages.h"
#include "support/RecordingUi.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class ReportPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Load and any drawing; heading and footer texts are compared with this value.
        CustName = QStringLiteral("好味道連鎖餐飲");
        // A fixed clock makes the print-time text exact.
        preview.setClock([] { return QDateTime(QDate(2021, 3, 5), QTime(14, 5, 9)); });
        preview.Load();
    }
    void TearDown() override { app::resetGlobals(); }

    void buildPages(int pages) { drawNumberedPages(preview.vsp(), pages); }
    // Returns the first text on the page that starts with prefix, or null; the pointer refers into
    // page.texts, so it is valid only while that page is unchanged.
    static const PrintText* find(const PrintPage& page, const QString& prefix)
    {
        for (const PrintText& t : page.texts)
            if (t.text.startsWith(prefix))
                return &t;
        return nullptr;
    }

    ScopedRecordingUi recording;
    ReportPreview preview;
};

TEST_F(ReportPreviewTest, ResetPagePutsTheCanvasIntoTheReportLayout)
{
    PrintCanvas& vsp = preview.vsp();
    // Each setting is first moved off the report layout, so every check after ResetPage proves
    // that ResetPage rewrote it.
    vsp.setFontBold(true);
    vsp.setTextAlign(PrintAlign::Right);
    vsp.setTableSeparators(QStringLiteral("|;"));
    vsp.setZoom(80);
    preview.ResetPage(9);
    EXPECT_EQ(vsp.tableSeparators(), QStringLiteral("#;"));
    EXPECT_EQ(vsp.tableBorder(), TableBorder::All);
    // Margins are in twips; the left 720 and bottom 1000 come back in the footer positions checked
    // below.
    EXPECT_EQ(vsp.marginTop(), 1200);
    EXPECT_EQ(vsp.marginBottom(), 1000);
    EXPECT_EQ(vsp.marginLeft(), 720);
    EXPECT_EQ(vsp.lineSpacing(), 120);
    EXPECT_EQ(vsp.font(), (PrintFont{QStringLiteral("標楷體"), 10, false}));
    EXPECT_EQ(vsp.textAlign(), PrintAlign::Left);
    EXPECT_EQ(vsp.zoom(), PrintCanvas::PageView);
    // Nine columns here; without a count the grid is 100 columns wide and export is not offered.
    EXPECT_EQ(preview.fgList().columnCount(), 9);
    EXPECT_TRUE(preview.exportOffered());

    preview.ResetPage();
    EXPECT_EQ(preview.fgList().columnCount(), 100);
    EXPECT_FALSE(preview.exportOffered());
}

TEST_F(ReportPreviewTest, AddFGLineFillsTheExportGrid)
{
    preview.ResetPage(3);
    preview.AddFGLine(QStringLiteral("分店配送統計表"));
    // After ResetPage '#' splits cells and ';' ends a line, so this line and the next one, without
    // ';', give the same row.
    preview.AddFGLine(QStringLiteral("訂貨日期：#2021/03/05;"));
    preview.AddFGLine(QStringLiteral("訂貨日期：#2021/03/05"));
    preview.AddFGLine(QStringLiteral("a#b;;")); // only one closing separator goes
    // An empty line still adds a row, with every cell empty.
    preview.AddFGLine(QString());
    // Five cells into a three-column grid: cells past the column count are dropped, leaving 1, 2,
    // 3.
    preview.AddFGLine(QStringLiteral("1#2#3#4#5"));
    // The report switched to "|" after ResetPage: the grid follows the canvas.
    preview.vsp().setTableSeparators(QStringLiteral("|;"));
    preview.AddFGLine(QStringLiteral("料號|物料品稱|總計;"));

    // g is a reference, so after the ResetPage below the same grid is seen emptied.
    const ExportGrid& g = preview.fgList();
    ASSERT_EQ(g.rowCount(), 7);
    // A line with no separator fills the first cell, and the rest are padded to the column count.
    EXPECT_EQ(g.row(0), QStringList({"分店配送統計表", "", ""}));
    EXPECT_EQ(g.row(1), g.row(2));
    EXPECT_EQ(g.row(1), QStringList({"訂貨日期：", "2021/03/05", ""}));
    EXPECT_EQ(g.row(3), QStringList({"a", "b;", ""}));
    EXPECT_EQ(g.row(4), QStringList({"", "", ""}));
    EXPECT_EQ(g.row(5), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g.row(6), QStringList({"料號", "物料品稱", "總計"}));

    // ResetPage clears the rows even when the column count stays the same.
    preview.ResetPage(3);
    EXPECT_EQ(g.rowCount(), 0);
}

TEST_F(ReportPreviewTest, EveryPageCarriesHeadingFooterAndLogo)
{
    preview.ResetPage(4);
    preview.fvHeader = QStringLiteral("分店配送統計表");
    preview.fvProgID = QStringLiteral("DPX703(A)");
    buildPages(5);
    const PrintDocumentModel& doc = preview.vsp().document();
    ASSERT_EQ(doc.pageCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const PrintPage& page = doc.page(i);
        // Right edge of the text area: the page width less the same 720 used for the left margin.
        const double right = page.width - 720;
        const PrintText* cust = find(page, CustName);
        const PrintText* title = find(page, QStringLiteral("分店配送統計表"));
        const PrintText* time = find(page, QStringLiteral("列印時間: "));
        const PrintText* prog = find(page, QStringLiteral("程式編號:"));
        const PrintText* number = find(page, QStringLiteral("頁次:"));
        ASSERT_TRUE(cust && title && time && prog && number) << i;
        EXPECT_TRUE(cust->overlay);
        // Heading tops are fixed: customer name 400, title 700, print time 900.
        EXPECT_DOUBLE_EQ(cust->rect.top(), 400);
        EXPECT_EQ(cust->font, (PrintFont{QStringLiteral("標楷體"), 12, false}));
        EXPECT_EQ(cust->align, PrintAlign::Center);
        EXPECT_DOUBLE_EQ(title->rect.top(), 700);
        EXPECT_EQ(title->font, (PrintFont{QStringLiteral("標楷體"), 15, true}));
        EXPECT_EQ(time->text, QStringLiteral("列印時間: 2021/03/05 14:05:09"));
        EXPECT_DOUBLE_EQ(time->rect.top(), 900);
        EXPECT_NEAR(time->rect.right(), right, 0.01);
        EXPECT_EQ(time->font, (PrintFont{QStringLiteral("標楷體"), 8, true}));
        EXPECT_EQ(prog->text, QStringLiteral("程式編號:DPX703(A)"));
        EXPECT_DOUBLE_EQ(prog->rect.left(), 720);
        // The footer starts 150 twips into the bottom margin: page height less 1000 plus 150.
        EXPECT_DOUBLE_EQ(prog->rect.top(), page.height - 1000 + 150);
        // The number shows the total, so page index 2 reads 3 of 5.
        EXPECT_EQ(number->text, QStringLiteral("頁次:%1/5").arg(i + 1));
        EXPECT_DOUBLE_EQ(number->rect.top(), prog->rect.top());
        EXPECT_NEAR(number->rect.right(), right, 0.01);
        // The customer name appears twice: heading and footer.
        int custs = 0;
        for (const PrintText& t : page.texts)
            custs += t.text == CustName;
        // The customer name appears once in the heading and once in the footer.
        EXPECT_EQ(custs, 2);
        ASSERT_EQ(page.pictures.size(), 1u);
        const QSizeF logo = ReportPreview::pictureTwips(preview.imgLogo());
        // The built-in logo sits at 800, 500 at its natural twips size.
        EXPECT_EQ(page.pictures[0].rect, QRectF(800, 500, logo.width(), logo.height()));
        EXPECT_TRUE(page.pictures[0].overlay);
    }
}

// The logo keeps its place but fits the heading band: scaled down, never up, its aspect kept, it
// ends above the first line of the page's content and clear of the centred heading texts.
TEST_F(ReportPreviewTest, TheLogoFitsTheHeadingBandWhateverItsSize)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QSize pixels;
        int dpi;
        bool scaledDown;
    } cases[] = {{"a photo", {2000, 1000}, 96, true},
                 {"a tall picture", {200, 900}, 96, true},
                 {"a small mark", {60, 20}, 96, false},
                 {"a print logo", {300, 100}, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture(c.pixels, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        // The dpi becomes dots per metre, so 96 dpi gives about 3780.
        picture.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        picture.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        // LogoFile is the global Load reads, so a fresh ReportPreview below loads this case's
        // file.
        LogoFile = dir.filePath(QStringLiteral("%1.png").arg(c.what));
        ASSERT_TRUE(picture.save(LogoFile));
        ReportPreview report;
        report.setClock([] { return QDateTime(QDate(2021, 3, 5), QTime(14, 5, 9)); });
        report.Load();
        report.fvHeader = QStringLiteral("分店配送統計表");
        report.ResetPage(7);
        PrintCanvas& vsp = report.vsp();
        vsp.StartDocument();
        vsp.setFontSize(12);
        vsp.AddParagraph(QStringLiteral("訂貨日期：2021/03/05"));
        const TableFormat format = TableFormat::parse(QStringLiteral("<1100|<1700|<700|<700|1070;"));
        // Eighty table rows force at least two pages, so continuation pages are checked too.
        for (int i = 0; i < 80; ++i)
            vsp.PrintTable(format, {{"料號", "物料品稱", "總計", "單位", "S01"}},
                           {{"A1", "白菜", "1", "包", "1"}}, QColor(), QColor(), true);
        vsp.EndDocument();
        ASSERT_GE(vsp.pageCount(), 2);

        const QSizeF natural = ReportPreview::pictureTwips(report.imgLogo());
        for (const PrintPage& page : vsp.document().pages()) {
            ASSERT_EQ(page.pictures.size(), 1u);
            const QRectF logo = page.pictures[0].rect;
            EXPECT_EQ(logo.topLeft(), QPointF(800, 500));
            // The width-to-height ratio must stay within 0.01 of the natural ratio.
            EXPECT_NEAR(logo.width() / logo.height(), natural.width() / natural.height(), 0.01);
            if (c.scaledDown)
                EXPECT_LT(logo.width(), natural.width());
            else
                EXPECT_EQ(logo.size(), natural);
            // Content top is the smallest top among non-overlay texts and all rows; it starts at
            // the page height, so a page with neither still compares.
            double content = page.height;
            for (const PrintText& t : page.texts)
                if (!t.overlay)
                    content = qMin(content, t.rect.top());
            for (const PrintRow& r : page.rows)
                content = qMin(content, r.rect.top());
            EXPECT_LT(logo.bottom(), content);
            // The logo's right edge must lie left of the customer-name and title overlays.
            for (const PrintText& t : page.texts)
                if (t.overlay && (t.text == CustName || t.text == report.fvHeader))
                    EXPECT_LT(logo.right(), t.rect.left()) << t.text.toStdString();
        }
    }
}

TEST_F(ReportPreviewTest, AnEmptyTitleChangesNothingElse)
{
    preview.ResetPage();
    preview.fvHeader.clear();
    buildPages(1);
    const PrintPage& page = preview.vsp().document().page(0);
    EXPECT_TRUE(find(page, QStringLiteral("列印時間: ")));
    EXPECT_TRUE(find(page, QStringLiteral("頁次:1/1")));
    // Six texts in all, so an empty title adds no text and removes none of the others.
    EXPECT_EQ(page.texts.size(), 1u + 5u); // the body line, two customer names, time, code, page number
}

TEST_F(ReportPreviewTest, ANewReportReplacesTheLastOne)
{
    preview.ResetPage(2);
    preview.AddFGLine(QStringLiteral("old"));
    buildPages(3);
    // A second ResetPage clears the grid, and the next drawing replaces the three earlier pages.
    preview.ResetPage(2);
    preview.fvHeader = QStringLiteral("分店配送表-2021/03/05");
    buildPages(1);
    EXPECT_EQ(preview.vsp().pageCount(), 1);
    EXPECT_EQ(preview.fgList().rowCount(), 0);
    EXPECT_TRUE(find(preview.vsp().document().page(0), QStringLiteral("分店配送表-2021/03/05")));
    EXPECT_TRUE(find(preview.vsp().document().page(0), QStringLiteral("頁次:1/1")));
}

TEST_F(ReportPreviewTest, LogoFileThatIsMissingOrNotAPictureKeepsTheBuiltInLogo)
{
    QTemporaryDir dir;
    // A .bmp name that holds plain text, not an image.
    const QString notPicture = dir.filePath(QStringLiteral("logo.bmp"));
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage red(30, 12, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));

    const struct {
        QString path;
        bool replaced;
    } cases[] = {{dir.filePath(QStringLiteral("missing.bmp")), false}, {notPicture, false}, {picture, true}};
    for (const auto& c : cases) {
        LogoFile = c.path;
        ReportPreview fresh;
        fresh.Load();
        // A replacement is detected by its 30×12 size, and the logo is never null in any case.
        EXPECT_EQ(fresh.imgLogo().size() == QSize(30, 12), c.replaced) << c.path.toStdString();
        EXPECT_FALSE(fresh.imgLogo().isNull());
    }
    // Bad logo files raise no message box.
    EXPECT_TRUE(recording->boxes.isEmpty());
}

} // namespace

namespace
{

// A summary as the store delivery report lays it out: heading lines, a yellow title row, one
// appended line per material, and the closing amount.
TEST_F(ReportPreviewTest, SummaryReportReadsBackFromItsPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QColor yellow(255, 255, 0);
    preview.fvHeader = QStringLiteral("分店配送統計表");
    preview.fvProgID = QStringLiteral("DPX703(A)");
    preview.ResetPage(9);
    PrintCanvas& vsp = preview.vsp();
    vsp.StartDocument();
    // Separators are switched to "|;" after ResetPage, and both the canvas and the grid follow
    // that change.
    vsp.setTableSeparators(QStringLiteral("|;"));
    vsp.setTextAlign(PrintAlign::Left);
    vsp.setFontSize(12);
    vsp.AddParagraph(QStringLiteral("訂貨日期：2021/03/05"));
    vsp.AddParagraph(QStringLiteral("分店：S01,S02,S03"));
    vsp.setCurrentY(vsp.currentY() + 200);
    vsp.setTextAlign(PrintAlign::Center);
    vsp.setFontSize(9);
    const QString format = QStringLiteral("<1100|<1700|<700|<700|1070|1070|1070;");
    const QString title = QStringLiteral("料號|物料品稱|總計|單位|S01|S02|S03;");
    // The title row is printed once with a yellow background before the lines.
    vsp.PrintTable(format, QString(), title, QColor(), yellow);
    const QStringList names = {QStringLiteral("高麗菜"), QStringLiteral("雞蛋"), QStringLiteral("豬絞肉"),
                               QStringLiteral("青江菜"), QStringLiteral("沙拉油（大桶裝，每桶十八公升）")};
    for (int i = 0; i < 120; ++i) {
        // Builds one line per material: for i = 5 it reads A0006, the first name again (5 mod 5 =
        // 0), 15, 包, 5, an empty S02 cell and 10.
        const QString line = QStringLiteral("A%1|%2|%3|包|%4||%5;")
                                 .arg(i + 1, 4, 10, QLatin1Char('0'))
                                 .arg(names[i % names.size()])
                                 .arg(i * 3)
                                 .arg(i)
                                 .arg(i * 2);
        // Each line passes the title and yellow as its header arguments; the per-page check below
        // expects the title text on every page.
        vsp.PrintTable(format, title, line, yellow, QColor(), true);
        // The same line goes to the export grid, giving the 120 rows checked at the end.
        preview.AddFGLine(line);
    }
    vsp.setCurrentY(vsp.currentY() + 150);
    vsp.setTextAlign(PrintAlign::Left);
    vsp.setFontSize(12);
    vsp.AddParagraph(QStringLiteral("總金額:12,345"));
    vsp.EndDocument();
    ASSERT_GE(vsp.pageCount(), 3);

    QTemporaryDir dir;
    // When DPX_KEEP_PDF is set, the PDF is written to that path and kept after the test.
    const QString path = qEnvironmentVariableIsSet("DPX_KEEP_PDF")
                             ? qEnvironmentVariable("DPX_KEEP_PDF")
                             : dir.filePath(QStringLiteral("summary.pdf"));
    vsp.SavePdf(path);
    QProcess p;
    // -layout keeps the rows in line, and the output is split into pages on form feeds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    for (int i = 0; i < vsp.pageCount(); ++i) {
        // value(i) yields an empty string for a missing page, so a short PDF fails the checks
        // instead of crashing.
        const QString& text = pages.value(i);
        EXPECT_TRUE(text.contains(QStringLiteral("頁次:%1/%2").arg(i + 1).arg(vsp.pageCount()))) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("物料品稱"))) << i; // the title row on every page
        EXPECT_TRUE(text.contains(QStringLiteral("好味道連鎖餐飲"))) << i;
    }
    EXPECT_TRUE(pages.value(vsp.pageCount() - 1).contains(QStringLiteral("總金額:12,345")));
    EXPECT_EQ(preview.fgList().rowCount(), 120);
}

} // namespace
