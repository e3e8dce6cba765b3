#include "print/PrintRenderer.h"

#include "print/FontFaces.h"

#include "print/PrintFontMetrics.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <vector>

namespace
{
constexpr double RuleWidth = 12; // twips
// The shaped texts a painting thread keeps: documents repeat the same names, units and figures on
// every page, so each is shaped once rather than every time a page is painted. Past this many the
// cache starts again, so that a long-lived preview does not grow without end.
constexpr qsizetype MostShapedTexts = 100000;

/** A text shaped once in one font: its glyphs relative to its left end and baseline, its advance. */
struct ShapedText {
    QList<QGlyphRun> runs;
    double advance = 0;
};

/** One font as the painting needs it: what places a line, and the texts shaped in it. */
struct FontFace {
    explicit FontFace(const PrintFont& font) : qfont(PrintFontMetrics::qfont(font)), metrics(qfont) {}
    QFont qfont;
    QFontMetricsF metrics;
    QHash<QString, ShapedText> texts;
};

class ShapeCache
{
public:
    FontFace& face(const PrintFont& font) { return m_faces.face(font); }

    const ShapedText& shaped(FontFace& face, const QString& text)
    {
        auto it = face.texts.constFind(text);
        if (it != face.texts.cend())
            return it.value();
        if (++m_count > MostShapedTexts) {
            m_faces.forEach([](FontFace& f) { f.texts.clear(); });
            m_count = 1;
        }
        ShapedText shaped;
        // The advance as the layout measured it, so that a text placed by it lands where it did.
        shaped.advance = face.metrics.horizontalAdvance(text);
        QTextLayout layout(text, face.qfont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            shaped.runs = line.glyphRuns();
            // The runs are placed from the line's top; painting places them from the baseline.
            const QPointF up(0, -line.ascent());
            for (QGlyphRun& run : shaped.runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions)
                    p += up;
                run.setPositions(positions);
            }
        }
        return face.texts.insert(text, std::move(shaped)).value();
    }

private:
    FontFaces<FontFace> m_faces;
    qsizetype m_count = 0;
};

ShapeCache& shapeCache()
{
    thread_local ShapeCache cache;
    return cache;
}

/**
 * The glyphs of one layer of a page gathered by font and drawn together: a PDF engine pays for
 * every text item it is given, whatever its length, and a page holds hundreds of short ones.
 */
class GlyphBatch
{
public:
    void add(const ShapedText& text, const QPointF& baseline)
    {
        for (const QGlyphRun& run : text.runs) {
            Batch& b = batchOf(run.rawFont());
            b.glyphs += run.glyphIndexes();
            for (const QPointF& p : run.positions())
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

double baselineOf(const FontFace& face, double top, double lineHeight)
{
    return top + (lineHeight - face.metrics.height()) / 2 + face.metrics.ascent();
}

/**
 * \a text at \a baseline: with the batch, or at once where the batch would lose something. A
 * bold face the font lacks is made bold by the engine when it draws the text itself; glyph runs
 * do not carry that, so bold text (titles, headings: a few items a page) keeps that way.
 */
void place(QPainter& painter, GlyphBatch& batch, FontFace& face, bool bold, const QString& text,
           const ShapedText& shaped, const QPointF& baseline)
{
    if (!bold) {
        batch.add(shaped, baseline);
        return;
    }
    if (painter.font() != face.qfont)
        painter.setFont(face.qfont);
    painter.drawText(baseline, text);
}

void drawLine(QPainter& painter, GlyphBatch& batch, const PrintText& text)
{
    ShapeCache& cache = shapeCache();
    FontFace& face = cache.face(text.font);
    place(painter, batch, face, text.font.bold, text.text, cache.shaped(face, text.text),
          QPointF(text.rect.left(), baselineOf(face, text.rect.top(), text.rect.height())));
}

void drawRowText(QPainter& painter, GlyphBatch& batch, const PrintRow& row)
{
    ShapeCache& cache = shapeCache();
    for (const PrintCell& cell : row.cells) {
        // A cell kept to one line may have been set smaller than its row.
        PrintFont font = row.font;
        if (cell.fontSize > 0 && cell.fontSize != row.font.size)
            font.size = cell.fontSize;
        FontFace& face = cache.face(font);
        const double left = cell.rect.left() + cell.padX;
        const double right = cell.rect.right() - cell.padX;
        // Text that does not fit its cell (a 1-twip column, a row cut at the page foot) is cut at
        // the cell's edges, drawn apart under its own clip; the rest goes with the page's batch.
        GlyphBatch clippedBatch;
        bool clipped = false;
        bool clippedOpen = false;
        double y = cell.rect.top() + row.padY;
        for (const QString& line : cell.lines) {
            if (line.isEmpty()) {
                y += row.lineHeight;
                continue;
            }
            const ShapedText& shaped = cache.shaped(face, line);
            const double w = shaped.advance;
            double x = left;
            if (cell.align == PrintAlign::Center)
                x = (left + right - w) / 2;
            else if (cell.align == PrintAlign::Right)
                x = right - w;
            const bool fits = x >= cell.rect.left() && x + w <= cell.rect.right() + 0.5 &&
                              y + row.lineHeight <= cell.rect.bottom() + 0.5;
            clipped = clipped || !fits;
            if (clipped && !clippedOpen) {
                painter.save();
                painter.setClipRect(cell.rect, Qt::IntersectClip);
                clippedOpen = true;
            }
            place(painter, clipped ? clippedBatch : batch, face, font.bold, line, shaped,
                  QPointF(x, baselineOf(face, y, row.lineHeight)));
            y += row.lineHeight;
            if (y > cell.rect.bottom())
                break;
        }
        if (clippedOpen) {
            clippedBatch.draw(painter);
            painter.restore();
        }
    }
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
    GlyphBatch batch;
    for (const PrintRow& row : page.rows)
        if (row.overlay == overlay)
            drawRowText(painter, batch, row);
    for (const PrintText& text : page.texts)
        if (text.overlay == overlay)
            drawLine(painter, batch, text);
    batch.draw(painter);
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
