#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <vector>

/**
 * One font face as a PDF file embeds it: the glyphs its pages use, and at the end of the file the
 * font program, widths and the map back to Unicode that keeps the text extractable.
 *
 * A TrueType face is embedded as a subset of just the glyphs used, numbered afresh from 1 in the
 * order the pages first use them (0 stays the missing glyph). A face without TrueType outlines
 * (CFF) is embedded whole and its glyphs keep their numbers.
 */
class PdfFont
{
public:
    /**
     * \a font: any size of the face, \a faceKey its faceKey(); \a tag: six capitals that name the
     * subset in the file.
     */
    PdfFont(const QRawFont& font, const QString& faceKey, const QByteArray& tag);

    /** The face of \a font, whatever its size and weight: the key to share one PdfFont. */
    static QString faceKey(const QRawFont& font);

    /** The code that shows \a glyph; the first use of a glyph adds it to the subset. */
    quint16 code(quint32 glyph, bool* added)
    {
        // A table as long as the face has glyphs: a page asks for thousands.
        if (glyph < m_codeOf.size() && m_codeOf[glyph] != NoCode) {
            *added = false;
            return m_codeOf[glyph];
        }
        *added = true;
        return addGlyph(glyph);
    }
    /** The text \a code shows, for the map back to Unicode. */
    void setText(quint16 code, const QString& text) { m_text.insert(code, text); }

    /** The width \a code advances the pen by in thousandths of the font size, as the file says it. */
    double width(quint16 code) const { return code < m_widths.size() ? m_widths[code] : 0; }
    /**
     * Whether bold text in this face is made bold by drawing it twice (the face has no weight of
     * its own for it), and how far to the left the second drawing goes at pixel size \a size.
     */
    bool needsSyntheticBold() const { return !m_hasBold; }
    double syntheticBoldShift(const QRawFont& sized) const;

    /** The PDF name of the face: subset tag and PostScript name. */
    QByteArray baseName() const { return m_tag + '+' + m_postScriptName; }
    /** The font program as a FontFile2 (TrueType) or FontFile3/OpenType stream's data. */
    QByteArray program();
    bool isTrueType() const { return m_subset; }
    /**
     * Whether the face can be embedded at all: a face that is neither TrueType nor CFF (Type 1)
     * gives its glyphs' outlines to be drawn as shapes instead.
     */
    bool embeddable() const { return m_subset || m_cff; }
    /** The /W array of the codes used. */
    QByteArray widths() const;
    /** The ToUnicode CMap of the codes used. */
    QByteArray toUnicode() const;
    /** The descriptor's entries (without FontName and FontFile). */
    QByteArray descriptorEntries() const;

private:
    quint16 addGlyph(quint32 glyph);
    QByteArray table(const char* tag) const;
    QByteArray glyphData(quint32 glyph) const;
    QByteArray trueTypeSubset();
    QByteArray wholeFont() const;
    double designWidth(quint32 glyph) const;

    QRawFont m_font;
    QString m_faceKey;
    QByteArray m_tag;
    QByteArray m_postScriptName;
    bool m_subset = false;
    bool m_cff = false;
    bool m_hasBold = false;
    int m_unitsPerEm = 1000;
    int m_numGlyphs = 0;
    int m_numberOfHMetrics = 0;
    bool m_longLoca = false;
    QByteArray m_head;
    QByteArray m_hmtx;
    QByteArray m_loca;
    QByteArray m_glyf;
    std::vector<quint32> m_glyphs; // code -> glyph of the face, in the order of first use
    QHash<quint32, quint16> m_codes;
    static constexpr quint16 NoCode = 0xFFFF;
    std::vector<quint16> m_codeOf; // by glyph of the face
    QHash<quint16, QString> m_text;
    std::vector<double> m_widths; // by code
};
