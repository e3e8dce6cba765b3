#include "print/PrintFontMetrics.h"

#include <QTextLayout>
#include <QTextOption>

QFont PrintFontMetrics::qfont(const PrintFont& font)
{
    QFont f(font.name);
    f.setPixelSize(qMax(1, qRound(font.size * 20)));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QFontMetricsF& PrintFontMetrics::metrics(const PrintFont& font)
{
    const QString key =
        font.name + QLatin1Char('\x1f') + QString::number(font.size) + (font.bold ? u'B' : u'R');
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        it = m_cache.insert(key, QFontMetricsF(qfont(font)));
    return it.value();
}

double PrintFontMetrics::advance(const PrintFont& font, const QString& text)
{
    return metrics(font).horizontalAdvance(text);
}

QStringList PrintFontMetrics::splitLines(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalised.split(QLatin1Char('\n'));
}

QStringList PrintFontMetrics::wrap(const PrintFont& font, const QString& text, double width)
{
    QStringList out;
    const QFont f = qfont(font);
    for (const QString& paragraph : splitLines(text)) {
        // Most cells fit their column: measuring is far cheaper than a text layout.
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
