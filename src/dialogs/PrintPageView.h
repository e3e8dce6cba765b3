#pragma once

#include "dialogs/PreviewZoom.h"

#include <QWidget>

class PrintCanvas;

/**
 * Paints the canvas's preview page at the view's zoom: the whole page or its width fitted to the
 * view, or a percentage of its printed size. Only the page shown is painted, so long documents
 * page as fast as short ones.
 */
class PrintPageView : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPageView(PrintCanvas& canvas, QWidget* parent = nullptr);

    PreviewZoom zoom() const { return m_zoom; }
    void setZoom(const PreviewZoom& zoom);

    /** The size at a percentage zoom; the fitted zooms take the size they are given. */
    QSize sizeHint() const override;
    /** The height the page needs when it is \a width pixels wide (fitted to the width). */
    int heightForWidth(int width) const override;
    /** Paper rectangle in widget pixels for the current zoom and size. */
    QRectF paperRect() const;
    /** Said on the paper while the document has no page; empty: the paper stays blank. */
    void setEmptyText(const QString& text);
    /** What the view says instead of a page now: the empty text while there is no page, else "". */
    QString message() const;
    /** The page's size on screen as a percentage of its printed size. */
    double shownPercent() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF pageTwips() const;
    double pixelsPerTwip() const;

    PrintCanvas& m_canvas;
    PreviewZoom m_zoom = PreviewZoom::fitPage();
    QString m_emptyText;
};
