/*
 * Makes zoom values, turns a zoom into pixels per twip for a page in a given room, and finds the
 * next ladder step from the percentage a page shows now. Fitted zooms scale from the room; a
 * percentage scales from the screen's twips per pixel.
 */
#include "dialogs/PreviewZoom.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::array<int, 17> Ladder{10,  25,  33,  50,  67,  75,  80,  90, 100,
                                     110, 125, 150, 175, 200, 250, 300, 400};
// A page fitted at 99.6 % is "at 100 %" for the keys: the next step up is 110, not 100 again.
constexpr double Slack = 0.5;
} // namespace

PreviewZoom PreviewZoom::percent(int percent)
{
    return PreviewZoom(Mode::Percent, std::clamp(percent, MinPercent, MaxPercent));
}

PreviewZoom PreviewZoom::fromCanvas(int canvasZoom)
{
    return canvasZoom > 0 ? percent(canvasZoom) : fitPage();
}

double PreviewZoom::scale(const QSizeF& pageTwips, const QSizeF& room, double twipsPerPixel) const
{
    // An empty page size gives scale 0 instead of dividing by zero.
    if (pageTwips.isEmpty())
        return 0;
    const double sx = room.width() / pageTwips.width();
    const double sy = room.height() / pageTwips.height();
    switch (m_mode) {
    case Mode::FitPage:
        return std::max(0.001, std::min(sx, sy));
    case Mode::FitWidth:
        return std::max(0.001, sx);
    case Mode::Percent:
        break;
    }
    return m_percent / 100.0 / twipsPerPixel;
}

int PreviewZoom::stepIn(double percent)
{
    // Example: a page showing at 100 % is not above 100.5, so 110 is returned; past 400.5 nothing
    // qualifies and 400 is kept.
    for (int step : Ladder)
        if (step > percent + Slack)
            return step;
    return Ladder.back();
}

int PreviewZoom::stepOut(double percent)
{
    // Mirrors stepIn going down: at 10 % or below, 10 is returned.
    for (auto it = Ladder.rbegin(); it != Ladder.rend(); ++it)
        if (*it < percent - Slack)
            return *it;
    return Ladder.front();
}
