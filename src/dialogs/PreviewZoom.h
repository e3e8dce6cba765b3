#pragma once

#include <QSizeF>

/**
 * How the preview shows a page: the whole page fitted into the view, the page's width fitted
 * (the page scrolls), or a percentage of its printed size. Knows the ladder the zoom keys and
 * Ctrl+wheel climb.
 */
class PreviewZoom
{
public:
    enum class Mode { FitPage, FitWidth, Percent };
    static constexpr int MinPercent = 10;
    static constexpr int MaxPercent = 400;

    static PreviewZoom fitPage() { return PreviewZoom(Mode::FitPage, 0); }
    static PreviewZoom fitWidth() { return PreviewZoom(Mode::FitWidth, 0); }
    /** \a percent of the printed size, kept between MinPercent and MaxPercent. */
    static PreviewZoom percent(int percent);
    /** The canvas's zoom value: its page view (0) or a percentage. */
    static PreviewZoom fromCanvas(int canvasZoom);

    Mode mode() const { return m_mode; }
    /** The percentage of a Percent zoom; 0 for the fitted modes. */
    int percentValue() const { return m_percent; }

    /** Pixels per twip for a page of \a pageTwips in \a room pixels, on a screen of
        \a twipsPerPixel twips per pixel. */
    double scale(const QSizeF& pageTwips, const QSizeF& room, double twipsPerPixel) const;

    /** The next step up or down the ladder from \a percent (what the page shows at now). */
    static int stepIn(double percent);
    static int stepOut(double percent);

    bool operator==(const PreviewZoom& other) const = default;

private:
    PreviewZoom(Mode mode, int percent) : m_mode(mode), m_percent(percent) {}

    Mode m_mode = Mode::FitPage;
    int m_percent = 0;
};
