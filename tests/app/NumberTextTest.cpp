/*
 * Checks the number helpers. NumText spells a double as plain decimal text with at most fifteen
 * significant digits and no exponent. IsNumber decides which text counts as a number, and NumVal
 * reads it. NumTexts keeps one spelling per value.
 */
#include "app/NumberText.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(NumberText, FifteenDigitsPlainDecimal)
{
    struct Case {
        double value;
        std::string text;
    };
    // Worked cases: 0.1+0.2 rounds at fifteen digits to 0.3. 123456789012345678 keeps fifteen
    // significant digits and pads with zeros. 999999999999999.9 rounds up into a sixteenth digit.
    // -0.0 loses its sign. 1e-300*3 is written out in full, with no exponent.
    const Case cases[] = {
        {12.50, "12.5"},
        {0.1 + 0.2, "0.3"},
        {-3, "-3"},
        {0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"},
        {123456789012345678.0, "123456789012346000"},
        {1.0 / 3, "0.333333333333333"},
        {-1234.5678, "-1234.5678"},
        {100, "100"},
        {999999999999999.9, "1000000000000000"},
        {999999999999999.0, "999999999999999"},
        {-1e15, "-1000000000000000"},
        {-0.000012345, "-0.000012345"},
        {1e-300 * 3, "0." + std::string(299, '0') + "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumText(c.value), QString::fromStdString(c.text)) << c.text;
}

TEST(NumberText, WhatCountsAsANumber)
{
    for (const char* yes : {"12", " 12 ", "-5", "+1.5", "1.", ".5", "1e3", "-2.5E-2", "007"})
        EXPECT_TRUE(IsNumber(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", " ", "abc", "1,000", "1.2.3", "--1", "e5", "1e", "12a", "."})
        EXPECT_FALSE(IsNumber(QString::fromLatin1(no))) << no;
    // NumVal gives 0 for text that is not a number and for an empty QVariant. It reads a QVariant
    // holding text the same way as a plain string, surrounding spaces included.
    EXPECT_EQ(NumVal(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(NumVal(QStringLiteral("x")), 0);
    EXPECT_EQ(NumVal(QVariant()), 0);
    EXPECT_EQ(NumVal(QVariant(QStringLiteral("2.5"))), 2.5);
    EXPECT_EQ(NumVal(QVariant(7)), 7);
}

// The spelling kept per value is NumText's, the same text each time it is asked for; NaN, which
// equals nothing, is kept once as NumText spells it.
TEST(NumberText, SpelledOncePerValue)
{
    NumTexts spelled;
    for (const double value : {12.5, -0.0, 0.1 + 0.2, 99999999999.999, 1e-7})
        EXPECT_EQ(spelled(value), NumText(value)) << value;
    // Comparing addresses checks that the same stored string comes back, not a new one built on
    // each call.
    EXPECT_EQ(&spelled(12.5), &spelled(12.5));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(spelled(nan), NumText(nan));
    EXPECT_EQ(&spelled(nan), &spelled(nan));
}
