#include "print/PdfOutput.h"
#include "platform/FileReplace.h"
#include "print/PdfSyntax.h"
#include "print/PrintCanvas.h"
#include "print/PrintPdfWriter.h"
#include "print/PrintRenderer.h"
#include "support/SpooledPrint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <random>
#include <sys/mount.h>
#include <unistd.h>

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

/**
 * The share of pixels of \a written that no pixel of \a painted within one pixel matches to a
 * third of the grey scale: two rasterisers' anti-aliasing of the same drawing stays near none,
 * where a glyph, rule or fill out of place by a point or more (at 150 dpi) does not.
 */
double misplacedInk(const QImage& written, const QImage& painted)
{
    qint64 misplaced = 0;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            const int grey = written.constScanLine(y)[x];
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int py = y + dy;
                    const int px = x + dx;
                    matched = py >= 0 && px >= 0 && py < painted.height() && px < painted.width() &&
                              std::abs(painted.constScanLine(py)[px] - grey) <= 85;
                }
            misplaced += matched ? 0 : 1;
        }
    }
    return double(misplaced) / (double(written.width()) * written.height());
}

// Everything a page can hold: a shaded header, text cut at a column narrower than one character,
// other fonts, a picture; on a second page, in landscape, bold (made bold by drawing twice: UKai
// has no bold face).
void buildEveryKindOfDrawing(PrintCanvas& canvas)
{
    canvas.setFontName(QStringLiteral("細明體"));
    canvas.StartDocument();
    canvas.setFontSize(11);
    QImage logo(120, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter(&logo).fillRect(10, 5, 100, 30, QColor(0, 0, 160));
    canvas.DrawPicture(logo, 8000, 300, 10400, 1100);
    canvas.PrintTable(QStringLiteral("<800|<100|<3000|>900;"), QStringLiteral("項次|窄|品名|數量;"),
                      QStringLiteral("1|高麗菜|高麗菜 (有機) 一顆約 1.2 公斤|12;2|雞蛋|雞蛋 10 入|1,250;"),
                      QColor(200, 230, 255));
    canvas.setFontName(QStringLiteral("Arial"));
    canvas.AddParagraph(QStringLiteral("Delivered by / received by: ____________"));
    // A Type 1 face cannot be embedded as it is: its glyphs are drawn as shapes.
    canvas.setFontName(QStringLiteral("Nimbus Sans"));
    canvas.AddParagraph(QStringLiteral("Type 1"));
    canvas.setOrientation(PrintCanvas::Orientation::Landscape);
    canvas.BreakPage();
    canvas.setFontName(QStringLiteral("標楷體"));
    canvas.setTextAlign(PrintAlign::Center);
    canvas.setFontSize(16);
    canvas.setFontBold(true);
    canvas.PlaceText(QStringLiteral("配  送  單 \n"));
    canvas.setFontBold(false);
    canvas.setTextAlign(PrintAlign::Left);
    canvas.AddParagraph(QStringLiteral("收貨人簽名: _______________"));
    canvas.EndDocument();
}

TEST(PdfOutput, PagesLookAsThePainterDrawsThemWithTheirTextOnce)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    PrintCanvas canvas;
    buildEveryKindOfDrawing(canvas);
    ASSERT_EQ(canvas.pageCount(), 2);
    const QString path = dir.filePath(QStringLiteral("drawn.pdf"));
    canvas.SavePdf(path);

    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                         path, dir.filePath(QStringLiteral("page"))});
    for (int p = 0; p < 2; ++p) {
        const QImage written = QImage(dir.filePath(QStringLiteral("page-%1.pgm").arg(p + 1)))
                                   .convertToFormat(QImage::Format_Grayscale8);
        const QImage painted = PrintRenderer::renderImage(canvas.document().page(p), 150)
                                   .convertToFormat(QImage::Format_Grayscale8);
        // The file's page is in whole points, the painted one in twips: a pixel more or less.
        ASSERT_LE((written.size() - painted.size()).width(), 1) << "page " << p + 1;
        const QRect common(QPoint(0, 0), written.size().boundedTo(painted.size()));
        // A rule of 12 twips drawn by poppler at its minimum width of a pixel accounts for the
        // little that the first page keeps: a text a point out of place triples it.
        EXPECT_LT(misplacedInk(written.copy(common), painted.copy(common)), p == 0 ? 0.00025 : 0.0001)
            << "page " << p + 1;
    }

    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("配")), 1) << text.toStdString(); // bold, drawn twice
    for (const char* expected : {"高麗菜 (有機)", "1,250", "Delivered by / received by", "收貨人簽名"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    const QString fonts = runTool(QStringLiteral("pdffonts"), {path});
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(lines.size(), 3) << fonts.toStdString(); // UMing, Liberation Sans, UKai
    for (const QString& line : lines) {
        // Columns: name type encoding emb sub uni object ID.
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 7);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString(); // embedded
        EXPECT_EQ(cols[cols.size() - 3], QStringLiteral("yes")) << line.toStdString(); // mapped to Unicode
    }
}

// The pages are written on the writer's own thread: a disk that fills on the way is still the
// failure of the file, and the old file stays.
TEST(PdfOutput, ADiskThatFillsWhileThePagesAreWrittenKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QByteArray where = QFile::encodeName(dir.path());
    if (::geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    {
        QFile old(path);
        old.open(QIODevice::WriteOnly);
        old.write("old copy");
        // A few blocks left: the file starts and fills the disk part way through.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        filler.write(QByteArray(64 * 1024 - 4096 - 12 * 1024, 'x'));
    }
    PrintCanvas canvas;
    buildLongNote(canvas);
    int error = 0;
    try {
        canvas.SavePdf(path);
    } catch (const FileWriteFailure& failure) {
        error = failure.error();
    }
    EXPECT_EQ(error, ENOSPC);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old copy"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("note.pdf")}));
    ::umount2(where.constData(), MNT_DETACH);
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

// Page streams spell their numbers by a quick path; it must round as the exact decimal
// expansion does, halves and near-halves included, or a rule moves by a hair between runs.
TEST(PdfOutput, NumbersAreSpelledAsTheirExactDecimalExpansionRounds)
{
    const auto exact = [](double value, int decimals) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        std::string text(buf, end);
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    std::vector<double> values = {
        0,        -0.0, 1,         -1,   0.5,       0.125,   0.00005,  -0.00005, 2.5e-7,   123.45,  -123.45,
        841.8999, 1e-9, 999999999, 1e12, 0.1 + 0.2, 1.0 / 3, -2.0 / 3, 0.99995,  0.999949, 14.0001, 0.0625};
    std::mt19937_64 random(703);
    std::uniform_real_distribution<double> twips(-20000, 20000);
    for (int i = 0; i < 20000; ++i)
        values.push_back(twips(random) / (i % 2 ? 20 : 7));
    for (const int decimals : {0, 3, 4, 6})
        for (const double value : values) {
            std::string spelled;
            pdfsyntax::appendNumber(spelled, value, decimals);
            ASSERT_EQ(spelled, exact(value, decimals)) << value << " to " << decimals << " decimals";
        }
}

// Pages drawn faster than they are packed fill the queue; the drawing side then waits for room and
// must be woken again, and every object must still land where the offsets say.
TEST(PdfOutput, AQueueFullerThanItsLimitIsWrittenWholeAndInOrder)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::vector<qint64> offsets;
    {
        PdfOutput output(buffer);
        output.raw("%PDF-1.4\n");
        for (int object = 1; object <= 48; ++object) {
            std::string page = output.pageBuffer();
            for (int i = 0; page.size() < 1024 * 1024; ++i)
                page += std::to_string(i * object) + ' ';
            if (object % 3 == 0)
                output.object(object, "<< /Page " + QByteArray::number(object) + " >>");
            else
                output.stream(object, QByteArray(), std::move(page));
        }
        output.drain();
        offsets = output.offsets();
        EXPECT_EQ(output.size(), buffer.size());
        EXPECT_TRUE(output.ok());
        output.end();
    }
    const QByteArray written = buffer.data();
    ASSERT_EQ(offsets.size(), 49u);
    for (int object = 1; object <= 48; ++object)
        EXPECT_TRUE(written.mid(offsets[size_t(object)]).startsWith(QByteArray::number(object) + " 0 obj\n"))
            << object;
}
