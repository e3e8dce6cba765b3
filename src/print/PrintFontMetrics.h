#pragma once

#include "print/PrintPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

/**
 * Measures text in twips. Fonts are set up with a pixel size of twenty pixels per point, so one
 * pixel is one twip on any device and the layout does not depend on the screen it runs on.
 */
class PrintFontMetrics
{
public:
    static QFont qfont(const PrintFont& font);

    const QFontMetricsF& metrics(const PrintFont& font);
    double height(const PrintFont& font) { return metrics(font).height(); }
    double ascent(const PrintFont& font) { return metrics(font).ascent(); }
    double advance(const PrintFont& font, const QString& text);
    /** \a text broken into lines no wider than \a width (at words where it can, else anywhere). */
    QStringList wrap(const PrintFont& font, const QString& text, double width);
    /** Splits at CR LF, CR or LF. */
    static QStringList splitLines(const QString& text);

private:
    QHash<QString, QFontMetricsF> m_cache;
};
