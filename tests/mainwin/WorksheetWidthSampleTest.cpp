/*
 * Checks that WorksheetWidthSample::of gives, for each column of a small worksheet, a sample as
 * wide as the column's widest entry. Typed text counts as it stands, and numbers become zeros that
 * keep their sign, digit count and decimals.
 */
#include "mainwin/WorksheetWidthSample.h"
#include "worksheet/WorksheetModel.h"

#include <gtest/gtest.h>

TEST(WorksheetWidthSample, AsWideAsTheWidestContent)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("S01")});
    m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), 45.5);
    m.addMaterial(QStringLiteral("M2"), QStringLiteral("Milk tea"), QStringLiteral("bottle"), 3.0);
    m.addColumn(QStringLiteral("備註"));
    m.setText(1, 7, QStringLiteral("早上送"));
    m.setNumber(1, 4, 5);
    m.setText(2, 4, QStringLiteral("ninety-nine!"));
    m.setNumber(1, 5, 1234.5);
    m.setNumber(2, 5, -3);
    const struct {
        int col;
        QString sample;
    } cases[] = {
        {WorksheetModel::MatNameCol, "Milk tea"}, // a wide character counts as two
        {WorksheetModel::UnitCol, "bottle"},
        {4, "000000000000"}, // a typed text wider than the numbers
        {5, "-0000.0"},      // digits, decimals and sign of the numbers
        {6, "00.0"},
        {7, "早上送"},
        {8, ""},
    };
    // Nothing is set in column 8, so its expected sample is empty.
    for (const auto& c : cases)
        EXPECT_EQ(WorksheetWidthSample::of(m, c.col), c.sample) << c.col;
}
