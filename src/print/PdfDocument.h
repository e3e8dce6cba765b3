#pragma once

#include "print/PrintPage.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class PdfFont;
class PdfOutput;
struct ShapedRun;
class QIODevice;
struct PlacedText;

/**
 * Writes laid-out pages as a PDF file, a page at a time: each page's drawing goes out as soon as it
 * is given, and only the fonts (subsets of the glyphs used, their widths and Unicode map) wait for
 * finish(). The pages look as the painter draws them: the same glyphs of the same shaped texts at
 * the same places, the same rules and fills, synthetic bold drawn as the painter's PDF engine
 * draws it (twice, the second drawing hidden from text extraction).
 */
class PdfDocument
{
public:
    /** Writes to \a out, which must stay open until finish(). */
    explicit PdfDocument(QIODevice& out);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void addPage(const PrintPage& page);
    /** Ends the file: fonts, page tree, \a title in its information. One blank page when none came. */
    void finish(const QString& title);
    /** Whether every byte so far reached the device. */
    bool ok() const;

private:
    struct FontUse {
        QRawFont raw;
        PdfFont* font = nullptr;
        int index = 0;
    };
    FontUse& fontOf(const QRawFont& raw);
    FontUse& fontOf(const ShapedRun& run);
    void drawText(const PlacedText& placed, double shift);
    void drawOutlines(const ShapedRun& run, const QPointF& baseline);
    void drawLayer(const PrintPage& page, bool overlay);
    int imageObject(const QImage& image);

    int reserve();
    void writeStream(int number, const QByteArray& dictionary, const QByteArray& data);

    std::unique_ptr<PdfOutput> m_output;
    int m_lastObject = 3; // 1 catalogue, 2 page tree, 3 resources
    std::vector<int> m_pages;
    int m_resources = 3;

    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    QHash<QString, int> m_fontByFace;
    std::vector<FontUse> m_fontUses;
    std::vector<int> m_useOfFontId; // index into m_fontUses by a shaped run's font number; -1 none
    QHash<qint64, std::pair<int, int>> m_images; // image cache key -> (object, name number)

    std::string m_content; // the page in hand
    int m_currentFont = -1;
    double m_currentSize = 0;
};
