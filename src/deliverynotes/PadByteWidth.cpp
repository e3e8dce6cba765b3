#include "deliverynotes/PadByteWidth.h"

#include "platform/Codepage.h"

QString PadByteWidth(const QString& text, int width)
{
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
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
