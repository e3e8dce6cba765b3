#include "app/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

QString NumText(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits in scientific form, then laid out plainly.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    QString text = QString::fromLatin1(buffer);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const int exponent = text.mid(e + 1).toInt();
    QString digits = text.left(e).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits == QStringLiteral("0"))
        return QStringLiteral("0");

    QString out;
    if (exponent >= 0) {
        const int intLength = exponent + 1;
        if (digits.size() <= intLength) {
            out = digits + QString(intLength - digits.size(), QLatin1Char('0'));
        } else {
            out = digits.left(intLength) + QLatin1Char('.') + digits.mid(intLength);
        }
    } else {
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + out : out;
}

namespace {
const QRegularExpression& numberPattern()
{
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
        return value.toBool() ? -1 : 0;
    default:
        return NumVal(value.toString());
    }
}
