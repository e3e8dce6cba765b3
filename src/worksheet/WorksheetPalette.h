#pragma once

#include <QColor>
#include <QList>
#include <QString>

/**
 * The colours of the worksheet grid and every pair of text and background it can show. Each pair
 * reads at a contrast of at least 4.5:1 by WCAG's relative luminance: the short rows are tints light
 * enough for the blue of saved quantities, and the selection is dark enough for white text.
 */
class WorksheetPalette
{
public:
    static constexpr QColor Base{255, 255, 255};          // a cell's own background
    static constexpr QColor Text{0, 0, 0};                // a cell's own text
    static constexpr QColor Saved{0, 0, 204};             // a saved delivery quantity
    static constexpr QColor Ordered{224, 224, 224};       // the ordered quantities, read-only
    static constexpr QColor Price{255, 255, 0};           // the unit prices
    static constexpr QColor Short{255, 160, 160};         // a row below safety stock
    static constexpr QColor ShortAfter{255, 160, 255};    // a row below safety stock once delivered
    static constexpr QColor Conflict{255, 200, 110};      // a cell another clerk's save changed too
    static constexpr QColor Selection{0, 84, 166};        // the selected cells
    static constexpr QColor SelectionText{255, 255, 255}; // their text, whatever its own colour

    struct Pair {
        QColor fore;
        QColor back;
    };
    /** Every text colour on every background the grid can put it on. */
    static QList<Pair> pairs();

    struct Swatch {
        QColor colour;
        bool text = false; // a colour of the text, not of the background
        QString meaning;
    };
    /** What the legend beside the grid explains: every colour of pairs() but the plain cell's. */
    static QList<Swatch> legend();
};
