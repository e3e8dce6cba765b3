/*
 * Paints one page of the canvas, scaled by the view's PreviewZoom, on a grey desk with a shadow.
 * pageTwips gives the preview page's size, or the canvas page size while there are no pages.
 * pixelsPerTwip feeds that size, and the widget size minus the borders, into the zoom. paperRect
 * and paintEvent both build on that scale, while sizeHint and heightForWidth tell the scroll area
 * how large the view wants to be.
 */
#include "dialogs/PrintPageView.h"

#include "app/Utilities.h"
#include "print/PrintCanvas.h"
#include "print/PrintRenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace
{
constexpr int Border = 12; // pixels of desk around the paper
}

PrintPageView::PrintPageView(PrintCanvas& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("vsp"));
}

void PrintPageView::setZoom(const PreviewZoom& zoom)
{
    // An equal zoom returns early, so there is no relayout or repaint.
    if (m_zoom == zoom)
        return;
    m_zoom = zoom;
    // The size hint depends on the zoom, so the layout must ask again.
    updateGeometry();
    update();
}

QSizeF PrintPageView::pageTwips() const
{
    if (m_canvas.pageCount() > 0) {
        // The preview page number is used as one-based: page 1 reads the document's page 0.
        const PrintPage& page = m_canvas.document().page(m_canvas.previewPage() - 1);
        return QSizeF(page.width, page.height);
    }
    return QSizeF(m_canvas.pageWidth(), m_canvas.pageHeight());
}

double PrintPageView::pixelsPerTwip() const
{
    // Each side of the room is at least one pixel, so a view narrower than both borders still
    // gives a positive scale.
    const QSizeF room(qMax(1, width() - 2 * Border), qMax(1, height() - 2 * Border));
    return m_zoom.scale(pageTwips(), room, twips::perPixel());
}

QSize PrintPageView::sizeHint() const
{
    const QSizeF twips = pageTwips();
    // Fitted zooms hint at half the printed size. Example: a page 12000 twips wide at 15 twips per
    // pixel gives 12000 × 0.5 / 15 = 400, plus 24 of border = 424.
    const double percent = m_zoom.mode() == PreviewZoom::Mode::Percent ? m_zoom.percentValue() : 50;
    const double factor = percent / 100.0 / twips::perPixel();
    return QSize(qCeil(twips.width() * factor) + 2 * Border, qCeil(twips.height() * factor) + 2 * Border);
}

int PrintPageView::heightForWidth(int width) const
{
    const QSizeF twips = pageTwips();
    if (twips.isEmpty())
        return width;
    // Keeps the page's proportions inside the borders. Example: width 424 and a page of
    // 12000×16800 twips give 400 × 1.4 = 560, plus 24 = 584.
    return qCeil((width - 2.0 * Border) * twips.height() / twips.width()) + 2 * Border;
}

QRectF PrintPageView::paperRect() const
{
    const double scale = pixelsPerTwip();
    const QSizeF size = pageTwips() * scale;
    // Centred across, but never nearer than Border to the left, so a page wider than the view
    // starts at the border and scrolls.
    const double left = qMax<double>(Border, (width() - size.width()) / 2);
    // Only a fitted page is centred vertically; the width and percent zooms start at the top
    // border so the page scrolls from its top.
    const double top = m_zoom.mode() == PreviewZoom::Mode::FitPage
                           ? qMax<double>(Border, (height() - size.height()) / 2)
                           : Border;
    return QRectF(QPointF(left, top), size);
}

void PrintPageView::setEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

QString PrintPageView::message() const
{
    return m_canvas.pageCount() == 0 ? m_emptyText : QString();
}

double PrintPageView::shownPercent() const
{
    return pixelsPerTwip() * twips::perPixel() * 100.0;
}

void PrintPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const QRectF paper = paperRect();
    // The shadow is drawn first, 4 pixels down and right, so the paper covers all but its offset
    // edge.
    painter.fillRect(paper.translated(4, 4), QColor(64, 64, 64));
    painter.fillRect(paper, Qt::white);
    // With no page the paper stays blank or carries the empty text, in a font sized to the paper
    // width but at least 12 pixels.
    if (m_canvas.pageCount() == 0) {
        const QString text = message();
        if (!text.isEmpty()) {
            QFont font = painter.font();
            font.setPixelSize(qMax(12, qRound(paper.width() / 16)));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(paper, Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        return;
    }
    painter.translate(paper.topLeft());
    // The scale comes from the paper rectangle, so drawing in twips fills it exactly; the clip
    // stops the renderer spilling past the page.
    const double scale = paper.width() / pageTwips().width();
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), pageTwips()));
    PrintRenderer::renderPage(painter, m_canvas.document().page(m_canvas.previewPage() - 1));
}
