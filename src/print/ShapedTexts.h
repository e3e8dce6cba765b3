#pragma once

#include "print/FontFaces.h"
#include "print/PrintPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <vector>

/** Glyphs of one font, placed relative to the text's left end and baseline. */
struct ShapedRun {
    QRawFont font;
    int fontId = 0; ///< the font's number among those this thread has shaped with, from 0
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

/** A text shaped once in one font: its runs of glyphs, its advance. */
struct ShapedText {
    std::vector<ShapedRun> runs;
    double advance = 0;
};

/** One font as drawing needs it: what places a line, and the texts shaped in it. */
struct ShapedFace {
    explicit ShapedFace(const PrintFont& font);
    /** The baseline of a line of this font in a line box starting at \a top, \a lineHeight high. */
    double baseline(double top, double lineHeight) const;

    PrintFont font;
    QFont qfont;
    QFontMetricsF metrics;
    // The font's line measures, asked of the font engine once rather than for every line drawn.
    double height = 0;
    double ascent = 0;
    QHash<QString, ShapedText> texts;
};

/**
 * The texts a drawing thread has shaped: documents repeat the same names, units and figures on
 * every page, so each is shaped once rather than every time a page is drawn. The painter and the
 * PDF file take their glyphs from here, so both put every glyph in the same place.
 */
class ShapedTexts
{
public:
    ShapedFace& face(const PrintFont& font) { return m_faces.face(font); }
    const ShapedText& shaped(ShapedFace& face, const QString& text);

    static ShapedTexts& ofThisThread();

private:
    int fontId(const QRawFont& font);

    FontFaces<ShapedFace> m_faces;
    std::vector<QRawFont> m_fonts;
    qsizetype m_count = 0;
};

/** One line of text where a page puts it. */
struct PlacedText {
    ShapedFace* face = nullptr;
    const QString* text = nullptr;
    const ShapedText* shaped = nullptr;
    QPointF baseline;
    /** The cell the text is cut at, when it does not fit it; null: drawn uncut. */
    const QRectF* clip = nullptr;
};

/**
 * Calls \a visit with every line of text of one layer of \a page (its content, or its overlay), in
 * drawing order: the tables' cells row by row, then the free texts. A cell's lines that do not fit
 * it come with the cell as their clip, and once a line of a cell is cut the rest of it is too.
 */
template <typename Visit> void forEachPlacedText(const PrintPage& page, bool overlay, Visit visit)
{
    ShapedTexts& shapes = ShapedTexts::ofThisThread();
    for (const PrintRow& row : page.rows) {
        if (row.overlay != overlay)
            continue;
        for (const PrintCell& cell : row.cells) {
            // A cell kept to one line may have been set smaller than its row.
            PrintFont font = row.font;
            if (cell.fontSize > 0 && cell.fontSize != row.font.size)
                font.size = cell.fontSize;
            ShapedFace& face = shapes.face(font);
            const double left = cell.rect.left() + cell.padX;
            const double right = cell.rect.right() - cell.padX;
            bool clipped = false;
            double y = cell.rect.top() + row.padY;
            for (const QString& line : cell.lines) {
                if (line.isEmpty()) {
                    y += row.lineHeight;
                    continue;
                }
                const ShapedText& shaped = shapes.shaped(face, line);
                const double w = shaped.advance;
                double x = left;
                if (cell.align == PrintAlign::Center)
                    x = (left + right - w) / 2;
                else if (cell.align == PrintAlign::Right)
                    x = right - w;
                // Text that does not fit its cell (a 1-twip column, a row cut at the page foot) is
                // cut at the cell's edges.
                const bool fits = x >= cell.rect.left() && x + w <= cell.rect.right() + 0.5 &&
                                  y + row.lineHeight <= cell.rect.bottom() + 0.5;
                clipped = clipped || !fits;
                visit(PlacedText{&face, &line, &shaped, QPointF(x, face.baseline(y, row.lineHeight)),
                                 clipped ? &cell.rect : nullptr});
                y += row.lineHeight;
                if (y > cell.rect.bottom())
                    break;
            }
        }
    }
    for (const PrintText& text : page.texts) {
        if (text.overlay != overlay)
            continue;
        ShapedFace& face = shapes.face(text.font);
        visit(PlacedText{&face, &text.text, &shapes.shaped(face, text.text),
                         QPointF(text.rect.left(), face.baseline(text.rect.top(), text.rect.height())),
                         nullptr});
    }
}
