#include "print/ShapedTexts.h"

#include "print/PrintFontMetrics.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>

namespace
{
// Past this many shaped texts the cache starts again, so that a long-lived preview does not grow
// without end.
constexpr qsizetype MostShapedTexts = 100000;
} // namespace

ShapedFace::ShapedFace(const PrintFont& font)
    : font(font), qfont(PrintFontMetrics::qfont(font)), metrics(qfont), height(metrics.height()),
      ascent(metrics.ascent())
{
}

double ShapedFace::baseline(double top, double lineHeight) const
{
    return top + (lineHeight - height) / 2 + ascent;
}

const ShapedText& ShapedTexts::shaped(ShapedFace& face, const QString& text)
{
    auto it = face.texts.constFind(text);
    if (it != face.texts.cend())
        return it.value();
    if (++m_count > MostShapedTexts) {
        m_faces.forEach([](ShapedFace& f) { f.texts.clear(); });
        m_count = 1;
    }
    ShapedText shaped;
    // The advance as the layout measured it, so that a text placed by it lands where it did.
    shaped.advance = face.metrics.horizontalAdvance(text);
    QTextLayout layout(text, face.qfont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        // The runs are placed from the line's top; drawing places them from the baseline.
        const QPointF up(0, -line.ascent());
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            ShapedRun shapedRun{font, fontId(font), run.glyphIndexes(), run.positions()};
            for (QPointF& p : shapedRun.positions)
                p += up;
            shaped.runs.push_back(std::move(shapedRun));
        }
    }
    return face.texts.insert(text, std::move(shaped)).value();
}

int ShapedTexts::fontId(const QRawFont& font)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return static_cast<int>(i);
    m_fonts.push_back(font);
    return static_cast<int>(m_fonts.size() - 1);
}

ShapedTexts& ShapedTexts::ofThisThread()
{
    thread_local ShapedTexts texts;
    return texts;
}
