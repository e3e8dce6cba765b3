/*
 * Sets up a parameterised command test. It first checks the backend, then creates the
 * installation, reads the configuration with InitGlobal, fills and opens the main database as
 * DBConn, and sets the selection. TearDown releases the database before the installation.
 */
#include "support/MainDatabaseTest.h"

#include "app/Config.h"

void MainDatabaseTest::SetUp()
{
    // Checked first, so that nothing is created for a backend that cannot run.
    DPX_REQUIRE_BACKEND(GetParam());
    inst = std::make_unique<Installation>();
    InitGlobal();
    db = std::make_unique<TestDatabase>(GetParam());
    db->fillSmallMain();
    db->openDBConn();
    sel.orderDate = QStringLiteral("2026/12/01");
    sel.stores = {QStringLiteral("S01"), QStringLiteral("S02")};
}

void MainDatabaseTest::TearDown()
{
    // The database goes first: its destructor can reset DBConn while the installation's globals
    // still stand.
    db.reset();
    inst.reset();
}

// Inserts one MATORDER row through TestDatabase::insert, so each value becomes a SQL literal, with
// an empty remark and a price of 0 unless given.
void MainDatabaseTest::order(const QString& store, const QString& orderNo, const QString& mat, double qty,
                             const QString& date, const QString& remark, double price)
{
    db->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                            {"OrderDate", date},
                                            {"OrderNo", orderNo},
                                            {"MatName", mat},
                                            {"Qty", qty},
                                            {"MatPrice", price},
                                            {"Remark", remark}});
}
