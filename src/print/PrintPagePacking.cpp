#include "print/PrintPagePacking.h"

#include "platform/Failure.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <lz4.h>

namespace
{
enum class ColourKind : quint8 { None, Rgb, Other };

[[noreturn]] void broken()
{
    throw Failure(failure::SubscriptOutOfRange, QStringLiteral("a packed page is cut short"));
}

class Writer
{
public:
    // Written straight into the buffer's own space, grown in steps: a page is thousands of small
    // fields, and appending each to a QByteArray costs more than writing it.
    explicit Writer(QByteArray& out) : m_out(out) { m_out.resize(m_out.capacity()); }
    ~Writer() { m_out.resize(m_used); }

    void bytes(const void* data, size_t size)
    {
        if (m_used + qsizetype(size) > m_out.size())
            m_out.resize(std::max(2 * m_out.size(), m_used + qsizetype(size) + 4096));
        std::memcpy(m_out.data() + m_used, data, size);
        m_used += qsizetype(size);
    }
    template <typename T> void raw(T value) { bytes(&value, sizeof value); }
    qsizetype used() const { return m_used; }
    void number(double value)
    {
        // Twips are mostly whole or halves: those take one to five bytes, anything else nine.
        const double halves = value * 2;
        if (halves == std::trunc(halves) && std::abs(halves) < 1e9 && !(value == 0 && std::signbit(value))) {
            const qint64 n = qint64(halves);
            quint64 zigzag = quint64((n << 1) ^ (n >> 63)) << 1;
            do {
                quint8 byte = quint8(zigzag & 0x7f);
                zigzag >>= 7;
                if (zigzag)
                    byte |= 0x80;
                raw(byte);
            } while (zigzag);
            return;
        }
        raw(quint8(1)); // a varint's first byte is even; this one says a raw double follows
        raw(value);
    }
    void count(size_t value) { raw(qint32(value)); }
    void text(const QString& value)
    {
        // A null text stays null: a cell given no text is not one given an empty text.
        raw(qint32(value.isNull() ? -1 : value.size()));
        bytes(value.constData(), size_t(value.size()) * sizeof(QChar));
    }
    void rect(const QRectF& r)
    {
        number(r.x());
        number(r.y());
        number(r.width());
        number(r.height());
    }
    void font(const PrintFont& f)
    {
        text(f.name);
        number(f.size);
        raw(quint8(f.bold));
    }
    void colour(const QColor& c)
    {
        // The colour as it was given, so that it compares equal (equality takes in the colour's
        // kind): shades are RGB or none; any other kind goes through Qt's own stream format.
        if (!c.isValid()) {
            raw(ColourKind::None);
            return;
        }
        if (const QRgba64 rgba = c.rgba64(); QColor::fromRgba64(rgba) == c) {
            raw(ColourKind::Rgb);
            raw(rgba);
            return;
        }
        raw(ColourKind::Other);
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream << c;
        count(size_t(streamed.size()));
        bytes(streamed.constData(), size_t(streamed.size()));
    }

private:
    QByteArray& m_out;
    qsizetype m_used = 0;
};

class Reader
{
public:
    explicit Reader(const QByteArray& in) : m_at(in.constData()), m_end(in.constData() + in.size()) {}

    template <typename T> T raw()
    {
        T value{};
        take(&value, sizeof value);
        return value;
    }
    double number()
    {
        quint8 byte = raw<quint8>();
        if (byte == 1)
            return raw<double>();
        quint64 zigzag = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 63)
                broken();
            zigzag |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
            byte = raw<quint8>();
        }
        zigzag >>= 1;
        const qint64 halves = qint64(zigzag >> 1) ^ -qint64(zigzag & 1);
        return double(halves) / 2;
    }
    size_t count()
    {
        const qint32 n = raw<qint32>();
        if (n < 0)
            broken();
        return size_t(n);
    }
    QString text()
    {
        const qint32 n = raw<qint32>();
        if (n < 0)
            return QString();
        QString value(n, Qt::Uninitialized);
        take(value.data(), size_t(n) * sizeof(QChar));
        return value;
    }
    // A document names a handful of fonts, row after row and page after page: a name read again is
    // the one made before, so the drawing's lookup of its face knows it by its address.
    QString fontName()
    {
        thread_local QString last;
        const qint32 n = raw<qint32>();
        if (n < 0)
            return QString();
        const size_t bytes = size_t(n) * sizeof(QChar);
        if (size_t(m_end - m_at) < bytes)
            broken();
        if (!last.isNull() && last.size() == n && std::memcmp(m_at, last.constData(), bytes) == 0) {
            m_at += bytes;
            return last;
        }
        last = QString(n, Qt::Uninitialized);
        take(last.data(), bytes);
        return last;
    }
    QRectF rect()
    {
        const double x = number();
        const double y = number();
        const double w = number();
        const double h = number();
        return QRectF(x, y, w, h);
    }
    PrintFont font()
    {
        PrintFont f;
        f.name = fontName();
        f.size = number();
        f.bold = raw<quint8>() != 0;
        return f;
    }
    QColor colour()
    {
        const auto kind = raw<ColourKind>();
        if (kind == ColourKind::None)
            return QColor();
        if (kind == ColourKind::Rgb)
            return QColor::fromRgba64(raw<QRgba64>());
        if (kind != ColourKind::Other)
            broken();
        QByteArray bytes(qsizetype(count()), Qt::Uninitialized);
        take(bytes.data(), size_t(bytes.size()));
        QDataStream stream(bytes);
        QColor c;
        stream >> c;
        return c;
    }

private:
    void take(void* to, size_t size)
    {
        if (size_t(m_end - m_at) < size)
            broken();
        std::memcpy(to, m_at, size);
        m_at += size;
    }

    const char* m_at;
    const char* m_end;
};

size_t textWeight(const QString& text)
{
    // The string's own block: a header and the characters, as the allocator rounds them.
    return text.isEmpty() ? 0 : 32 + size_t(text.size()) * sizeof(QChar);
}
} // namespace

QByteArray pagepacking::pack(const PrintPage& page)
{
    // Written out in a buffer kept from page to page, then squeezed with LZ4: a page repeats its
    // fonts, columns and row heights row after row, and LZ4 takes that out at memory speed.
    thread_local QByteArray out;
    out.resize(0);
    Writer w(out);
    w.number(page.width);
    w.number(page.height);
    w.count(page.texts.size());
    for (const PrintText& t : page.texts) {
        w.text(t.text);
        w.rect(t.rect);
        w.font(t.font);
        w.raw(qint32(t.align));
        w.raw(quint8(t.overlay));
    }
    w.count(page.rows.size());
    for (const PrintRow& r : page.rows) {
        w.raw(qint32(r.table));
        w.raw(quint8(r.header));
        w.rect(r.rect);
        w.font(r.font);
        w.colour(r.shade);
        w.raw(qint32(r.border));
        w.raw(quint8(r.overlay));
        w.number(r.lineHeight);
        w.number(r.padY);
        w.count(r.cells.size());
        for (const PrintCell& c : r.cells) {
            w.text(c.text);
            // Most cells print their text as it is, on one line.
            if (c.lines.size() == 1 && c.lines.front() == c.text &&
                c.lines.front().isNull() == c.text.isNull()) {
                w.raw(qint32(-1));
            } else {
                w.count(size_t(c.lines.size()));
                for (const QString& line : c.lines)
                    w.text(line);
            }
            w.number(c.fontSize);
            w.number(c.padX);
            w.rect(c.rect);
            w.raw(qint32(c.align));
        }
    }
    const qint32 size = qint32(w.used());
    const int bound = LZ4_compressBound(size);
    thread_local QByteArray squeezed;
    if (squeezed.size() < qsizetype(sizeof size) + bound)
        squeezed.resize(qsizetype(sizeof size) + bound);
    std::memcpy(squeezed.data(), &size, sizeof size);
    const int written = LZ4_compress_default(out.constData(), squeezed.data() + sizeof size, size, bound);
    if (written <= 0)
        throw Failure(failure::OutOfMemory, QStringLiteral("a page could not be packed"));
    return QByteArray(squeezed.constData(), qsizetype(sizeof size) + written);
}

PrintPage pagepacking::unpack(const QByteArray& packed)
{
    qint32 size = 0;
    if (packed.size() < qsizetype(sizeof size))
        broken();
    std::memcpy(&size, packed.constData(), sizeof size);
    thread_local QByteArray plain;
    // LZ4 squeezes at most 255 to 1: a size beyond that is a damaged page, not one to make room for.
    if (size < 0 || qint64(size) > 255 * qint64(packed.size()) + 16)
        broken();
    plain.resize(size);
    if (LZ4_decompress_safe(packed.constData() + sizeof size, plain.data(), int(packed.size() - sizeof size),
                            size) != size)
        broken();
    Reader r(plain);
    PrintPage page;
    page.width = r.number();
    page.height = r.number();
    page.texts.resize(r.count());
    for (PrintText& t : page.texts) {
        t.text = r.text();
        t.rect = r.rect();
        t.font = r.font();
        t.align = PrintAlign(r.raw<qint32>());
        t.overlay = r.raw<quint8>() != 0;
    }
    page.rows.resize(r.count());
    for (PrintRow& row : page.rows) {
        row.table = r.raw<qint32>();
        row.header = r.raw<quint8>() != 0;
        row.rect = r.rect();
        row.font = r.font();
        row.shade = r.colour();
        row.border = TableBorder(r.raw<qint32>());
        row.overlay = r.raw<quint8>() != 0;
        row.lineHeight = r.number();
        row.padY = r.number();
        row.cells.resize(r.count());
        for (PrintCell& c : row.cells) {
            c.text = r.text();
            const qint32 lines = r.raw<qint32>();
            if (lines == -1) {
                c.lines = QStringList{c.text};
            } else {
                if (lines < 0)
                    broken();
                c.lines.reserve(lines);
                for (qint32 i = 0; i < lines; ++i)
                    c.lines.append(r.text());
            }
            c.fontSize = r.number();
            c.padX = r.number();
            c.rect = r.rect();
            c.align = PrintAlign(r.raw<qint32>());
        }
    }
    return page;
}

size_t pagepacking::weight(const PrintPage& page)
{
    size_t bytes = sizeof(PrintPage) + page.texts.capacity() * sizeof(PrintText) +
                   page.rows.capacity() * sizeof(PrintRow) + page.pictures.capacity() * sizeof(PrintPicture);
    for (const PrintText& t : page.texts)
        bytes += textWeight(t.text);
    for (const PrintRow& r : page.rows) {
        bytes += r.cells.capacity() * sizeof(PrintCell);
        for (const PrintCell& c : r.cells) {
            bytes += textWeight(c.text);
            if (!c.lines.isEmpty())
                bytes += 32 + size_t(c.lines.size()) * sizeof(QString);
            for (const QString& line : c.lines)
                if (!line.isSharedWith(c.text))
                    bytes += textWeight(line);
        }
    }
    return bytes;
}
