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

} // namespace

namespace cp950 {

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    Converter& c = toBig5();
    std::lock_guard guard(c.lock);
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
            continue;
        }
        const QByteArray utf8 = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        if (c.cd == reinterpret_cast<iconv_t>(-1) || !convertChunk(c, utf8, out))
            out.append('?');
    }
    return out;
}

QString decode(const QByteArray& bytes)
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
        if (i + 1 < bytes.size() && c.cd != reinterpret_cast<iconv_t>(-1)
            && convertChunk(c, bytes.mid(i, 2), utf8)) {
            out.append(QString::fromUtf8(utf8));
            i += 2;
        } else {
            out.append(QChar(0xFFFD));
            ++i;
        }
    }
    return out;
}

int byteWidth(const QString& text)
{
    return static_cast<int>(encode(text).size());
}

} // namespace cp950
