/*
 * Tests storedirectory::load, which fills a grid with the stores of the Store table, leaving zone
 * XXX out. When the remaining stores span several zones, each zone gets a heading row followed by
 * its stores. When they share one zone, the list is flat and comes from the LoadFG loader.
 * storeIds collects the store IDs without the headings. rowsOf renders the grid the way the tests
 * compare it. Each case runs on every backend.
 */
#include "selection/StoreDirectory.h"
#include "platform/GridModel.h"
#include "support/MainDatabaseTest.h"

namespace
{
/** The list as the clerk reads it: store IDs, zone headings in brackets. */
QStringList rowsOf(const GridModel& grid)
{
    QStringList rows;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        const QString first = grid.textMatrix(r, storedirectory::StoreIdCol);
        // A heading row is shown in brackets, so headings and store IDs can be told apart in the
        // expected lists.
        rows << (storedirectory::isHeading(grid, r) ? QStringLiteral("[") + first + QStringLiteral("]")
                                                    : first);
    }
    return rows;
}
} // namespace

class StoreDirectory : public MainDatabaseTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, StoreDirectory, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(StoreDirectory, SeveralZonesAreGroupedUnderHeadings)
{
    // Adds S05 to zone A1 with list number 1.
    db->insert(
        QStringLiteral("Store"),
        {{"StoreID", "S05"}, {"CompNo", "C05"}, {"StoreName", "新竹門市"}, {"ZoneNo", "A1"}, {"ListNo", 1}});
    GridModel grid;
    storedirectory::load(grid);
    // Within a zone: list number, then store ID; zone XXX never shows.
    EXPECT_EQ(rowsOf(grid), (QStringList{"[A1]", "S01", "S05", "S02", "[A2]", "S03"}));
    // A heading row carries "AREA" as its row data.
    EXPECT_EQ(grid.rowData(1).toString(), QStringLiteral("AREA"));
    // Row 2 is the first store under the A1 heading at row 1.
    EXPECT_EQ(grid.textMatrix(2, storedirectory::CompNoCol), QStringLiteral("C01"));
    EXPECT_EQ(grid.textMatrix(2, storedirectory::StoreNameCol), QStringLiteral("台北門市"));
    EXPECT_EQ(storedirectory::storeIds(grid), (QStringList{"S01", "S05", "S02", "S03"}));
    EXPECT_TRUE(ui->boxes.isEmpty());
}

TEST_P(StoreDirectory, OneZoneApartFromXXXIsAFlatListLoadedByLoadFG)
{
    // Moving S01 and S02 into A2 leaves a single zone outside XXX. List number 0 puts S02 first.
    db->exec(QStringLiteral("update Store set ZoneNo = 'A2' where StoreID = 'S01'"));
    db->exec(QStringLiteral("update Store set ZoneNo = 'A2', ListNo = 0 where StoreID = 'S02'"));
    GridModel grid;
    storedirectory::load(grid);
    EXPECT_EQ(rowsOf(grid), (QStringList{"S02", "S01", "S03"}));
    // Row data 9 marks a row that LoadFG loaded.
    EXPECT_EQ(grid.rowData(1).toInt(), 9) << "a row of LoadFG";
    EXPECT_EQ(grid.textMatrix(1, storedirectory::StoreNameCol), QStringLiteral("板橋門市"));
    EXPECT_EQ(storedirectory::storeIds(grid), (QStringList{"S02", "S01", "S03"}));
}

TEST_P(StoreDirectory, NoStoresOrAllInXXXGiveAnEmptyList)
{
    GridModel grid;
    // A stale row that the load must clear.
    grid.addItem(QStringLiteral("old"));
    db->exec(QStringLiteral("update Store set ZoneNo = 'XXX'"));
    storedirectory::load(grid);
    EXPECT_TRUE(rowsOf(grid).isEmpty());
    db->exec(QStringLiteral("delete from Store"));
    storedirectory::load(grid);
    EXPECT_TRUE(rowsOf(grid).isEmpty());
    EXPECT_TRUE(storedirectory::storeIds(grid).isEmpty());
    EXPECT_TRUE(ui->boxes.isEmpty());
}

TEST_P(StoreDirectory, ThreeHundredStoresInTenZones)
{
    db->exec(QStringLiteral("delete from Store"));
    QStringList values;
    // T000 to T299 go into zones Z0 to Z9 by i % 10, with list number 300 - i. In zone Z0, T290
    // has the lowest list number, 10, so it comes first. The result is 300 stores plus 10
    // headings, 310 rows.
    for (int i = 0; i < 300; ++i)
        values << QStringLiteral("('T%1', 'C', 'S', 'Z%2', %3)")
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(i % 10)
                      .arg(300 - i);
    db->exec(QStringLiteral("insert into Store (StoreID, CompNo, StoreName, ZoneNo, ListNo) values ") +
             values.join(QLatin1Char(',')));
    GridModel grid;
    storedirectory::load(grid);
    const QStringList rows = rowsOf(grid);
    EXPECT_EQ(rows.size(), 310);
    EXPECT_EQ(storedirectory::storeIds(grid).size(), 300);
    EXPECT_EQ(rows.value(0), QStringLiteral("[Z0]"));
    EXPECT_EQ(rows.value(1), QStringLiteral("T290")); // lowest list number first
}

TEST_P(StoreDirectory, CharCodesComeWithoutTheirPaddingInEitherForm)
{
    db->exec(QStringLiteral("drop table Store"));
    // CHAR columns return their values padded with spaces, which the load must trim.
    db->exec(QStringLiteral("create table Store (StoreID CHAR(10) NOT NULL PRIMARY KEY, CompNo CHAR(6), "
                            "StoreName VARCHAR(40), ZoneNo VARCHAR(10), ListNo INTEGER)"));
    db->exec(QStringLiteral("insert into Store values ('S01       ', 'C01   ', '台北 ', 'A1', 1)"));
    db->exec(QStringLiteral("insert into Store values ('S02       ', 'C02   ', '板橋', 'A2', 1)"));
    // Runs the zoned form (zones A1 and A2), then the flat form (everything in A1).
    for (const bool zoned : {true, false}) {
        if (!zoned)
            db->exec(QStringLiteral("update Store set ZoneNo = 'A1'"));
        GridModel grid;
        storedirectory::load(grid);
        EXPECT_EQ(storedirectory::storeIds(grid), (QStringList{"S01", "S02"})) << zoned;
        // In the zoned form, row 1 is the A1 heading, so S01 is on row 2.
        const int s01 = zoned ? 2 : 1;
        // The padding of "C01   " is gone.
        EXPECT_EQ(grid.textMatrix(s01, storedirectory::CompNoCol), QStringLiteral("C01")) << zoned;
        // A VARCHAR keeps what was stored.
        EXPECT_EQ(grid.textMatrix(s01, storedirectory::StoreNameCol), QStringLiteral("台北 ")) << zoned;
    }
}

TEST_P(StoreDirectory, AFailureKeepsTheRowsReadBeforeIt)
{
    // The zones are still counted and listed; the stores are not.
    db->exec(QStringLiteral("ALTER TABLE Store RENAME COLUMN StoreName TO ShopName"));
    {
        GridModel grid;
        // The first heading was already in the grid when the store query failed, and it stays.
        EXPECT_ANY_THROW(storedirectory::load(grid));
        EXPECT_EQ(rowsOf(grid), QStringList{"[A1]"});
        EXPECT_TRUE(ui->boxes.isEmpty()) << "the caller logs it under its own name";
    }
    // The flat list's loader logs its failure with the query, and the load goes on.
    db->exec(QStringLiteral("update Store set ZoneNo = 'A1' where ZoneNo <> 'XXX'"));
    GridModel grid;
    storedirectory::load(grid);
    EXPECT_TRUE(rowsOf(grid).isEmpty());
    ASSERT_EQ(ui->boxes.size(), 1);
    // The box starts with the loader's name and the exact query it ran.
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral(
        "處理程序: (LoadFG\r\npvSQL:Select StoreID , CompNo, StoreName from Store  where zoneno "
        "<> 'XXX'  Order by zoneno , ListNo , storeid)")))
        << ui->boxes[0].text.toStdString();
}
