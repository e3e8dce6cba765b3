#include "mainwin/StoreListLoader.h"
#include "MainDbFixture.h"
#include "mainwin/StoreList.h"

namespace
{
QStringList rowsOf(const StoreList& list)
{
    QStringList rows;
    for (int r = 0; r < list.rows(); ++r)
        rows << (list.isHeading(r) ? QStringLiteral("[") + list.text(r, 0) + QStringLiteral("]")
                                   : list.text(r, 0));
    return rows;
}
} // namespace

class StoreListLoader : public MainDbTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, StoreListLoader, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(StoreListLoader, SeveralZonesAreGroupedUnderHeadings)
{
    db->insert(
        QStringLiteral("Store"),
        {{"StoreID", "S05"}, {"CompNo", "C05"}, {"StoreName", "新竹門市"}, {"ZoneNo", "A1"}, {"ListNo", 1}});
    StoreList list;
    frmMenu_LoadStoreList(list);
    // Within a zone: list number, then store ID; zone XXX never shows.
    EXPECT_EQ(rowsOf(list), (QStringList{"[A1]", "S01", "S05", "S02", "[A2]", "S03"}));
    EXPECT_TRUE(list.outline());
    EXPECT_EQ(list.tag(0), QStringLiteral("AREA"));
    EXPECT_EQ(list.text(1, StoreList::CompNoCol), QStringLiteral("C01"));
    EXPECT_EQ(list.text(1, StoreList::StoreNameCol), QStringLiteral("台北門市"));
    EXPECT_EQ(list.SelectedStores(true), (QStringList{"S01", "S05", "S02", "S03"}));
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(StoreListLoader, OneZoneApartFromXXXIsAFlatList)
{
    db->exec(QStringLiteral("update Store set ZoneNo = 'A2' where StoreID = 'S01'"));
    db->exec(QStringLiteral("update Store set ZoneNo = 'A2', ListNo = 0 where StoreID = 'S02'"));
    StoreList list;
    frmMenu_LoadStoreList(list);
    EXPECT_EQ(rowsOf(list), (QStringList{"S02", "S01", "S03"}));
    EXPECT_FALSE(list.outline());
}

TEST_P(StoreListLoader, NoStoresOrAllInXXXGiveAnEmptyList)
{
    db->exec(QStringLiteral("update Store set ZoneNo = 'XXX'"));
    StoreList list;
    frmMenu_LoadStoreList(list);
    EXPECT_EQ(list.rows(), 0);
    db->exec(QStringLiteral("delete from Store"));
    frmMenu_LoadStoreList(list);
    EXPECT_EQ(list.rows(), 0);
    EXPECT_TRUE(list.SelectedStores(true).isEmpty());
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(StoreListLoader, ThreeHundredStoresInTenZones)
{
    db->exec(QStringLiteral("delete from Store"));
    QStringList values;
    for (int i = 0; i < 300; ++i)
        values << QStringLiteral("('T%1', 'C', 'S', 'Z%2', %3)")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i % 10)
                      .arg(300 - i);
    db->exec(QStringLiteral("insert into Store (StoreID, CompNo, StoreName, ZoneNo, ListNo) values ") +
             values.join(QLatin1Char(',')));
    StoreList list;
    frmMenu_LoadStoreList(list);
    EXPECT_EQ(list.rows(), 310);
    EXPECT_EQ(list.SelectedStores(true).size(), 300);
    EXPECT_EQ(list.text(0, 0), QStringLiteral("Z0"));
    EXPECT_EQ(list.text(1, 0), QStringLiteral("T290")); // lowest list number first
}
