/*
 * Turns doubles into the program's one number text and reads texts and database values back as
 * numbers. NumText writes whole values directly; other values are formatted to fifteen significant
 * digits in scientific form, stripped of trailing zeros and laid out without an exponent. NumTexts
 * keeps the NumText of each distinct value it is asked for. IsNumber and NumVal share one pattern,
 * so any text IsNumber rejects reads as 0.
 */
#include "app/NumberText.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

QString NumText(double value)
{
    // Infinities, NaN and both zeros (-0 equals 0) all give "0".
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Whole numbers of up to fifteen digits come out of the form below unchanged; they are most of
    // a document's quantities and amounts.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qlonglong>(value));
    // Fifteen significant digits in scientific form, then laid out plainly.
    char buffer[40];
    // "%.14e" writes one digit before the point and fourteen after, fifteen significant digits in
    // all: 0.1 + 0.2 gives "3.00000000000000e-01", which rounds the binary noise away.
    const int length = std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // The end is clamped to the buffer when snprintf reports truncation, and to its start on a
    // negative (error) length.
    const char* end = buffer + std::max(0, std::min(length, int(sizeof buffer) - 1));
    const char* at = buffer;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    const char* e = std::find(at, end, 'e');
    int exponent = 0;
    // The '+' after 'e' is skipped because from_chars does not take a leading plus; "-01" parses
    // to -1.
    std::from_chars(e + 1 + (e + 1 < end && e[1] == '+'), end, exponent);
    std::string digits;
    for (const char* p = at; p < e; ++p)
        if (*p != '.')
            digits += *p;
    // Drops trailing zeros but always keeps one digit: "30000000000000" becomes "3".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        return QStringLiteral("0");

    std::string out;
    if (negative)
        out += '-';
    // Example: digits "125" with exponent 1 give intLength 2 and "12.5"; digits "3" with exponent
    // 16 give "3" and sixteen zeros.
    if (exponent >= 0) {
        const size_t intLength = size_t(exponent) + 1;
        if (digits.size() <= intLength) {
            out += digits;
            out.append(intLength - digits.size(), '0');
        } else {
            out.append(digits, 0, intLength);
            out += '.';
            out.append(digits, intLength);
        }
    } else {
        // Example: digits "3" with exponent -1 give "0.3"; with exponent -3, two zeros come
        // between: "0.003".
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

const QString& NumTexts::operator()(double value)
{
    // NaN never equals itself, so it would be a new entry every time; its text is NumText's "0".
    if (std::isnan(value))
        value = 0;
    // Each distinct value is spelled once and then kept for the life of the object.
    auto found = m_spelled.constFind(value);
    if (found == m_spelled.constEnd())
        found = m_spelled.insert(value, NumText(value));
    return found.value();
}

namespace
{
const QRegularExpression& numberPattern()
{
    // Matches "12", "12.", ".5" and "-1.5e3"; it does not match "", "1,000", "1e5." or "1e".
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    return re;
}
} // namespace

bool IsNumber(const QString& text)
{
    return numberPattern().match(text.trimmed()).hasMatch();
}

double NumVal(const QString& text)
{
    const QString t = text.trimmed();
    if (!numberPattern().match(t).hasMatch())
        return 0;
    return t.toDouble();
}

double NumVal(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toDouble();
    case QMetaType::Bool:
        // True reads as -1 and false as 0.
        return value.toBool() ? -1 : 0;
    default:
        // Strings and other types go through their text, so "12.50" gives 12.5 and a text that is
        // not a number gives 0.
        return NumVal(value.toString());
    }
}
