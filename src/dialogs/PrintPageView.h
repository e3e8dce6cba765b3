#pragma once

#include <QWidget>

class PrintCanvas;

/**
 * Paints the canvas's preview page: the whole page fitted to the view in the page view, or the
 * page at a percentage of its real size. Only the page shown is painted, so long documents page
 * as fast as short ones.
 */
class PrintPageView : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPageView(PrintCanvas& canvas, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    /** Paper rectangle in widget pixels for the current zoom and size. */
    QRectF paperRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF pageTwips() const;

    PrintCanvas& m_canvas;
};
