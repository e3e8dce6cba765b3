/*
 * Writes a PDF file page by page. Each page's content stream is built as text in m_content under a
 * transform that scales twips to points and flips the y axis, so drawing uses the print pages' own
 * coordinates; it is then written at once with its page object. Fonts and images are gathered as
 * they are first drawn: QRawFonts share a PdfFont through its face key, and that font's glyph
 * codes, widths and texts grow as glyphs are drawn, while images are cached by their cache key.
 * finish() must come last: it writes the font objects, the shared resources, the page tree (object
 * 2, which every page already names), the catalogue (object 1), the info dictionary and the
 * cross-reference table, and then ends the output.
 */
#include "print/PdfDocument.h"

#include "print/PdfFont.h"
#include "print/PdfOutput.h"
#include "print/PdfSyntax.h"
#include "print/ShapedTexts.h"

#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{
// Once the page transform scales by 1/20, this is 0.6 points.
constexpr double RuleWidth = 12; // twips, as the painter rules tables

/** \a value as the page stream spells it, and a space after it. */
void put(std::string& out, double value, int decimals = 4)
{
    pdfsyntax::appendNumber(out, value, decimals);
    out += ' ';
}

void putColour(std::string& out, const QColor& colour, const char* op)
{
    const QColor rgb = colour.toRgb();
    // Six decimals for components that lie between 0 and 1, so nearby colours do not round to the
    // same value.
    put(out, rgb.redF(), 6);
    put(out, rgb.greenF(), 6);
    put(out, rgb.blueF(), 6);
    out += op;
    out += '\n';
}

void putRect(std::string& out, const QRectF& r)
{
    put(out, r.x());
    put(out, r.y());
    put(out, r.width());
    put(out, r.height());
    // x y width height re builds a rectangle path, which the operator written after it then fills
    // or strokes.
    out += "re\n";
}

QByteArray textString(const QString& text)
{
    // A hex string behind the FEFF byte order mark, which PDF reads as big-endian UTF-16.
    QByteArray out("<FEFF");
    for (const QChar c : text)
        out += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

/** The text that glyph \a glyph of \a font shows in \a text: the first character it draws. */
QString textOfGlyph(const QRawFont& font, quint32 glyph, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tried as one character; a high surrogate at the very end is tried
        // alone.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, n);
        const QList<quint32> glyphs = font.glyphIndexesForString(piece);
        if (!glyphs.isEmpty() && glyphs.first() == glyph)
            return piece;
        i += n;
    }
    // Empty when no single character maps to the glyph by itself, such as a glyph that shaping
    // composed from several characters.
    return QString();
}

QByteArray subsetTag(int index)
{
    // Six capital letters holding the index in base 26 from the right: 0 gives AAAAAA and 27 gives
    // AAAABB. The loop stops once the index is used up, so the leading letters stay A.
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && index > 0; --i) {
        tag[i] = char('A' + index % 26);
        index /= 26;
    }
    return tag;
}
} // namespace

PdfDocument::PdfDocument(QIODevice& out) : m_output(std::make_unique<PdfOutput>(out))
{
    m_output->raw(QByteArray("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"));
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::ok() const
{
    return m_output->ok();
}

int PdfDocument::reserve()
{
    // Each call hands out the next object number; finish() sizes the cross-reference table by the
    // last number handed out.
    return ++m_lastObject;
}

void PdfDocument::writeStream(int number, const QByteArray& dictionary, const QByteArray& data)
{
    m_output->stream(number, dictionary, std::string(data.constData(), size_t(data.size())));
}

PdfDocument::FontUse& PdfDocument::fontOf(const ShapedRun& run)
{
    // Runs name their font by a number: most are answered without comparing fonts.
    const size_t id = size_t(run.fontId);
    // m_useOfFontId maps a run's font id to its slot in m_fontUses, or to -1 while that id is
    // unknown; the vector grows to the highest id seen.
    if (id < m_useOfFontId.size() && m_useOfFontId[id] >= 0)
        return m_fontUses[size_t(m_useOfFontId[id])];
    if (m_useOfFontId.size() <= id)
        m_useOfFontId.resize(id + 1, -1);
    FontUse& use = fontOf(run.font);
    // Stored as an index into m_fontUses, worked out from the reference's address.
    m_useOfFontId[id] = static_cast<int>(&use - m_fontUses.data());
    return use;
}

PdfDocument::FontUse& PdfDocument::fontOf(const QRawFont& raw)
{
    // A page asks for a handful of fonts; the last ones asked are found without the face's key.
    for (FontUse& use : m_fontUses)
        if (use.raw == raw)
            return use;
    // Not found among the uses yet. QRawFonts of one face, for example at two sizes, share one
    // PdfFont through the face key, while each keeps a FontUse of its own.
    const QString key = PdfFont::faceKey(raw);
    auto it = m_fontByFace.constFind(key);
    int index = 0;
    if (it != m_fontByFace.cend()) {
        index = it.value();
    } else {
        // A new face gets the next font index. That index is also its resource name less one
        // (index 0 is /F1) and the seed of its subset tag.
        index = static_cast<int>(m_fonts.size());
        m_fonts.push_back(std::make_unique<PdfFont>(raw, key, subsetTag(index)));
        m_fontByFace.insert(key, index);
    }
    m_fontUses.push_back(FontUse{raw, m_fonts[static_cast<size_t>(index)].get(), index});
    return m_fontUses.back();
}

void PdfDocument::drawText(const PlacedText& placed, double shift)
{
    // A placed text can hold several runs, each in its own font; a run without glyphs draws
    // nothing.
    for (const ShapedRun& run : placed.shaped->runs) {
        const QList<quint32>& glyphs = run.glyphs;
        const QList<QPointF>& positions = run.positions;
        if (glyphs.isEmpty())
            continue;
        const QRawFont& raw = run.font;
        FontUse& use = fontOf(run);
        PdfFont& font = *use.font;
        // A font that cannot be embedded is drawn as filled outlines, so no /F resource is ever
        // named for it.
        if (!font.embeddable()) {
            drawOutlines(run, placed.baseline - QPointF(shift, 0));
            continue;
        }
        const double size = raw.pixelSize();
        // Tf is written only when the font or size differs from the last one set; m_currentFont is
        // set back to -1 wherever the drawing state restarts.
        if (use.index != m_currentFont || size != m_currentSize) {
            m_content += "/F";
            m_content += std::to_string(use.index + 1);
            m_content += ' ';
            put(m_content, size);
            m_content += "Tf\n";
            m_currentFont = use.index;
            m_currentSize = size;
        }
        // Each glyph where the shaping put it: the pen moves by the widths the file gives, and
        // wherever that misses the glyph's place the difference is written before the glyph.
        double penX = 0;
        double lineY = 0;
        bool open = false;
        bool inArray = false;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = positions[i] + placed.baseline - QPointF(shift, 0);
            bool added = false;
            // code() gives the glyph's code in the font's subset. added is set on the glyph's
            // first use, which is when its text is recorded for the ToUnicode map.
            const quint16 code = font.code(glyphs[i], &added);
            if (added)
                font.setText(code, textOfGlyph(raw, glyphs[i], *placed.text));
            // A change of baseline y closes the array and starts a new text matrix; within one
            // line, gaps become numbers inside the array.
            if (!inArray || std::abs(at.y() - lineY) > 0.001) {
                if (inArray)
                    m_content += open ? ">] TJ\n" : "] TJ\n";
                // The -1 turns glyphs upright again under the page's y-down transform.
                m_content += "1 0 0 -1 ";
                put(m_content, at.x());
                put(m_content, at.y());
                m_content += "Tm [<";
                inArray = true;
                open = true;
                penX = at.x();
                lineY = at.y();
            } else if (std::abs(at.x() - penX) > 0.001) {
                if (open)
                    m_content += '>';
                // TJ moves the pen left by number × size / 1000, so a glyph 30 twips right of the
                // pen at size 200 is written as -150.
                put(m_content, (penX - at.x()) * 1000.0 / size);
                m_content += '<';
                open = true;
                penX = at.x();
            }
            pdfsyntax::appendHex16(m_content, code);
            // Advances by the width the file records for the glyph, in thousandths of the size,
            // just as the viewer will move its pen.
            penX += font.width(code) * size / 1000.0;
        }
        // Closes the last hex string and array of the run.
        if (inArray)
            m_content += open ? ">] TJ\n" : "] TJ\n";
    }
}

void PdfDocument::drawOutlines(const ShapedRun& run, const QPointF& baseline)
{
    // Shapes cannot be drawn inside a text object.
    m_content += "ET\n";
    const QRawFont& raw = run.font;
    const QList<quint32>& glyphs = run.glyphs;
    const QList<QPointF>& positions = run.positions;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each outline is moved to the glyph's shaped place on the baseline, in the same y-down
        // twips as the rest of the page.
        const QPainterPath path = raw.pathForGlyph(glyphs[i]).translated(positions[i] + baseline);
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element& el = path.elementAt(e);
            put(m_content, el.x);
            put(m_content, el.y);
            if (el.isMoveTo()) {
                m_content += "m\n";
            } else if (el.isLineTo()) {
                m_content += "l\n";
            } else if (el.type == QPainterPath::CurveToElement && e + 2 < path.elementCount()) {
                for (int k = 1; k <= 2; ++k) {
                    put(m_content, path.elementAt(e + k).x);
                    put(m_content, path.elementAt(e + k).y);
                }
                m_content += "c\n";
                e += 2;
            }
        }
        if (path.elementCount() > 0)
            m_content += path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n";
    }
    // Text resumes for the runs that follow, and the next embedded run sets its font again.
    m_content += "BT\n";
    m_currentFont = -1;
}

int PdfDocument::imageObject(const QImage& image)
{
    // Cached by the image's cache key, so each image is written only once; the stored pair holds
    // the object number and the name number.
    auto it = m_images.constFind(image.cacheKey());
    if (it != m_images.cend())
        return it.value().second;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    // Rows are copied one at a time to drop the scanline padding: a 3-pixel row is 9 bytes of a
    // 12-byte scanline.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    const QByteArray size = "/Width " + QByteArray::number(rgb.width()) + " /Height " +
                            QByteArray::number(rgb.height()) + " /BitsPerComponent 8";
    QByteArray mask;
    // The alpha channel becomes a greyscale image of its own. It is written first and then named
    // as the colour image's soft mask.
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray alphas;
        for (int y = 0; y < alpha.height(); ++y)
            alphas.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
        const int maskObject = reserve();
        writeStream(maskObject, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray",
                    alphas);
        mask = " /SMask " + QByteArray::number(maskObject) + " 0 R";
    }
    const int object = reserve();
    writeStream(object, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB" + mask, pixels);
    // Names count up from 1 in the order images are first drawn, giving /Im1, /Im2 and so on.
    const int name = static_cast<int>(m_images.size()) + 1;
    m_images.insert(image.cacheKey(), {object, name});
    return name;
}

// Paints one layer of a page in a fixed order: shades, then pictures, then borders, then texts, so
// each kind draws over the ones before it.
void PdfDocument::drawLayer(const PrintPage& page, bool overlay)
{
    for (const PrintRow& row : page.rows) {
        if (row.overlay != overlay || !row.shade.isValid())
            continue;
        putColour(m_content, row.shade, "rg");
        putRect(m_content, row.rect);
        m_content += "f\n";
    }
    for (const PrintPicture& picture : page.pictures) {
        if (picture.overlay != overlay)
            continue;
        const int name = imageObject(picture.image);
        const QRectF& r = picture.rect;
        // The image's unit square is scaled to the rect and flipped: the height is negated and the
        // origin is placed at the rect's bottom edge, because the page's y axis points down.
        m_content += "q ";
        put(m_content, r.width());
        m_content += "0 0 ";
        put(m_content, -r.height());
        put(m_content, r.x());
        put(m_content, r.y() + r.height());
        m_content += "cm /Im" + std::to_string(name) + " Do Q\n";
    }
    bool pen = false;
    for (const PrintRow& row : page.rows) {
        if (row.overlay != overlay || row.border == TableBorder::None)
            continue;
        if (!pen) {
            // Square caps and mitred corners, as the painter rules them.
            m_content += "0 0 0 RG ";
            put(m_content, RuleWidth);
            // The stroke state is written once per layer, just before its first border; 2 M sets
            // the mitre limit to 2.
            m_content += "w 2 J 0 j 2 M\n";
            pen = true;
        }
        const QRectF& r = row.rect;
        const auto line = [this](const QPointF& a, const QPointF& b) {
            put(m_content, a.x());
            put(m_content, a.y());
            m_content += "m ";
            put(m_content, b.x());
            put(m_content, b.y());
            m_content += "l S\n";
        };
        switch (row.border) {
        case TableBorder::None:
            break;
        case TableBorder::All:
            // Each cell its own stroke: shared edges are drawn twice, as the painter draws them.
            for (const PrintCell& cell : row.cells) {
                putRect(m_content, cell.rect);
                m_content += "S\n";
            }
            break;
        case TableBorder::Bottom:
            line(r.bottomLeft(), r.bottomRight());
            break;
        case TableBorder::TopBottom:
            line(r.topLeft(), r.topRight());
            line(r.bottomLeft(), r.bottomRight());
            break;
        }
    }

    // The clip in force, compared by pointer, so consecutive texts that share a clip also share
    // one q...Q and one text object.
    const QRectF* openClip = nullptr;
    bool inText = false;
    const auto beginText = [&] {
        if (!inText) {
            m_content += "BT\n";
            inText = true;
        }
    };
    const auto endText = [&] {
        if (inText) {
            m_content += "ET\n";
            inText = false;
        }
    };
    m_content += "0 0 0 rg\n";
    forEachPlacedText(page, overlay, [&](const PlacedText& placed) {
        // A change of clip first closes the text object, because q, Q and clipping paths may not
        // appear inside one.
        if (placed.clip != openClip) {
            endText();
            if (openClip)
                m_content += "Q\n";
            if (placed.clip) {
                m_content += "q ";
                putRect(m_content, *placed.clip);
                m_content += "W n\n";
            }
            openClip = placed.clip;
            // A restored state has lost the font.
            m_currentFont = -1;
        }
        beginText();
        drawText(placed, 0);
        // A bold face that the font cannot render in bold is drawn a second time, moved left by
        // the font's synthetic bold shift.
        if (placed.face->font.bold && !placed.shaped->runs.empty()) {
            FontUse& use = fontOf(placed.shaped->runs.front());
            if (use.font->needsSyntheticBold()) {
                // The second drawing that makes the text bold is no text of its own.
                m_content += "/Span << /ActualText <> >> BDC\n";
                drawText(placed, use.font->syntheticBoldShift(use.raw));
                m_content += "EMC\n";
            }
        }
    });
    endText();
    if (openClip)
        m_content += "Q\n";
    // The next layer or page starts with no font set.
    m_currentFont = -1;
}

void PdfDocument::addPage(const PrintPage& page)
{
    // The page in points as a page size keeps it: whole points.
    const int width = std::max(1, qRound(page.width / 20));
    const int height = std::max(1, qRound(page.height / 20));
    m_content.clear();
    // Scales twips to points and flips y, with the origin at the top of the page.
    m_content += "0.05 0 0 -0.05 0 " + std::to_string(height) + " cm\n";
    m_currentFont = -1;
    drawLayer(page, false);
    drawLayer(page, true);

    const int contents = reserve();
    // The content stream is written first, then the page object that names it; both the resources
    // and the page tree it points to are written by finish().
    m_output->stream(contents, QByteArray(), std::move(m_content));
    m_content = m_output->pageBuffer();
    const int object = reserve();
    m_output->object(object, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) +
                                 ' ' + QByteArray::number(height) + "] /Resources 3 0 R /Contents " +
                                 QByteArray::number(contents) + " 0 R >>");
    m_pages.push_back(object);
}

void PdfDocument::finish(const QString& title)
{
    // A file with no pages still gets one blank A4 page.
    if (m_pages.empty()) {
        PrintPage blank;
        blank.width = 11906; // A4
        blank.height = 16838;
        addPage(blank);
    }
    QByteArray fonts;
    // Each embeddable font becomes five objects: its program, its descriptor, a CID font, a
    // ToUnicode map, and the Type0 font the pages use. The name /F(i+1) matches the one drawText
    // wrote for that index.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        PdfFont& font = *m_fonts[i];
        if (!font.embeddable())
            continue;
        const QByteArray program = font.program();
        const int file = reserve();
        // A TrueType program states its length as /Length1 and is referenced through FontFile2;
        // any other program goes in as an OpenType stream under FontFile3.
        writeStream(file,
                    font.isTrueType() ? "/Length1 " + QByteArray::number(program.size())
                                      : QByteArray("/Subtype /OpenType"),
                    program);
        const int descriptor = reserve();
        m_output->object(descriptor, "<< /Type /FontDescriptor /FontName /" + font.baseName() + ' ' +
                                         font.descriptorEntries() +
                                         (font.isTrueType() ? " /FontFile2 " : " /FontFile3 ") +
                                         QByteArray::number(file) + " 0 R >>");
        const int cidFont = reserve();
        m_output->object(cidFont,
                         "<< /Type /Font /Subtype " +
                             QByteArray(font.isTrueType() ? "/CIDFontType2" : "/CIDFontType0") +
                             " /BaseFont /" + font.baseName() +
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                             "/FontDescriptor " +
                             QByteArray::number(descriptor) + " 0 R" +
                             (font.isTrueType() ? QByteArray(" /CIDToGIDMap /Identity") : QByteArray()) +
                             " /W " + font.widths() + " >>");
        const int unicode = reserve();
        writeStream(unicode, QByteArray(), font.toUnicode());
        const int type0 = reserve();
        m_output->object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.baseName() +
                                    " /Encoding /Identity-H /DescendantFonts [" +
                                    QByteArray::number(cidFont) + " 0 R] /ToUnicode " +
                                    QByteArray::number(unicode) + " 0 R >>");
        fonts += "/F" + QByteArray::number(qulonglong(i + 1)) + ' ' + QByteArray::number(type0) + " 0 R ";
    }
    QByteArray images;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
        images += "/Im" + QByteArray::number(it.value().second) + ' ' + QByteArray::number(it.value().first) +
                  " 0 R ";
    // One resource dictionary serves all pages, so every page can name every font and image.
    m_output->object(m_resources, "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> /XObject << " +
                                      images + ">> >>");

    QByteArray kids;
    for (int page : m_pages)
        kids += QByteArray::number(page) + " 0 R ";
    // The page tree lists the pages in the order they were added.
    m_output->object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                            QByteArray::number(qulonglong(m_pages.size())) + " >>");
    m_output->object(1, QByteArrayLiteral("<< /Type /Catalog /Pages 2 0 R >>"));
    const int info = reserve();
    // CreationDate takes the current UTC time in the D:yyyyMMddHHmmssZ form.
    m_output->object(
        info, "<< /Title " + textString(title) + " /Creator " + textString(title) + " /Producer " +
                  textString(QStringLiteral("DPX703")) + " /CreationDate (D:" +
                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                  "Z) >>");

    // Drained before offsets() and size() are read, since the table must cover every object
    // written above.
    m_output->drain();
    const std::vector<qint64>& offsets = m_output->offsets();
    const qint64 xref = m_output->size();
    const size_t count = size_t(m_lastObject) + 1;
    // Entry 0 is the head of the free list. Every entry is 20 bytes, starting with a ten-digit
    // offset padded with zeros; a number that was reserved but never written gets offset 0.
    QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(count)) + "\n0000000000 65535 f \n";
    for (size_t n = 1; n < count; ++n)
        table +=
            QByteArray::number(n < offsets.size() ? offsets[n] : 0).rightJustified(10, '0') + " 00000 n \n";
    // The trailer names the catalogue and the info dictionary, and startxref gives the byte offset
    // at which the table begins.
    table += "trailer\n<< /Size " + QByteArray::number(qulonglong(count)) + " /Root 1 0 R /Info " +
             QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    m_output->raw(table);
    m_output->end();
}
