/*
 * Lays items out in rows that wrap at the right edge. Items are kept in m_items in the order they
 * were added. arrange walks them, putting each on the current row until the next one would pass
 * the right edge, then starts a new row below. setGeometry places the items through arrange.
 * heightForWidth runs the same walk but only measures, so the height it reports matches what
 * placing produces. Empty items are skipped when measuring and when placing.
 */
#include "dialogs/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. takeAt returns nullptr once m_items is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // QList::value gives nullptr for an index outside the list, so a bad index yields no item
    // rather than a crash.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // No direction: the layout never asks for more space than its items' hints.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // One item to a row is the narrowest the layout goes; its height comes from heightForWidth.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one row, as it stands on a screen wide enough.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // Items of one row share its height, centred, so labels stay level with the buttons.
    QList<QPair<QLayoutItem*, QRect>> row;
    const auto flush = [&] {
        if (place)
            for (const auto& [item, r] : row)
                item->setGeometry(QRect(r.x(), r.y() + (rowHeight - r.height()) / 2, r.width(), r.height()));
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The item keeps its hint width but is narrowed to the row, though never below its own
        // minimum width. With a 200-wide area, a hint of 300 and a minimum of 120 give 200; a
        // minimum of 250 gives 250.
        const int width = qMin(hint.width(), qMax(area.width(), item->minimumSize().width()));
        // A row is broken only when it already holds an item, so an item wider than the whole row
        // still gets a row to itself instead of leaving an empty row.
        if (x > area.x() && x + width > area.x() + area.width()) {
            flush();
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        row.append({item, QRect(x, y, width, hint.height())});
        x += width + spacing();
        rowHeight = qMax(rowHeight, hint.height());
    }
    flush();
    const QMargins m = contentsMargins();
    // The height runs from the area's top to the bottom of the last row, plus the top and bottom
    // margins. With no items, rowHeight is 0 and only the margins remain.
    return y + rowHeight - area.y() + m.top() + m.bottom();
}
