#include "print/PrintFontMetrics.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

namespace
{
// A long-lived canvas (the report preview lives as long as the program) forgets its measured
// texts now and then rather than growing without end.
constexpr qsizetype MostWidths = 200000;

bool hasLineBreak(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}
} // namespace

QFont PrintFontMetrics::qfont(const PrintFont& font)
{
    QFont f(font.name);
    f.setPixelSize(qMax(1, qRound(font.size * 20)));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

PrintFontMetrics::Face& PrintFontMetrics::face(const PrintFont& font)
{
    return m_faces.face(font);
}

double PrintFontMetrics::advance(const PrintFont& font, const QString& text)
{
    Face& f = face(font);
    auto it = f.widths.constFind(text);
    if (it != f.widths.cend())
        return it.value();
    if (f.widths.size() >= MostWidths)
        f.widths.clear();
    const double width = f.metrics.horizontalAdvance(text);
    f.widths.insert(text, width);
    return width;
}

void PrintFontMetrics::clearWidths()
{
    m_faces.forEach([](Face& f) { f.widths.clear(); });
}

QStringList PrintFontMetrics::splitLines(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalised.split(QLatin1Char('\n'));
}

QString PrintFontMetrics::oneLine(const QString& text)
{
    if (!hasLineBreak(text))
        return text;
    return splitLines(text).join(QLatin1Char(' '));
}

QStringList PrintFontMetrics::wrap(const PrintFont& font, const QString& text, double width)
{
    // Most cells are one line that fits its column: one cached measurement and no text layout.
    if (!hasLineBreak(text) && (width <= 0 || text.isEmpty() || advance(font, text) <= width))
        return {text};
    QStringList out;
    const QFont& f = face(font).qfont;
    for (const QString& paragraph : splitLines(text)) {
        if (width <= 0 || paragraph.isEmpty() || advance(font, paragraph) <= width) {
            out << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // The space at a break belongs to neither line on paper.
            while (piece.endsWith(QLatin1Char(' ')) && piece.size() > 1)
                piece.chop(1);
            out << piece;
        }
        layout.endLayout();
    }
    return out;
}

QString PrintFontMetrics::cut(const PrintFont& font, const QString& text, double width)
{
    const QString line = oneLine(text);
    if (advance(font, line) <= width)
        return line;
    const QFontMetricsF& fm = face(font).metrics;
    // The longest start that fits, ending between whole characters (graphemes), found by halving.
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    qsizetype fits = -1; // index into ends of the longest start known to fit
    qsizetype tooLong = static_cast<qsizetype>(ends.size()) - 1; // the whole line does not fit
    while (fits + 1 < tooLong) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (fm.horizontalAdvance(line.left(ends[static_cast<size_t>(mid)])) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    const qsizetype low = fits < 0 ? 0 : ends[static_cast<size_t>(fits)];
    QString piece = line.left(low);
    while (piece.endsWith(QLatin1Char(' ')))
        piece.chop(1);
    return piece;
}
