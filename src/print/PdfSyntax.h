#pragma once

#include <QtGlobal>
#include <charconv>
#include <cmath>

/**
 * Numbers and glyph codes as a PDF file spells them, appended to a std::string or a QByteArray:
 * the writer's page streams and the font's tables share one spelling.
 */
namespace pdfsyntax
{

/** \a value with up to \a decimals decimals and no trailing zeros ("12", "0.5", "-3.25"). */
template <typename Out> void appendNumber(Out& out, double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    char buf[48];
    // Twips are mostly whole: written as integers, which is several times quicker.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        out.append(buf, ec == std::errc() ? end - buf : 0);
        return;
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    char* p = end;
    if (decimals > 0) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.')
            --p;
    }
    if (p - buf == 2 && buf[0] == '-' && buf[1] == '0')
        out += '0';
    else
        out.append(buf, p - buf);
}

/** \a value as four capital hexadecimal digits. */
template <typename Out> void appendHex16(Out& out, quint16 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[value >> 12], digits[(value >> 8) & 0xf], digits[(value >> 4) & 0xf],
                         digits[value & 0xf]};
    out.append(hex, 4);
}

} // namespace pdfsyntax
