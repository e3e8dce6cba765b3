#pragma once

#include "print/FontFaces.h"
#include "print/PrintPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <memory>

/**
 * Measures text in twips. Fonts are set up with a pixel size of twenty pixels per point, so one
 * pixel is one twip on any device and the layout does not depend on the screen it runs on. Each
 * text is measured once per font: documents repeat the same names, units and numbers for every
 * store.
 */
class PrintFontMetrics
{
public:
    static QFont qfont(const PrintFont& font);

    const QFontMetricsF& metrics(const PrintFont& font) { return face(font).metrics; }
    double height(const PrintFont& font) { return face(font).height; }
    double ascent(const PrintFont& font) { return face(font).ascent; }
    double advance(const PrintFont& font, const QString& text);
    /** \a text broken into lines no wider than \a width (at words where it can, else anywhere). */
    QStringList wrap(const PrintFont& font, const QString& text, double width);
    /** The longest start of one line of \a text no wider than \a width, never half a character. */
    QString cut(const PrintFont& font, const QString& text, double width);
    /** Splits at CR LF, CR or LF. */
    static QStringList splitLines(const QString& text);
    /** \a text on one line: its line breaks become spaces. */
    static QString oneLine(const QString& text);
    /** Forgets the measured texts (the fonts stay). */
    void clearWidths();

private:
    struct Face {
        explicit Face(const PrintFont& font)
            : qfont(PrintFontMetrics::qfont(font)), metrics(qfont), height(metrics.height()),
              ascent(metrics.ascent())
        {
        }
        QFont qfont;
        QFontMetricsF metrics;
        // Asked of the font engine once: every row of a table asks for them.
        double height;
        double ascent;
        QHash<QString, double> widths;
    };
    Face& face(const PrintFont& font);

    FontFaces<Face> m_faces;
};
