#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

/**
 * The one text form of quantities, prices and amounts in cells, SQL, files and notes: rounded to
 * 15 significant digits, no trailing zeros, no decimal point when whole, "." as decimal point,
 * "-" for negatives, no thousands separators (12.50 -> "12.5", 0.1 + 0.2 -> "0.3").
 */
QString NumText(double value);

/** NumText of many values, each distinct value spelled once: a day's thousands of quantities and
    prices are a few hundred distinct values. */
class NumTexts
{
public:
    const QString& operator()(double value);

private:
    QHash<double, QString> m_spelled;
};

/** True when \a text, trimmed, is a number: optional sign, digits, optional decimals, optional exponent. */
bool IsNumber(const QString& text);

/** The number \a text holds (trimmed); 0 when it is not a number. */
double NumVal(const QString& text);

/** A database value read as a number: numbers as they are, texts through NumVal, null as 0. */
double NumVal(const QVariant& value);
