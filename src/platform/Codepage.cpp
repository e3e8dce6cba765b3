#include "platform/Codepage.h"

#include <QList>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

// iconv descriptors are costly to open and not thread-safe; one per direction, guarded.
struct Converter {
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

Converter& toBig5()
{
    static Converter c("CP950", "UTF-8");
    return c;
}

Converter& fromBig5()
{
    static Converter c("UTF-8", "CP950");
    return c;
}

// Converts one code point; false when the target cannot hold it.
bool convertChunk(Converter& c, const QByteArray& in, QByteArray& out)
{
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[16];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(c.cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return false;
    out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
    return true;
}

constexpr char16_t RawByteBase = 0xDC00;

bool isRawByte(uint cp)
{
    return cp >= RawByteBase + 0x80 && cp <= RawByteBase + 0xFF;
}

// One converter for both encoders: \a rawBytes writes U+DC80..U+DCFF back as their bytes.
QByteArray encodeText(const QString& text, bool rawBytes, bool* ok)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    bool all = true;
    Converter& c = toBig5();
    std::lock_guard guard(c.lock);
    // Code points by hand: toUcs4() would turn the lone surrogates of raw bytes into U+FFFD.
    for (qsizetype i = 0; i < text.size(); ++i) {
        uint cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(char16_t(cp), text.at(++i).unicode());
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
            continue;
        }
        if (rawBytes && isRawByte(cp)) {
            out.append(static_cast<char>(cp - RawByteBase));
            continue;
        }
        const QByteArray utf8 = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        if (c.cd == reinterpret_cast<iconv_t>(-1) || !convertChunk(c, utf8, out)) {
            out.append('?');
            all = false;
        }
    }
    if (ok)
        *ok = all;
    return out;
}

// \a keepBytes: a byte that starts no character becomes U+DC00 + byte instead of U+FFFD.
QString decodeText(const QByteArray& bytes, bool keepBytes)
{
    QString out;
    out.reserve(bytes.size());
    Converter& c = fromBig5();
    std::lock_guard guard(c.lock);
    qsizetype i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        QByteArray utf8;
        if (i + 1 < bytes.size() && c.cd != reinterpret_cast<iconv_t>(-1) &&
            convertChunk(c, bytes.mid(i, 2), utf8)) {
            out.append(QString::fromUtf8(utf8));
            i += 2;
        } else {
            out.append(QChar(keepBytes ? char16_t(RawByteBase + b) : char16_t(0xFFFD)));
            ++i;
        }
    }
    return out;
}

} // namespace

namespace cp950 {

QByteArray encode(const QString& text)
{
    return encodeText(text, false, nullptr);
}

QString decode(const QByteArray& bytes)
{
    return decodeText(bytes, false);
}

int byteWidth(const QString& text)
{
    return static_cast<int>(encode(text).size());
}

QString decodeBytes(const QByteArray& bytes)
{
    return decodeText(bytes, true);
}

QByteArray encodeBytes(const QString& text, bool* ok)
{
    return encodeText(text, true, ok);
}

} // namespace cp950
