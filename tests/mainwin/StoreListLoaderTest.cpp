/*
 * Checks that frmMenu_LoadStoreList fills a StoreList from the Store table, on every backend. With
 * stores in two zones the list is put in outline mode and each zone's heading row comes before its
 * stores; once every store is moved into zone A1 the list is flat. rowsOf turns the first column
 * into strings, with heading rows in brackets, so a whole layout compares in one assertion. A
 * second test renames a column so the load fails part way, and checks that one message box is
 * recorded and that the rows loaded before the failure remain.
 */
#include "mainwin/StoreListLoader.h"
#include "MainDbFixture.h"
#include "mainwin/StoreList.h"

namespace
{
// Heading rows come out as "[A1]" and store rows as their first-column text, so headings and
// stores can be told apart in one string list.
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

TEST_P(StoreListLoader, ZonesShowAsHeadingsOverTheirStoresAndAFlatListAsIs)
{
    const struct {
        const char* zones;
        QStringList rows;
        bool outline;
    } cases[] = {
        {"two", {"[A1]", "S01", "S02", "[A2]", "S03"}, true},
        {"one", {"S01", "S03", "S02"}, false}, // by zone, list number, code
    };
    for (const auto& c : cases) {
        // The cases share one database and run in order, so moving every store into A1 here
        // happens only after the two-zone case has run.
        if (!c.outline)
            db->exec(QStringLiteral("update Store set ZoneNo = 'A1' where ZoneNo <> 'XXX'"));
        StoreList list;
        // A row added before the load: the expected rows never contain "old", so the load must
        // replace what the list already held.
        list.addStore(QStringLiteral("old"), QString(), QString());
        frmMenu_LoadStoreList(list);
        EXPECT_EQ(rowsOf(list), c.rows) << c.zones;
        EXPECT_EQ(list.outline(), c.outline) << c.zones;
        // S01 is row 1 under the "[A1]" heading in outline mode, and row 0 in the flat list.
        const int s01 = c.outline ? 1 : 0;
        EXPECT_EQ(list.text(s01, StoreList::CompNoCol), QStringLiteral("C01")) << c.zones;
        EXPECT_EQ(list.text(s01, StoreList::StoreNameCol), QStringLiteral("台北門市")) << c.zones;
        QStringList stores = c.rows;
        // SelectedStores(true) should give every store row, so the expected list is the case's
        // rows with the bracketed headings taken out.
        stores.removeIf([](const QString& row) { return row.startsWith(QLatin1Char('[')); });
        EXPECT_EQ(list.SelectedStores(true), stores) << c.zones;
        // A load that succeeds puts up no message box.
        EXPECT_TRUE(recorded().boxes.isEmpty()) << c.zones;
    }
}

TEST_P(StoreListLoader, AFailureIsLoggedOnceAndLeavesTheRowsLoadedSoFar)
{
    // With StoreName renamed the store query fails, and the zone headings read before that query
    // stay in the list.
    db->exec(QStringLiteral("ALTER TABLE Store RENAME COLUMN StoreName TO ShopName"));
    const struct {
        const char* zones;
        QStringList rows;
        QString loggedAs;
    } cases[] = {
        {"two", {"[A1]"}, "frmMenu_LoadStoreList"},
        {"one", {}, "LoadFG\r\npvSQL:Select StoreID"},
    };
    for (const auto& c : cases) {
        // The case with no rows expected is the one-zone case: the failure comes before any row is
        // added, and it is logged under a different routine, which the message quotes together
        // with its SQL.
        if (c.rows.isEmpty())
            db->exec(QStringLiteral("update Store set ZoneNo = 'A1' where ZoneNo <> 'XXX'"));
        // Cleared per case so that exactly one box, the failure's own, is counted.
        recorded().boxes.clear();
        StoreList list;
        frmMenu_LoadStoreList(list);
        EXPECT_EQ(rowsOf(list), c.rows) << c.zones;
        ASSERT_EQ(recorded().boxes.size(), 1) << c.zones;
        EXPECT_TRUE(recorded().boxes[0].text.startsWith(QStringLiteral("處理程序: (") + c.loggedAs))
            << recorded().boxes[0].text.toStdString();
    }
}
