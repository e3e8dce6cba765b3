/*
 * Checks MatTypeText, which accepts a material-type filter only as single-quoted literals
 * separated by bare commas, with each inner quote doubled. Stored text that fails the check comes
 * back empty, and picked type names are quoted in the order given.
 */
#include "mainwin/MatTypeText.h"

#include <gtest/gtest.h>

TEST(MatTypeText, AcceptsOnlyQuotedLiteralLists)
{
    // Empty text and an empty literal pass; any space, stray comma, unbalanced quote or text
    // outside the quotes fails.
    const QList<QPair<QString, bool>> cases{
        {"", true},
        {"'A'", true},
        {"'A','C'", true},
        {"'O''Neil','B'", true},
        {"'甲類','乙類'", true},
        {"''", true},
        {"A", false},
        {"'A", false},
        {"'A' ", false},
        {"'A', 'B'", false},
        {"'A',", false},
        {",'A'", false},
        {"'A''", false},
        {"'A'B'", false},
        {"'A') or 1=1 --", false},
        {"'A'); delete from MATORDER; --", false},
        {"'A' or '1'='1'", false},
    };
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(MatTypeText::isSafe(text), safe) << text.toStdString();
}

TEST(MatTypeText, TamperedStoredValueStartsEmpty)
{
    EXPECT_EQ(MatTypeText::fromStored(QStringLiteral("'A','B'")), QStringLiteral("'A','B'"));
    EXPECT_EQ(MatTypeText::fromStored(QStringLiteral("'A') or ('1'='1")), QString());
}

TEST(MatTypeText, PickQuotesTheChosenTypesInOrder)
{
    EXPECT_EQ(MatTypeText::fromPick({"A", "C"}, QString()), QStringLiteral("'A','C'"));
    EXPECT_EQ(MatTypeText::fromPick({"O'Neil"}, QString()), QStringLiteral("'O''Neil'"));
    // A name with a quote comes out of fromPick in a form that isSafe accepts.
    EXPECT_TRUE(MatTypeText::isSafe(MatTypeText::fromPick({"O'Neil", "B"}, QString())));
    // Empty type texts are skipped; when nothing remains the field keeps its text.
    EXPECT_EQ(MatTypeText::fromPick({"", "B"}, QString()), QStringLiteral("'B'"));
    // With no names picked, the second argument, the current text, is returned unchanged.
    EXPECT_EQ(MatTypeText::fromPick({}, QStringLiteral("'A'")), QStringLiteral("'A'"));
}
