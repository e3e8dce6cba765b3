/*
 * Exercises StoreList without a database. toggle flips a store row's selection and leaves heading
 * rows unselected; SelectedStores(true) gives every store, SelectedStores(false) only the picked
 * ones, always in list order and never the order they were clicked. fillGrouped builds the
 * two-zone outline that most tests use: row 0 is heading A1, rows 1 and 2 are S01 and S02, row 3
 * is heading A2 and row 4 is S03. The tests also check the five columns and that setAllChosen
 * paints every store row as selected while the hand-picked selection survives underneath.
 */
#include "mainwin/StoreList.h"

#include <QBrush>

#include <gtest/gtest.h>

namespace
{
// Zone A1: S01, S02; zone A2: S03.
void fillGrouped(StoreList& list)
{
    list.setOutline(true);
    list.addHeading(QStringLiteral("A1"));
    list.addStore(QStringLiteral("S01"), QStringLiteral("C01"), QStringLiteral("台北門市"));
    list.addStore(QStringLiteral("S02"), QStringLiteral("C02"), QStringLiteral("板橋門市"));
    list.addHeading(QStringLiteral("A2"));
    list.addStore(QStringLiteral("S03"), QStringLiteral("C03"), QStringLiteral("台中門市"));
}
} // namespace

TEST(StoreList, FlatListTakesTheClickedStoresInListOrder)
{
    StoreList list;
    for (const char* id : {"S01", "S02", "S03"})
        list.addStore(QString::fromLatin1(id), QString(), QString());
    // The rows are clicked out of order, third and then first, and yet the result follows the
    // list.
    list.toggle(2);
    list.toggle(0);
    EXPECT_EQ(list.SelectedStores(false), (QStringList{"S01", "S03"}));
    list.toggle(2); // a second click lets go again
    EXPECT_EQ(list.SelectedStores(false), (QStringList{"S01"}));
    EXPECT_EQ(list.SelectedStores(true), (QStringList{"S01", "S02", "S03"}));
}

TEST(StoreList, HeadingRowsAreNeverTaken)
{
    StoreList list;
    fillGrouped(list);
    // A heading row is tagged "AREA" and a store row has an empty tag.
    EXPECT_EQ(list.tag(0), QStringLiteral("AREA"));
    EXPECT_EQ(list.tag(1), QString());
    EXPECT_EQ(list.SelectedStores(true), (QStringList{"S01", "S02", "S03"}));

    // Rows 0 and 3 are the A1 and A2 headings.
    list.toggle(0); // clicking a heading selects nothing
    list.toggle(3);
    EXPECT_FALSE(list.isSelected(0));
    EXPECT_EQ(list.SelectedStores(false), QStringList());
    // Rows 4 and 1 are S03 and S01; they still come out as S01 then S03.
    list.toggle(4);
    list.toggle(1);
    EXPECT_EQ(list.SelectedStores(false), (QStringList{"S01", "S03"}));
}

TEST(StoreList, NothingChosenOrNoStoresGivesAnEmptyList)
{
    StoreList list;
    EXPECT_TRUE(list.SelectedStores(true).isEmpty());
    fillGrouped(list);
    EXPECT_TRUE(list.SelectedStores(false).isEmpty());
}

TEST(StoreList, ShowsOnlyTheStoreIdUnderItsHeading)
{
    StoreList list;
    fillGrouped(list);
    EXPECT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("分店名"));
    EXPECT_EQ(list.text(1, StoreList::StoreIdCol), QStringLiteral("S01"));
    EXPECT_EQ(list.text(1, StoreList::CompNoCol), QStringLiteral("C01"));
    EXPECT_EQ(list.text(1, StoreList::StoreNameCol), QStringLiteral("台北門市"));
    // The visible text of the first column is compared after trimming, so any padding around the
    // id does not count.
    EXPECT_EQ(list.data(list.index(1, 0), Qt::DisplayRole).toString().trimmed(), QStringLiteral("S01"));
}

TEST(StoreList, EveryStoreShowsSelectedWhileAllAreChosen)
{
    StoreList list;
    fillGrouped(list);
    list.toggle(1);
    const auto shown = [&list] {
        QList<bool> selected;
        for (int row = 0; row < list.rows(); ++row)
            selected << (list.data(list.index(row, 0), Qt::BackgroundRole).value<QBrush>().color() ==
                         QColor(0, 0, 0x80));
        return selected;
    };
    list.setAllChosen(true);
    EXPECT_EQ(shown(), (QList<bool>{false, true, true, false, true})) << "headings aside";
    // Row 4 is S03. After all-chosen is turned off it shows and returns unselected, with only S01
    // from the earlier hand click.
    list.toggle(4); // a click changes nothing the commands would take
    list.setAllChosen(false);
    EXPECT_EQ(shown(), (QList<bool>{false, true, false, false, false})) << "the stores picked by hand";
    EXPECT_EQ(list.SelectedStores(false), QStringList{QStringLiteral("S01")});
}
