/*
 * Paints a sunken panel whose text is drawn over a highlight bar that fills the given percentage
 * of its width from the left, and reports left clicks released inside it. setHint marks the text
 * as a hint, so an empty hint clears only hints.
 */
#include "mainwin/StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumHeight(fontMetrics().height() + 8);
}

void StatusPanel::setText(const QString& text)
{
    // Any text set here counts as a command's, even one equal to what is shown, so a later empty
    // hint leaves it alone.
    m_hint = false;
    if (m_text == text)
        return;
    m_text = text;
    setToolTip(text);
    update();
}

void StatusPanel::setHint(const QString& hint)
{
    // An empty hint over a command's text keeps that text.
    if (hint.isEmpty() && !m_hint)
        return;
    setText(hint);
    m_hint = !hint.isEmpty();
}

void StatusPanel::setFlood(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (m_flood == percent)
        return;
    m_flood = percent;
    update();
}

QSize StatusPanel::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() + 8};
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    if (m_flood > 0) {
        QRect flooded = inner;
        // At 50 per cent over an inner width of 300 pixels the bar is 150 pixels wide.
        flooded.setWidth(inner.width() * m_flood / 100);
        painter.fillRect(flooded, palette().color(QPalette::Highlight));
    }
    // Only a full bar switches to the highlighted text colour; a part-filled bar keeps the window
    // text colour over both halves.
    painter.setPen(palette().color(m_flood >= 100 ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawText(inner.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, inner.width() - 8));
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press released outside the panel counts as cancelled and emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
