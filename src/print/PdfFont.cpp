/*
 * Builds what a PDF file needs to embed one font face. It reads the face's sfnt tables through a
 * process-wide cache shared by face key, and it hands out codes for glyphs as pages use them,
 * keeping each width as the file will print it. At the end it produces one of two font programs.
 * For a TrueType face it is a subset rebuilt from glyf, loca and hmtx, with composite parts pulled
 * in as they are met. For other faces it is the listed tables repackaged whole under 'OTTO'.
 * Because program() can add composite parts to the codes, widths() and toUnicode() called after it
 * cover those parts too.
 */
#include "print/PdfFont.h"

#include "print/PdfSyntax.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace
{
// Reads a big-endian 16-bit value; a read that would run past the end gives 0, so a missing or
// short table reads as zeros (at = size - 1 gives 0).
quint16 u16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return static_cast<quint16>(p[0] << 8 | p[1]);
}

// The same bits taken as signed: 0xFFFF reads as -1.
qint16 s16(const QByteArray& data, qsizetype at)
{
    return static_cast<qint16>(u16(data, at));
}

// Each half is bounds-checked on its own, so a value cut off halfway keeps only its first half.
quint32 u32(const QByteArray& data, qsizetype at)
{
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

// The caller keeps at + 1 inside data; this writes big-endian without checking bounds.
void put16(QByteArray& data, qsizetype at, quint16 value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xff);
}

void put32(QByteArray& data, qsizetype at, quint32 value)
{
    put16(data, at, quint16(value >> 16));
    put16(data, at + 2, quint16(value & 0xffff));
}

void append16(QByteArray& data, quint16 value)
{
    data.append(char(value >> 8));
    data.append(char(value & 0xff));
}

void append32(QByteArray& data, quint32 value)
{
    append16(data, quint16(value >> 16));
    append16(data, quint16(value & 0xffff));
}

// The sfnt table checksum: big-endian 32-bit words summed modulo 2^32, with the last word padded
// with zeros (5 bytes make 2 words).
quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    const qsizetype words = (data.size() + 3) / 4;
    for (qsizetype i = 0; i < words; ++i) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b) {
            const qsizetype at = i * 4 + b;
            word = word << 8 | (at < data.size() ? uchar(data[at]) : 0);
        }
        sum += word;
    }
    return sum;
}

/** An sfnt file of \a tables (tag order), checksums and head's adjustment set. */
QByteArray sfnt(const std::map<QByteArray, QByteArray>& tables, quint32 version)
{
    // entrySelector becomes floor(log2(count)) and searchRange 16 times its power of two; for 9
    // tables the loop stops at 3, giving 128 and a rangeShift of 9 * 16 - 128 = 16.
    const auto count = static_cast<quint16>(tables.size());
    quint16 entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const quint16 searchRange = static_cast<quint16>(16u << entrySelector);
    QByteArray file;
    append32(file, version);
    append16(file, count);
    append16(file, searchRange);
    append16(file, entrySelector);
    append16(file, static_cast<quint16>(count * 16 - searchRange));
    // Table data begins after the 12-byte header and one 16-byte directory entry per table.
    quint32 offset = 12 + 16u * count;
    qsizetype headAt = -1;
    // std::map walks the tags in byte order, which is the sorted order the directory needs.
    for (const auto& [tag, data] : tables) {
        file.append(tag);
        append32(file, checksum(data));
        append32(file, offset);
        append32(file, static_cast<quint32>(data.size()));
        if (tag == "head")
            headAt = offset;
        // Each table starts on a 4-byte boundary; the second loop pads the data to match these
        // offsets.
        offset += static_cast<quint32>((data.size() + 3) & ~3);
    }
    for (const auto& [tag, data] : tables) {
        file.append(data);
        file.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    }
    // The head table's checkSumAdjustment at offset 8 brings the whole file's sum to 0xB1B0AFBA;
    // it is summed with the field as the table holds it, which the subset sets to 0 first.
    if (headAt >= 0)
        put32(file, headAt + 8, 0xB1B0AFBAu - checksum(file));
    return file;
}

// Three decimals, as everywhere in the file; widths are kept as this text reads back, so the
// stored value and the printed one agree.
QByteArray number(double value)
{
    QByteArray out;
    pdfsyntax::appendNumber(out, value, 3);
    return out;
}

QByteArray hex16(quint32 value)
{
    QByteArray out;
    pdfsyntax::appendHex16(out, quint16(value));
    return out;
}

/** The PostScript name in the face's name table, or its family name without spaces. */
QByteArray postScriptName(const QByteArray& name, const QRawFont& font)
{
    QByteArray found;
    // The name table gives its record count at 2 and its string storage offset at 4; 12-byte
    // records follow from offset 6, and name ID 6 is the PostScript name.
    const quint16 count = u16(name, 2);
    const quint16 strings = u16(name, 4);
    for (quint16 i = 0; i < count && found.isEmpty(); ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        const quint16 platform = u16(name, r);
        const quint16 id = u16(name, r + 6);
        const quint16 length = u16(name, r + 8);
        const quint16 offset = u16(name, r + 10);
        // A record whose string would run past the table is skipped rather than read short.
        if (id != 6 || strings + offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(strings + offset, length);
        // Platforms 0 and 3 store UTF-16BE; characters toLatin1 cannot hold turn into '?', which
        // the filter below drops.
        if (platform == 3 || platform == 0) {
            QString text;
            for (qsizetype c = 0; c + 1 < raw.size(); c += 2)
                text.append(QChar(u16(raw, c)));
            found = text.toLatin1();
        } else if (platform == 1) {
            found = raw;
        }
    }
    if (found.isEmpty())
        found = font.familyName().toLatin1();
    // Only letters, digits, '-' and '_' survive, so "Noto Sans" becomes "NotoSans"; if nothing
    // survives, the name is "Font".
    QByteArray clean;
    for (char c : found)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            clean.append(c);
    return clean.isEmpty() ? QByteArray("Font") : clean;
}
} // namespace

PdfFont::PdfFont(const QRawFont& font, const QString& faceKey, const QByteArray& tag)
    : m_font(font), m_faceKey(faceKey), m_tag(tag)
{
    m_head = table("head");
    // unitsPerEm is floored at 16 so the scales below never divide by zero; head offset 50 holds
    // the loca format (1 means 32-bit offsets).
    m_unitsPerEm = std::max<int>(16, u16(m_head, 18));
    m_longLoca = s16(m_head, 50) == 1;
    const QByteArray maxp = table("maxp");
    m_numGlyphs = u16(maxp, 4);
    const QByteArray hhea = table("hhea");
    m_numberOfHMetrics = u16(hhea, 34);
    m_hmtx = table("hmtx");
    m_glyf = table("glyf");
    m_loca = table("loca");
    // Subsetting needs TrueType outlines; only a face without them is checked for CFF or CFF2.
    m_subset = !m_glyf.isEmpty() && !m_loca.isEmpty() && m_numGlyphs > 0;
    m_cff = !m_subset && (!table("CFF ").isEmpty() || !table("CFF2").isEmpty());
    const QByteArray os2 = table("OS/2");
    // As the font engine decides whether to embolden: the face's own style flags.
    m_hasBold = os2.size() >= 64 ? (u16(os2, 62) & 0x20) != 0 : (u16(m_head, 44) & 1) != 0;
    m_postScriptName = postScriptName(table("name"), font);
    // Code 0 always shows glyph 0 in both modes, so unknown codes draw the missing glyph.
    m_codes.insert(0, 0);
    m_glyphs.push_back(0);
    m_widths.push_back(number(designWidth(0)).toDouble());
}

QString PdfFont::faceKey(const QRawFont& font)
{
    // Sizes and the synthetic weights of one face share its tables; the head table tells faces of
    // one family apart (its dates and checksum adjustment are the face's own).
    const QByteArray head = font.fontTable("head");
    // The 0x1f separator keeps family and style from running together, so "A"+"BC" and "AB"+"C"
    // stay distinct keys.
    return font.familyName() + QLatin1Char('\x1f') + font.styleName() + QLatin1Char('\x1f') +
           QString::fromLatin1(head.toHex());
}

QByteArray PdfFont::table(const char* tag) const
{
    // A face's tables are copied out of the font engine whole (a CJK face's outlines are some
    // 20 MB): every file that uses the face shares one copy, kept for the process's life as the
    // font engine keeps the face.
    static std::mutex mutex;
    // Keyed by face key, then by tag; a table the face lacks is cached as an empty array, so the
    // engine is asked only once.
    static QHash<QString, QHash<QByteArray, QByteArray>> faces;
    const QByteArray name(tag);
    std::lock_guard lock(mutex);
    QHash<QByteArray, QByteArray>& tables = faces[m_faceKey];
    auto it = tables.constFind(name);
    if (it == tables.cend())
        it = tables.insert(name, m_font.fontTable(tag));
    return it.value();
}

quint16 PdfFont::addGlyph(quint32 glyph)
{
    // In a subset, codes count up from 1 in order of first use (glyph 523 met first gets code 1);
    // a whole font uses the glyph number itself as the code.
    const quint16 code = m_subset ? static_cast<quint16>(m_glyphs.size()) : static_cast<quint16>(glyph);
    m_glyphs.push_back(glyph);
    m_codes.insert(glyph, code);
    if (glyph < 0x10000) {
        // The lookup table grows to the face's full glyph count at once, so later glyphs need no
        // resize; glyphs of 0x10000 and up are found only through m_codes.
        if (m_codeOf.size() <= glyph)
            m_codeOf.resize(std::max<size_t>(size_t(glyph) + 1, size_t(m_numGlyphs)), NoCode);
        m_codeOf[glyph] = code;
    }
    if (m_widths.size() <= code)
        m_widths.resize(size_t(code) + 1, 0);
    // As the file writes it, so that the pen lands where the file says.
    m_widths[code] = number(designWidth(glyph)).toDouble();
    return code;
}

double PdfFont::designWidth(quint32 glyph) const
{
    if (m_numberOfHMetrics <= 0)
        return 0;
    // Glyphs past numberOfHMetrics share the last advance; an advance of 1024 at 2048 units per em
    // gives 500.
    const quint32 entry = std::min<quint32>(glyph, quint32(m_numberOfHMetrics - 1));
    return u16(m_hmtx, qsizetype(entry) * 4) * 1000.0 / m_unitsPerEm;
}

double PdfFont::syntheticBoldShift(const QRawFont& sized) const
{
    return 0.5 * sized.lineThickness();
}

QByteArray PdfFont::glyphData(quint32 glyph) const
{
    if (glyph >= quint32(m_numGlyphs))
        return QByteArray();
    quint32 from = 0;
    quint32 to = 0;
    // Long loca stores byte offsets; short loca stores half the offset, hence the doubling.
    if (m_longLoca) {
        from = u32(m_loca, qsizetype(glyph) * 4);
        to = u32(m_loca, qsizetype(glyph) * 4 + 4);
    } else {
        from = quint32(u16(m_loca, qsizetype(glyph) * 2)) * 2;
        to = quint32(u16(m_loca, qsizetype(glyph) * 2 + 2)) * 2;
    }
    // An outline-less glyph such as a space has equal offsets and gives empty data.
    if (to <= from || to > quint32(m_glyf.size()))
        return QByteArray();
    return m_glyf.mid(from, to - from);
}

QByteArray PdfFont::trueTypeSubset()
{
    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx;
    // A composite glyph's parts join the subset as they are met, so the loop runs to the end of a
    // list that may grow.
    for (size_t code = 0; code < m_glyphs.size(); ++code) {
        const quint32 glyph = m_glyphs[code];
        append32(loca, static_cast<quint32>(glyf.size()));
        QByteArray data = glyphData(glyph);
        // A negative contour count marks a composite glyph; its components start after the 10-byte
        // header.
        if (data.size() >= 10 && s16(data, 0) < 0) {
            qsizetype at = 10;
            for (;;) {
                if (at + 4 > data.size())
                    break;
                const quint16 flags = u16(data, at);
                const quint16 part = u16(data, at + 2);
                quint16 partCode = 0;
                auto it = m_codes.constFind(part);
                if (it != m_codes.cend()) {
                    partCode = it.value();
                } else {
                    // A part met for the first time is appended to m_glyphs, so the outer loop
                    // reaches it later and resolves its own parts too.
                    partCode = addGlyph(part);
                }
                put16(data, at + 2, partCode);
                // The arguments take 4 bytes when flag 0x0001 is set and 2 otherwise; the scale
                // takes 2, 4 or 8 bytes by flags 0x0008, 0x0040 or 0x0080; flag 0x0020 means more
                // components follow.
                at += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    at += 2;
                else if (flags & 0x0040)
                    at += 4;
                else if (flags & 0x0080)
                    at += 8;
                if (!(flags & 0x0020))
                    break;
            }
        }
        glyf.append(data);
        glyf.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
        // Each glyph's advance and left side bearing, as the face has them.
        const quint32 entry = std::min<quint32>(glyph, quint32(std::max(m_numberOfHMetrics, 1) - 1));
        append16(hmtx, u16(m_hmtx, qsizetype(entry) * 4));
        // Past numberOfHMetrics, the bearings sit in a 2-byte array after the 4-byte pairs.
        const qsizetype lsbAt =
            glyph < quint32(m_numberOfHMetrics)
                ? qsizetype(glyph) * 4 + 2
                : qsizetype(m_numberOfHMetrics) * 4 + qsizetype(glyph - m_numberOfHMetrics) * 2;
        append16(hmtx, u16(m_hmtx, lsbAt));
    }
    // The final loca entry marks where the last glyph ends.
    append32(loca, static_cast<quint32>(glyf.size()));

    const auto count = static_cast<quint16>(m_glyphs.size());
    QByteArray head = m_head;
    // The adjustment is zeroed before sfnt() recomputes it, and loca is written in long form.
    put32(head, 8, 0);
    put16(head, 50, 1);
    QByteArray maxp = table("maxp");
    put16(maxp, 4, count);
    QByteArray hhea = table("hhea");
    put16(hhea, 34, count);
    std::map<QByteArray, QByteArray> tables{{"glyf", glyf}, {"head", head}, {"hhea", hhea},
                                            {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
    // Hinting programs stay out: viewers draw an embedded subset unhinted at any size.
    for (const char* tag : {"OS/2", "name", "post"}) {
        QByteArray data = table(tag);
        // Post version 3 keeps only the 32-byte header and drops the glyph names.
        if (tag == QByteArrayLiteral("post") && data.size() >= 32) {
            data.truncate(32);
            put32(data, 0, 0x00030000); // no glyph names: the subset renumbers the glyphs
        }
        if (!data.isEmpty())
            tables.emplace(tag, data);
    }
    return sfnt(tables, 0x00010000);
}

QByteArray PdfFont::wholeFont() const
{
    std::map<QByteArray, QByteArray> tables;
    // Tables the face lacks come back empty and are left out of the file.
    for (const char* tag : {"CFF ", "CFF2", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post",
                            "VORG", "vhea", "vmtx", "GDEF", "GPOS", "GSUB"}) {
        const QByteArray data = table(tag);
        if (!data.isEmpty())
            tables.emplace(tag, data);
    }
    return sfnt(tables, 0x4F54544F); // 'OTTO'
}

QByteArray PdfFont::program()
{
    return m_subset ? trueTypeSubset() : wholeFont();
}

QByteArray PdfFont::widths() const
{
    // Runs of consecutive codes, each as "first [w w w]".
    std::vector<quint16> codes;
    // Each code appears once, sorted; codes 0, 1, 2 and 5 give "[0 [w w w] 5 [w] ]".
    codes.reserve(m_codes.size());
    for (auto it = m_codes.cbegin(); it != m_codes.cend(); ++it)
        codes.push_back(it.value());
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QByteArray out("[");
    for (size_t i = 0; i < codes.size();) {
        size_t j = i;
        out += QByteArray::number(codes[i]) + " [";
        while (j < codes.size() && (j == i || codes[j] == codes[j - 1] + 1)) {
            if (j != i)
                out += ' ';
            out += number(width(codes[j]));
            ++j;
        }
        out += "] ";
        i = j;
    }
    out += ']';
    return out;
}

QByteArray PdfFont::toUnicode() const
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::pair<quint16, QString>> entries;
    for (auto it = m_text.cbegin(); it != m_text.cend(); ++it)
        if (!it.value().isEmpty())
            entries.emplace_back(it.key(), it.value());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each bfchar block holds at most 100 entries, so 250 entries make blocks of 100, 100 and 50.
    for (size_t i = 0; i < entries.size(); i += 100) {
        const size_t n = std::min<size_t>(100, entries.size() - i);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            out += '<' + hex16(entries[k].first) + "> <";
            // The text is written as UTF-16 units, so a character outside the BMP becomes two
            // units.
            for (const QChar c : entries[k].second)
                out += hex16(c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

QByteArray PdfFont::descriptorEntries() const
{
    // Flags 4 marks the font symbolic; the box comes from head's xMin, yMin, xMax and yMax, and
    // the ascent also serves as CapHeight.
    const double scale = 1000.0 / m_unitsPerEm;
    const QByteArray hhea = table("hhea");
    const double ascent = s16(hhea, 4) * scale;
    const double descent = s16(hhea, 6) * scale;
    return "/Flags 4 /FontBBox [" + number(s16(m_head, 36) * scale) + ' ' + number(s16(m_head, 38) * scale) +
           ' ' + number(s16(m_head, 40) * scale) + ' ' + number(s16(m_head, 42) * scale) +
           "] /ItalicAngle 0 /Ascent " + number(ascent) + " /Descent " + number(descent) + " /CapHeight " +
           number(ascent) + " /StemV 80";
}
