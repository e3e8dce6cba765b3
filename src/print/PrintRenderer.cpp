#include "print/PrintRenderer.h"

#include "print/ShapedTexts.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <vector>

namespace
{
constexpr double RuleWidth = 12; // twips

/**
 * The glyphs of one layer of a page gathered by font and drawn together: a PDF engine pays for
 * every text item it is given, whatever its length, and a page holds hundreds of short ones.
 */
class GlyphBatch
{
public:
    void add(const ShapedText& text, const QPointF& baseline)
    {
        for (const ShapedRun& run : text.runs) {
            Batch& b = batchOf(run.font);
            b.glyphs += run.glyphs;
            for (const QPointF& p : run.positions)
                b.positions.push_back(p + baseline);
        }
    }

    void draw(QPainter& painter)
    {
        for (Batch& b : m_batches) {
            if (b.glyphs.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(b.font);
            run.setGlyphIndexes(b.glyphs);
            run.setPositions(b.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
            b.glyphs.clear();
            b.positions.clear();
        }
    }

private:
    struct Batch {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    Batch& batchOf(const QRawFont& font)
    {
        for (Batch& b : m_batches)
            if (b.font == font)
                return b;
        m_batches.push_back(Batch{font, {}, {}});
        return m_batches.back();
    }

    std::vector<Batch> m_batches;
};

/**
 * The texts of one layer: with the page's batch, or at once where the batch would lose something.
 * A bold face the font lacks is made bold by the engine when it draws the text itself; glyph runs
 * do not carry that, so bold text (titles, headings: a few items a page) keeps that way. Text cut
 * at its cell is drawn under the cell's clip, the cell's batch at the end of the cell.
 */
void drawTexts(QPainter& painter, const PrintPage& page, bool overlay)
{
    GlyphBatch batch;
    GlyphBatch clippedBatch;
    const QRectF* openClip = nullptr;
    const auto closeClip = [&] {
        if (!openClip)
            return;
        clippedBatch.draw(painter);
        painter.restore();
        openClip = nullptr;
    };
    forEachPlacedText(page, overlay, [&](const PlacedText& placed) {
        if (placed.clip != openClip) {
            closeClip();
            if (placed.clip) {
                painter.save();
                painter.setClipRect(*placed.clip, Qt::IntersectClip);
                openClip = placed.clip;
            }
        }
        if (!placed.face->font.bold) {
            (openClip ? clippedBatch : batch).add(*placed.shaped, placed.baseline);
            return;
        }
        if (painter.font() != placed.face->qfont)
            painter.setFont(placed.face->qfont);
        painter.drawText(placed.baseline, *placed.text);
    });
    closeClip();
    batch.draw(painter);
}

void drawRules(QPainter& painter, const PrintRow& row)
{
    const QRectF& r = row.rect;
    switch (row.border) {
    case TableBorder::None:
        break;
    case TableBorder::All:
        for (const PrintCell& cell : row.cells)
            painter.drawRect(cell.rect);
        break;
    case TableBorder::Bottom:
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case TableBorder::TopBottom:
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    }
}

void renderLayer(QPainter& painter, const PrintPage& page, bool overlay)
{
    for (const PrintRow& row : page.rows)
        if (row.overlay == overlay && row.shade.isValid())
            painter.fillRect(row.rect, row.shade);
    for (const PrintPicture& picture : page.pictures)
        if (picture.overlay == overlay)
            painter.drawImage(picture.rect, picture.image);
    painter.setPen(QPen(Qt::black, RuleWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (const PrintRow& row : page.rows)
        if (row.overlay == overlay)
            drawRules(painter, row);
    painter.setPen(Qt::black);
    drawTexts(painter, page, overlay);
}
} // namespace

void PrintRenderer::renderPage(QPainter& painter, const PrintPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    renderLayer(painter, page, false);
    renderLayer(painter, page, true);
    painter.restore();
}

QImage PrintRenderer::renderImage(const PrintPage& page, double dpi)
{
    const double scale = dpi / 1440.0;
    QImage image(qMax(1, qRound(page.width * scale)), qMax(1, qRound(page.height * scale)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    renderPage(painter, page);
    painter.end();
    return image;
}
