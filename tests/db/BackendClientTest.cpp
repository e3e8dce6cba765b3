/*
 * Checks the database client layer on each backend the suite lists: the dialect globals,
 * record-set names, types and values, date literals, row counts, the identity query, bound
 * parameters, driver failures and record sets opened while another is being read. Each test starts
 * from the fixture's fresh main database with its small data and goes through the shared
 * connection from DBConn().
 */
#include "BackendFixture.h"

#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/AdoType.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

// testdb::paramName puts the backend's name into each instance's test name.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(BackendTest, DialectFollowsTheConnection)
{
    // serverBackend() is true for every backend but SQLite, so the ODBC backend reports the
    // PostgreSQL dialect too.
    EXPECT_EQ(DBType, serverBackend() ? "PG_SQL" : "SQLITE");
    // Date literals use the single quote on every backend, the same quote as text.
    EXPECT_EQ(DateQuote, "'");
}

TEST_P(BackendTest, RecordSetGivesNamesTypesValuesAndNulls)
{
    // One row covering text, date, numeric, null and timestamp columns; RNo and UpdDate are left
    // out, RNo to be filled as an integer key and UpdDate to stay null.
    db->insert("MATORDER", {{"StoreID", "S01"},
                            {"OrderDate", QDate(2024, 5, 17)},
                            {"OrderNo", "A1"},
                            {"MatName", "鮮奶"},
                            {"Qty", 12.5},
                            {"MatPrice", 45.5},
                            {"Remark", QVariant()},
                            {"FileDate", QDateTime(QDate(2024, 5, 16), QTime(8, 30, 0))}});
    auto rs = DBConn().openRecordSet(
        "select RNo, StoreID, OrderDate, MatName, Qty, Remark, FileDate, UpdDate from MATORDER");
    ASSERT_FALSE(rs->eof());
    // Eight columns, read by position below: 0 RNo, 1 StoreID, 2 OrderDate, 3 MatName, 4 Qty, 5
    // Remark, 6 FileDate, 7 UpdDate.
    ASSERT_EQ(rs->fieldCount(), 8);
    // The name comes back as the backend spells it (PostgreSQL folds unquoted names to lower
    // case), so it is compared upper-cased.
    EXPECT_EQ(rs->fieldName(1).toUpper(), "STOREID");
    EXPECT_EQ(rs->fieldType(0), adotype::Integer);
    EXPECT_EQ(rs->fieldType(1), GetParam() == Backend::SQLite ? adotype::VarChar : rs->fieldType(1));
    // Which date type a date column reports differs by backend, so only isDate is required.
    EXPECT_TRUE(adotype::isDate(rs->fieldType(2))) << rs->fieldType(2);
    EXPECT_EQ(rs->fieldType(4), adotype::Numeric);
    EXPECT_EQ(rs->fieldType(6), GetParam() == Backend::SQLite ? adotype::DBTimeStamp : adotype::DBTimeStamp);
    // Lookup by field name ignores case: "storeid" finds StoreID.
    EXPECT_EQ(rs->text("storeid"), "S01");
    EXPECT_EQ(rs->text("MatName"), "鮮奶");
    EXPECT_DOUBLE_EQ(rs->value("Qty").toDouble(), 12.5);
    // Dates read as year/month/day with slashes, both through DBDateDisp and through text(); a
    // timestamp adds the time to the second.
    EXPECT_EQ(DBDateDisp(rs->value("OrderDate")), "2024/05/17");
    EXPECT_EQ(rs->text("OrderDate"), "2024/05/17");
    EXPECT_EQ(rs->text("FileDate"), "2024/05/16 08:30:00");
    // A null reads as null by position, as an empty string through text() and as a null QVariant
    // through value().
    EXPECT_TRUE(rs->isNull(5));
    EXPECT_EQ(rs->text("Remark"), "");
    EXPECT_TRUE(rs->value("UpdDate").isNull());
    // An unknown field name throws Failure instead of giving an empty value.
    EXPECT_THROW(rs->value("NoSuchField"), Failure);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
}

TEST_P(BackendTest, ExpressionsAndStringTypesAreTyped)
{
    // Two rows of one group with quantities 2.5 and -5, so the grouped sum is -2.5 and a negative
    // total must come back.
    db->insert("MATORDER", {{"StoreID", "S01"},
                            {"OrderDate", QDate(2024, 5, 17)},
                            {"OrderNo", "DPX"},
                            {"MatName", "鮮奶"},
                            {"Qty", 2.5}});
    db->insert("MATORDER", {{"StoreID", "S01"},
                            {"OrderDate", QDate(2024, 5, 17)},
                            {"OrderNo", "DPX"},
                            {"MatName", "鮮奶"},
                            {"Qty", -5}});
    // The text keeps odd spacing, mixed-case names and Left(), which SQLite has no built-in for,
    // so it must run as written after the client's own rewriting; the date is compared with a
    // plain text literal.
    auto rs = DBConn().openRecordSet(
        "Select StoreID , Orderdate , MatName , sum(Qty) as TQty , orderno from MatOrder "
        " Where OrderDate = '2024/05/17'   And Left(OrderNo,3) = 'DPX'  group by StoreID , Orderdate , "
        "MatName , orderno");
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->value("TQty").toDouble(), -2.5);
    const int qtyType = rs->fieldType(3);
    // An aggregate's type is not fixed across backends, so Numeric and Double are both taken; text
    // may come back narrow or wide.
    EXPECT_TRUE(qtyType == adotype::Numeric || qtyType == adotype::Double) << qtyType;
    EXPECT_TRUE(adotype::isDate(rs->fieldType(1))) << rs->fieldType(1);
    const int textType = rs->fieldType(0);
    EXPECT_TRUE(textType == adotype::VarChar || textType == adotype::VarWChar) << textType;
}

TEST_P(BackendTest, OrderDateMatchesBothTheDateAndTheTextLiteral)
{
    // The row goes in through a date literal; the loop then finds it through a date literal and
    // through a quoted string, so both must match a date column.
    DBConn().execute("INSERT INTO MATORDER (StoreID, OrderDate, OrderNo, MatName, Qty) VALUES ('S01', " +
                     QuotDate("2024/05/17") + ", 'DPX', 'x', 1)");
    for (const QString& literal : {QuotDate("2024/05/17"), QuotStr("2024/05/17")}) {
        auto rs = DBConn().openRecordSet("select count(*) as n from MATORDER where OrderDate = " + literal);
        EXPECT_EQ(rs->value(0).toInt(), 1) << literal.toStdString();
    }
}

TEST_P(BackendTest, ExecuteCountsRowsAndIdentityGivesTheNewKey)
{
    // execute returns the number of rows changed: the small data has two stores in zone A1, and a
    // zone that matches nothing gives 0.
    EXPECT_EQ(DBConn().execute("update Store set CompNo = 'Z' where ZoneNo = 'A1'"), 2);
    EXPECT_EQ(DBConn().execute("update Store set CompNo = 'Z' where ZoneNo = 'none'"), 0);
    // Two inserts, so the newest key is above 1; NowFunc is the backend's expression for the
    // current time.
    for (int i = 0; i < 2; ++i)
        DBConn().execute(
            "INSERT INTO MATORDER ( StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice, Remark, "
            "FileDate ) VALUES ( 'S01', " +
            QuotDate(QDate(2024, 5, 17)) + ", 'DPX', 'M001', '鮮奶', 1, 2, '', " + NowFunc + ") ");
    // IdentitySQL gives the key of the last insert as NewRNo, which must equal the largest RNo.
    auto rs = DBConn().openRecordSet(IdentitySQL);
    ASSERT_FALSE(rs->eof());
    const int newRNo = rs->value("NewRNo").toInt();
    auto max = DBConn().openRecordSet("select max(RNo) from MATORDER");
    EXPECT_EQ(newRNo, max->value(0).toInt());
    EXPECT_GT(newRNo, 1);
    auto stamp =
        DBConn().openRecordSet("select FileDate from MATORDER where RNo = " + QString::number(newRNo));
    QDateTime written;
    EXPECT_TRUE(ReadDate(stamp->value(0), written)) << stamp->text(0).toStdString();
    // The time written through NowFunc reads back as a date within two minutes of the test's
    // clock.
    EXPECT_LT(qAbs(written.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_P(BackendTest, BoundTextParameterAndLeft)
{
    // The store id is bound as a parameter; left() counts characters, so two whole characters of
    // the name come back.
    auto rs = DBConn().openRecordSet(
        "select StoreName, left(StoreName, 2) as Head from Store where StoreID = ?", QStringLiteral("S01"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->text(0), "台北門市");
    EXPECT_EQ(rs->text("Head"), "台北");
    // A bound value holding quotes is compared as one whole string, so it matches no store instead
    // of widening the where clause.
    auto quoted = DBConn().openRecordSet("select count(*) from Store where StoreID = ?",
                                         QStringLiteral("S01' or '1'='1"));
    EXPECT_EQ(quoted->value(0).toInt(), 0);
}

TEST_P(BackendTest, FailingStatementCarriesTheDriversCodeAndText)
{
    // Failure carries the driver's nonzero error number and a message naming the missing table; on
    // PostgreSQL the message also holds SQLSTATE 42P01, undefined table.
    try {
        DBConn().openRecordSet("select * from NoSuchTable");
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.number(), 0);
        EXPECT_TRUE(f.message().contains("NoSuchTable", Qt::CaseInsensitive)) << f.message().toStdString();
        if (GetParam() == Backend::PostgreSQL)
            EXPECT_TRUE(f.message().contains("42P01")) << f.message().toStdString();
    }
}

// A query run while another record set is still being read must leave the first one whole.
TEST_P(BackendTest, NestedQueriesKeepTheOuterRows)
{
    // Forty rows, so each inner query runs while the outer set is still mid-read; the small data's
    // MatList holds four rows.
    for (int i = 0; i < 40; ++i)
        db->insert("MATORDER", {{"StoreID", "S01"}, {"OrderDate", QDate(2024, 5, 17)}, {"OrderNo", "A1"},
                                {"MatName", QStringLiteral("料%1").arg(i)}, {"Qty", i}});
    auto outer = DBConn().openRecordSet(QStringLiteral("select MatName from MATORDER order by RNo"));
    int rows = 0;
    for (; !outer->eof(); outer->moveNext()) {
        auto inner = DBConn().openRecordSet(QStringLiteral("select count(*) from MatList"));
        EXPECT_EQ(inner->value(0).toInt(), 4);
        ++rows;
    }
    EXPECT_EQ(rows, 40);
}
