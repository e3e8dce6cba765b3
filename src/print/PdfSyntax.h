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
    // The rest in whole units of the last decimal, unless the value sits on a half, where only the
    // exact decimal expansion decides the rounding.
    static constexpr double Scales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals >= 0 && decimals <= 6 && std::abs(value) < 1e9) {
        const double scaled = value * Scales[decimals];
        const double rounded = std::nearbyint(scaled);
        if (std::abs(std::abs(scaled - rounded) - 0.5) > 1e-6) {
            long long units = static_cast<long long>(rounded);
            const bool negative = units < 0;
            if (negative)
                units = -units;
            const long long scale = static_cast<long long>(Scales[decimals]);
            long long fraction = units % scale;
            int shown = decimals;
            while (shown > 0 && fraction % 10 == 0) {
                fraction /= 10;
                --shown;
            }
            char* p = buf;
            if (negative && units != 0)
                *p++ = '-';
            p = std::to_chars(p, buf + sizeof buf, units / scale).ptr;
            if (shown > 0) {
                *p++ = '.';
                char* digit = p + shown;
                for (char* q = digit; q > p; fraction /= 10)
                    *--q = char('0' + fraction % 10);
                p = digit;
            }
            out.append(buf, p - buf);
            return;
        }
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
