#include "deliverynotes/PadByteWidth.h"

#include "platform/Codepage.h"

#include <algorithm>

QString PadByteWidth(const QString& text, int width)
{
    QString out;
    out.reserve(std::max(width, 0));
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Codes and numbers are plain ASCII, one byte a character in any code page.
        if (const char16_t unit = text.at(i).unicode(); unit < 0x80) {
            if (used + 1 > width)
                break;
            out += QChar(unit);
            ++used;
            ++i;
            continue;
        }
        // A character outside the BMP is one code point of two UTF-16 units; measure it whole.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, units);
        const int bytes = cp950::byteWidth(ch);
        if (used + bytes > width)
            break;
        out += ch;
        used += bytes;
        i += units;
    }
    // Spaces make up both a short text and the half of a character the cut left over.
    if (used < width)
        out += QString(width - used, QLatin1Char(' '));
    return out;
}
