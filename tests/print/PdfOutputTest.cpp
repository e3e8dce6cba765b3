#include "print/PrintCanvas.h"
#include "print/PrintPdfWriter.h"
#include "print/PrintRenderer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void buildNote(PrintCanvas& canvas)
{
    canvas.setFontName(QStringLiteral("細明體"));
    canvas.StartDocument();
    canvas.setCurrentY(200);
    canvas.setTextAlign(PrintAlign::Center);
    canvas.setFontSize(14);
    canvas.setFontBold(true);
    canvas.PlaceText(QStringLiteral("配  送  單 \n"));
    canvas.setFontSize(12);
    canvas.setFontBold(false);
    canvas.PrintTable(QStringLiteral("<800|<1600|<3000|<800|>900|>800|>1200|<2000;"),
                      QStringLiteral("項次|料號|品名|單位|單價|數量|金額|備註;"),
                      QStringLiteral("1|A001|高麗菜|顆|35|2|70|;2|B002|雞蛋|盒|60|1|60|冷藏;"),
                      QColor(255, 255, 0));
    canvas.BreakPage();
    canvas.setFontName(QStringLiteral("標楷體"));
    canvas.AddParagraph(QStringLiteral("送貨員: ____________ 收貨人簽名: _______________"));
    canvas.EndDocument();
}

TEST(PdfOutput, ChineseTextArrivesWithEmbeddedFonts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    PrintCanvas canvas;
    buildNote(canvas);
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    canvas.SavePdf(path);

    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* expected : {"配", "高麗菜", "雞蛋", "冷藏", "項次", "收貨人簽名"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2); // two pages

    const QString fonts = runTool(QStringLiteral("pdffonts"), {path});
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        // Columns: name type encoding emb sub uni object ID; every font must be embedded.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 6);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }
}

// A note of many pages, each row's text its own, so that a page out of place shows.
void buildLongNote(PrintCanvas& canvas)
{
    canvas.setFontName(QStringLiteral("細明體"));
    canvas.StartDocument();
    QString body;
    for (int i = 1; i <= 150; ++i)
        body += QStringLiteral("%1|品名%1|顆|%2;").arg(i).arg(i * 3);
    canvas.PrintTable(QStringLiteral("<800|<3000|<800|>900;"), QStringLiteral("項次|品名|單位|數量;"), body);
    canvas.AddParagraph(QStringLiteral("收貨人簽名"));
    canvas.EndDocument();
}

TEST(PdfOutput, AStreamedDocumentHandsOverTheSamePagesAndHoldsOne)
{
    PrintCanvas kept;
    buildLongNote(kept);
    ASSERT_GE(kept.pageCount(), 3);

    QTemporaryDir dir;
    const QString streamedPath = dir.filePath(QStringLiteral("streamed.pdf"));
    PrintPdfStream stream(streamedPath);
    PrintCanvas streamed;
    std::vector<PrintPage> handed;
    size_t mostKept = 0;
    streamed.setPageSink([&](const PrintPage& page) {
        mostKept = std::max(mostKept, streamed.document().pages().size());
        handed.push_back(page);
        stream.addPage(page);
    });
    buildLongNote(streamed);
    stream.finish();

    EXPECT_EQ(streamed.pageCount(), kept.pageCount());
    EXPECT_TRUE(streamed.document().pages().empty());
    EXPECT_LE(mostKept, 2u); // the page handed over and the one the flow went on to
    ASSERT_EQ(static_cast<int>(handed.size()), kept.pageCount());
    for (int p = 0; p < kept.pageCount(); ++p) {
        const PrintPage& a = kept.document().page(p);
        const PrintPage& b = handed[static_cast<size_t>(p)];
        ASSERT_EQ(a.rows.size(), b.rows.size()) << "page " << p + 1;
        for (size_t r = 0; r < a.rows.size(); ++r) {
            EXPECT_EQ(a.rows[r].rect, b.rows[r].rect);
            for (size_t c = 0; c < a.rows[r].cells.size(); ++c)
                EXPECT_EQ(a.rows[r].cells[c].text, b.rows[r].cells[c].text);
        }
        ASSERT_EQ(a.texts.size(), b.texts.size());
        for (size_t t = 0; t < a.texts.size(); ++t)
            EXPECT_EQ(a.texts[t].text, b.texts[t].text);
    }

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString keptPath = dir.filePath(QStringLiteral("kept.pdf"));
    kept.SavePdf(keptPath);
    const auto text = [](const QString& path) {
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    };
    EXPECT_EQ(text(streamedPath), text(keptPath));
    EXPECT_EQ(text(streamedPath).count(QLatin1Char('\f')), kept.pageCount());
}

TEST(PdfOutput, UnwritablePathIsAFailure)
{
    PrintCanvas canvas;
    buildNote(canvas);
    EXPECT_THROW(canvas.SavePdf(QStringLiteral("/nonexistent-folder/x.pdf")), std::exception);
}

TEST(PdfOutput, RendersOntoAnImage)
{
    PrintCanvas canvas;
    buildNote(canvas);
    const QImage image = PrintRenderer::renderImage(canvas.document().page(0), 72);
    EXPECT_NEAR(image.width(), canvas.document().page(0).width / 20, 1);
    // Ink where the title and the yellow header row are.
    bool yellow = false;
    for (int y = 0; y < image.height() && !yellow; ++y)
        for (int x = 0; x < image.width() && !yellow; ++x)
            yellow = image.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_TRUE(yellow);
    if (qEnvironmentVariableIsSet("DPX_KEEP_RENDER"))
        PrintRenderer::renderImage(canvas.document().page(0), 110)
            .save(qEnvironmentVariable("DPX_KEEP_RENDER"));
}

} // namespace
