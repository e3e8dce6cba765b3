#include "print/PrintRenderer.h"

#include "print/PrintFontMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <optional>

namespace
{
constexpr double RuleWidth = 12; // twips

void drawLine(QPainter& painter, const PrintText& text)
{
    const QFont font = PrintFontMetrics::qfont(text.font);
    const QFontMetricsF fm(font);
    painter.setFont(font);
    const double baseline = text.rect.top() + (text.rect.height() - fm.height()) / 2 + fm.ascent();
    painter.drawText(QPointF(text.rect.left(), baseline), text.text);
}

void drawRowText(QPainter& painter, const PrintRow& row)
{
    const QFont rowFont = PrintFontMetrics::qfont(row.font);
    const QFontMetricsF rowMetrics(rowFont);
    painter.setFont(rowFont);
    for (const PrintCell& cell : row.cells) {
        // A cell kept to one line may have been set smaller than its row.
        const bool smaller = cell.fontSize > 0 && cell.fontSize != row.font.size;
        std::optional<QFontMetricsF> ownMetrics;
        if (smaller) {
            PrintFont font = row.font;
            font.size = cell.fontSize;
            const QFont f = PrintFontMetrics::qfont(font);
            ownMetrics.emplace(f);
            painter.setFont(f);
        }
        const QFontMetricsF& fm = ownMetrics ? *ownMetrics : rowMetrics;
        const double left = cell.rect.left() + cell.padX;
        const double right = cell.rect.right() - cell.padX;
        bool clipped = false;
        double y = cell.rect.top() + row.padY;
        for (const QString& line : cell.lines) {
            if (line.isEmpty()) {
                y += row.lineHeight;
                continue;
            }
            const double w = fm.horizontalAdvance(line);
            double x = left;
            if (cell.align == PrintAlign::Center)
                x = (left + right - w) / 2;
            else if (cell.align == PrintAlign::Right)
                x = right - w;
            // Text that does not fit its cell (a 1-twip column, a row cut at the page foot) is cut
            // at the cell's edges; the rest is drawn unclipped so that the output stays lean.
            const bool fits = x >= cell.rect.left() && x + w <= cell.rect.right() + 0.5 &&
                              y + row.lineHeight <= cell.rect.bottom() + 0.5;
            if (!fits && !clipped) {
                painter.save();
                painter.setClipRect(cell.rect, Qt::IntersectClip);
                clipped = true;
            }
            const double baseline = y + (row.lineHeight - fm.height()) / 2 + fm.ascent();
            painter.drawText(QPointF(x, baseline), line);
            y += row.lineHeight;
            if (y > cell.rect.bottom())
                break;
        }
        if (clipped)
            painter.restore();
        if (smaller)
            painter.setFont(rowFont);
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
    for (const PrintRow& row : page.rows)
        if (row.overlay == overlay)
            drawRowText(painter, row);
    for (const PrintText& text : page.texts)
        if (text.overlay == overlay)
            drawLine(painter, text);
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
