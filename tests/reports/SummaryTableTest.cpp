/*
 * Tests the plain text helpers behind the summary report and the material-type filter. It checks
 * the column format string, the title row, whole-number amounts with thousands separators, and how
 * a comma-separated list of single-quoted codes is rebuilt, split into codes, or refused with
 * Failure.
 */
#include "reports/SummaryTable.h"
#include "platform/Failure.h"
#include "db/MatTypeLiterals.h"

#include <gtest/gtest.h>

namespace
{

TEST(SummaryTable, FormatAndTitleRow)
{
    // The first argument counts the store columns, and each gets the width given second. The flag
    // adds the price and amount columns at 800 and 1100. So one store with the flag and three
    // stores without it both give seven columns.
    EXPECT_EQ(SummaryTable::format(1, 1070, true), QStringLiteral("<1100|<1700|<700|<700|1070|800|1100;"));
    EXPECT_EQ(SummaryTable::format(3, 1050, false), QStringLiteral("<1100|<1700|<700|<700|1050|1050|1050;"));
    EXPECT_EQ(SummaryTable::titleRow({"S01"}, true),
              (QStringList{"料號", "物料品稱", "總計", "單位", "S01", "單價", "總價"}));
    // A store code is one cell whatever it holds.
    EXPECT_EQ(SummaryTable::titleRow({"S|1", "S;2"}, false),
              (QStringList{"料號", "物料品稱", "總計", "單位", "S|1", "S;2"}));
}

TEST(SummaryTable, ClosingAmountIsWholeWithThousandsSeparators)
{
    // Halves round away from zero (2213.5 gives 2,214 and -1234.5 gives -1,235). A negative value
    // that rounds to zero prints as "0", not "-0".
    const QList<QPair<double, QString>> cases{{0, "0"},
                                              {0.4, "0"},
                                              {999, "999"},
                                              {1000, "1,000"},
                                              {2213.5, "2,214"},
                                              {1234567.49, "1,234,567"},
                                              {-1234.5, "-1,235"},
                                              {-0.4, "0"},
                                              {1e12, "1,000,000,000,000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SummaryTable::thousands(value), text) << value;
}

TEST(MatTypeLiterals, ListIsRebuiltFromItsCodes)
{
    // Blank text gives an empty list, and spaces around the codes are dropped. A doubled quote or
    // a comma inside the quotes stays part of its code.
    const QList<QPair<QString, QString>> cases{{"", ""},
                                               {"  ", ""},
                                               {"'A'", "'A'"},
                                               {"'A','B'", "'A','B'"},
                                               {" 'A' , 'B' ", "'A','B'"},
                                               {"'O''Neil','C,D'", "'O''Neil','C,D'"}};
    for (const auto& [text, sql] : cases)
        EXPECT_EQ(MatTypeLiterals::requoted(text), sql) << text.toStdString();
    // Splitting turns each doubled quote back into one quote character and keeps the quoted comma
    // inside "C,D".
    EXPECT_EQ(MatTypeLiterals::codes("'O''Neil','C,D'"), (QStringList{"O'Neil", "C,D"}));
}

TEST(MatTypeLiterals, AnythingElseIsRefused)
{
    // Each text is refused: an unquoted code, an unclosed quote, two codes with no comma, a
    // trailing comma, and anything after a closing quote other than a comma and another quoted
    // code.
    for (const QString text : {"A", "'A", "'A' 'B'", "'A',", "'A') or ('1'='1", "'A'; drop table x"})
        EXPECT_THROW(MatTypeLiterals::requoted(text), Failure) << text.toStdString();
}

} // namespace
