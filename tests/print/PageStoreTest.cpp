#include "platform/Failure.h"
#include "print/PrintCanvas.h"
#include "print/PrintDocumentModel.h"
#include "print/PrintPagePacking.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{

// A long document with what a report puts on its pages: a picture, shaded header rows repeated on
// every page, cells cut and wrapped, and after the last page an overlay on the first.
void layOut(PrintCanvas& canvas)
{
    canvas.setFontName(QStringLiteral("細明體"));
    canvas.setFontSize(12);
    canvas.StartDocument();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    canvas.DrawPicture(logo, 500, 500, 1300, 900);
    QString body;
    for (int i = 1; i <= 400; ++i)
        body += QStringLiteral("%1|品名%2 很長很長很長的規格說明會被換行|%3;").arg(i).arg(i).arg(i * 2.5);
    canvas.PrintTable(QStringLiteral("^800|<2400|>1200;"), QStringLiteral("序號|品名|數量;"), body,
                      QColor(220, 220, 220), QColor(), false);
    const int pages = canvas.pageCount();
    for (int page = 1; page <= pages; ++page) {
        canvas.OpenPageOverlay(page);
        canvas.setCurrentY(300);
        canvas.AddParagraph(QStringLiteral("第 %1 頁, 共 %2 頁").arg(page).arg(pages));
        canvas.ClosePageOverlay();
    }
    canvas.EndDocument();
}

} // namespace

// A document packed as it is laid out reads back page for page as the one kept whole, overlays
// written into packed pages included.
TEST(PageStore, APackedDocumentReadsBackAsTheOneKeptWhole)
{
    PrintCanvas whole;
    layOut(whole);
    PrintCanvas packed;
    packed.setPackingThreshold(0);
    layOut(packed);

    ASSERT_GT(whole.pageCount(), 10);
    ASSERT_EQ(packed.pageCount(), whole.pageCount());
    EXPECT_EQ(whole.document().packedPages(), 0);
    EXPECT_GE(packed.document().packedPages(), whole.pageCount() - PrintDocumentModel::OpenPages - 2);
    // The picture stays the one image it was (the PDF file holds it once), however often its
    // page is packed and opened again.
    const qint64 logo = packed.document().page(0).pictures.at(0).image.cacheKey();
    int index = 0;
    for (const PrintPage& page : packed.document().pages()) {
        const PrintPage& kept = whole.document().page(index);
        EXPECT_EQ(pagepacking::pack(page), pagepacking::pack(kept)) << "page " << index + 1;
        EXPECT_EQ(page.texts.back().text,
                  QStringLiteral("第 %1 頁, 共 %2 頁").arg(index + 1).arg(whole.pageCount()));
        ASSERT_EQ(page.pictures.size(), kept.pictures.size());
        for (size_t i = 0; i < page.pictures.size(); ++i) {
            EXPECT_EQ(page.pictures[i].image, kept.pictures[i].image);
            EXPECT_EQ(page.pictures[i].rect, kept.pictures[i].rect);
        }
        ++index;
    }
    EXPECT_EQ(index, whole.pageCount());
    EXPECT_EQ(packed.document().page(0).pictures.at(0).image.cacheKey(), logo);
}

// What a page may hold that a plain copy would lose: null against empty texts, a line printed
// otherwise than its text, colours of every kind, characters outside the BMP.
TEST(PageStore, APageComesBackWithEveryValueItHad)
{
    PrintPage page;
    page.width = 11906.5;
    page.height = 16838;
    page.texts.push_back({QStringLiteral("𠀋 總部"),
                          QRectF(1.25, 2, 3, 4),
                          {QStringLiteral("標楷體"), 10.5, true},
                          PrintAlign::Right,
                          true});
    PrintRow row;
    row.table = 3;
    row.header = true;
    row.rect = QRectF(10, 20, 3000, 300.5);
    row.font = {QStringLiteral("細明體"), 9, false};
    row.shade = QColor::fromHsvF(0.5f, 0.25f, 0.75f);
    row.border = TableBorder::TopBottom;
    row.lineHeight = 240.25;
    row.padY = 30;
    row.cells.push_back({QString(), {}, 0, 60, QRectF(0, 0, 800, 300), PrintAlign::Center});
    row.cells.push_back(
        {QStringLiteral(""), {QStringLiteral("")}, 8.5, 60, QRectF(800, 0, 800, 300), PrintAlign::Left});
    row.cells.push_back({QStringLiteral("很長的品名"),
                         {QStringLiteral("很長"), QStringLiteral("的品名")},
                         0,
                         60,
                         QRectF(1600, 0, 1400, 300),
                         PrintAlign::Right});
    page.rows.push_back(row);
    row.shade = QColor();
    page.rows.push_back(row);
    row.shade = QColor(1, 2, 3, 4);
    page.rows.push_back(row);

    const PrintPage back = pagepacking::unpack(pagepacking::pack(page));
    EXPECT_EQ(back.width, page.width);
    EXPECT_EQ(back.height, page.height);
    ASSERT_EQ(back.texts.size(), 1u);
    EXPECT_EQ(back.texts[0].text, page.texts[0].text);
    EXPECT_EQ(back.texts[0].rect, page.texts[0].rect);
    EXPECT_EQ(back.texts[0].font, page.texts[0].font);
    EXPECT_EQ(back.texts[0].align, PrintAlign::Right);
    EXPECT_TRUE(back.texts[0].overlay);
    ASSERT_EQ(back.rows.size(), 3u);
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(back.rows[r].shade, page.rows[r].shade) << r;
        // Equal colours are of one kind: the HSV shade comes back HSV, not as its RGB values.
        EXPECT_EQ(back.rows[r].shade.toHsv() == back.rows[r].shade,
                  page.rows[r].shade.toHsv() == page.rows[r].shade)
            << r;
        EXPECT_EQ(back.rows[r].table, 3);
        EXPECT_TRUE(back.rows[r].header);
        EXPECT_EQ(back.rows[r].rect, row.rect);
        EXPECT_EQ(back.rows[r].font, row.font);
        EXPECT_EQ(back.rows[r].border, TableBorder::TopBottom);
        EXPECT_EQ(back.rows[r].lineHeight, 240.25);
        EXPECT_EQ(back.rows[r].padY, 30);
        ASSERT_EQ(back.rows[r].cells.size(), 3u);
        for (size_t c = 0; c < 3; ++c) {
            const PrintCell& was = page.rows[r].cells[c];
            const PrintCell& is = back.rows[r].cells[c];
            EXPECT_EQ(is.text, was.text);
            EXPECT_EQ(is.text.isNull(), was.text.isNull()) << c;
            EXPECT_EQ(is.lines, was.lines);
            EXPECT_EQ(is.fontSize, was.fontSize);
            EXPECT_EQ(is.padX, was.padX);
            EXPECT_EQ(is.rect, was.rect);
            EXPECT_EQ(is.align, was.align);
        }
    }
    EXPECT_THROW(pagepacking::unpack(pagepacking::pack(page).chopped(3)), std::exception);
    // A damaged length is refused before room is made for it.
    QByteArray damaged = pagepacking::pack(page);
    const qint32 huge = 0x7fffff00;
    std::memcpy(damaged.data(), &huge, sizeof huge);
    EXPECT_THROW(pagepacking::unpack(damaged), Failure);
}

// A packed page changed after it was packed (an overlay, a page number) keeps the change when it
// is packed again to make room for others; a page asked for stays put while fewer than the open
// pages' number of others are.
TEST(PageStore, AChangedPageKeepsItsChangeWhenPackedAgain)
{
    PrintDocumentModel doc;
    doc.setPackingThreshold(0);
    for (int i = 0; i < 40; ++i)
        doc.addPage(11906, 16838)
            .texts.push_back({QString::number(i), QRectF(0, 0, 100, 100), {}, {}, false});
    ASSERT_GT(doc.packedPages(), 30);

    doc.page(0).texts.push_back({QStringLiteral("第 1 頁"), QRectF(0, 0, 100, 100), {}, {}, true});
    const PrintPage* first = &std::as_const(doc).page(0);
    for (int i = 1; i < PrintDocumentModel::OpenPages; ++i)
        EXPECT_EQ(std::as_const(doc).page(i).texts.front().text, QString::number(i));
    EXPECT_EQ(&std::as_const(doc).page(0), first);
    for (int i = 10; i < 30; ++i)
        std::as_const(doc).page(i);
    const PrintPage& again = std::as_const(doc).page(0);
    ASSERT_EQ(again.texts.size(), 2u);
    EXPECT_EQ(again.texts.back().text, QStringLiteral("第 1 頁"));
    EXPECT_TRUE(again.texts.back().overlay);
}
