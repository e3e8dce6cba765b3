#include "support/MainDatabaseTest.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "platform/SqliteRowWriter.h"
#include "worksheet/MatOrderBulk.h"
#include "worksheet/MatOrderWriter.h"

namespace
{

const QString Date = QStringLiteral("2026/12/01");
const QString BulkNo = QStringLiteral("DPXB");
const QString LineNo = QStringLiteral("DPXL");

std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The same line for the per-line procedures, under their own order number.
MatOrderRec perLine(const MatOrderBulk::Row& row, double rno)
{
    MatOrderRec rec;
    rec.RNo = rno;
    rec.StoreID = row.storeId;
    rec.OrderDate = Date;
    rec.OrderNo = LineNo;
    rec.MatName = row.matName;
    rec.MatNo = row.matNo;
    rec.Qty = row.qty;
    rec.MatPrice = row.price;
    return rec;
}

class MatOrderBulkTest : public MainDatabaseTest
{
protected:
    bool sqlite() const { return DBConn().driverName() == QLatin1String("QSQLITE"); }

    QList<MatOrderBulk::Feed> feeds() const
    {
        if (sqlite())
            return {MatOrderBulk::Feed::Native, MatOrderBulk::Feed::Json, MatOrderBulk::Feed::EachRow};
        if (DBConn().driverName() == QLatin1String("QPSQL"))
            return {MatOrderBulk::Feed::Copy, MatOrderBulk::Feed::Arrays};
        return {MatOrderBulk::Feed::Chosen};
    }

    // The lines of one order number as stored, in row-number order: every column but the row
    // number and the time stamps, the storage class of the values where SQLite keeps one.
    QStringList stored(const QString& orderNo, QStringList* rnos = nullptr, QStringList* fileDates = nullptr)
    {
        const QString types =
            sqlite() ? QStringLiteral(", typeof(MatNo), typeof(Qty), typeof(MatPrice), typeof(Remark)")
                     : QString();
        auto rs = DBConn().openRecordSet(
            QStringLiteral(
                "select StoreID, OrderDate, MatNo, MatName, Qty, MatPrice, Remark, RNo, FileDate, UpdDate") +
            types + QStringLiteral(" from MATORDER where OrderNo = '") + orderNo +
            QStringLiteral("' order by RNo"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << (rs->isNull(i) ? QStringLiteral("<null>") : rs->text(i));
            for (int i = 10; i < rs->fieldCount(); ++i)
                cells << rs->text(i);
            EXPECT_FALSE(rs->isNull(8)) << "FileDate";
            EXPECT_FALSE(rs->isNull(9)) << "UpdDate";
            if (rnos)
                *rnos << rs->text(7);
            if (fileDates)
                *fileDates << rs->text(8);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// The rows the set-based writes leave are those the per-line procedures leave: the same values
// in the same storage, the worksheet's order of row numbers, and on update the same row numbers and
// FileDate with the new values.
TEST_P(MatOrderBulkTest, WritesTheRowsOfThePerLineProcedures)
{
    struct Case {
        const char* store;
        const char* name;
        QString matNo;
        double qty;
        double price;
    };
    const QList<Case> cases = {
        {"S01", "鮮奶", QStringLiteral("M001"), 10, 45.5},
        {"S02", "O'Neil \"q\" \\ back", QStringLiteral(""), 1.5, 0},
        {" S01 ", "  麵粉 \t", QStringLiteral(" M9 "), -4, 32},
        {"S01", "tab\tinside", QString(), 0.001, 12.25},
        {"S02", "大數", QStringLiteral("M3"), 99999999999.999, 9999999999.99},
        {"S01", "負零", QStringLiteral("M4"), -0.0, 0.01},
        {"S02", "換行\n名 \x01", QStringLiteral("M5"), 123456.789, 0.5},
        {"S01", "𠀀麵", QStringLiteral("M6"), 7, 1e-2},
        {"S02", "\\N\r\\.\\t", QStringLiteral("\\"), 2, 3},
    };
    if (!DatabaseBehaviour::of(DBConn()).feedsRowsInBulk())
        GTEST_SKIP() << "lines are written one by one on this dialect";
    // The SQLite here (3.38 or later) takes the JSON feed: the probe must not miss it.
    EXPECT_EQ(MatOrderBulk(DBConn(), Date, BulkNo).feed(), sqlite() ? MatOrderBulk::Feed::Native
                                                           : DBConn().driverName() == QLatin1String("QPSQL")
                                                               ? MatOrderBulk::Feed::Copy
                                                               : MatOrderBulk::Feed::Arrays);
    for (const MatOrderBulk::Feed feed : feeds()) {
        SCOPED_TRACE(int(feed));
        DBConn().execute(QStringLiteral("delete from MATORDER where OrderNo in ('DPXB', 'DPXL')"));
        QList<MatOrderBulk::Row> rows;
        // Enough lines for SQLite's own API to take them several to a statement, and some over.
        for (int round = 0; round < 15; ++round)
            for (const Case& c : cases) {
                MatOrderBulk::Row row;
                row.storeId = QString::fromUtf8(c.store);
                row.matName = QString::fromUtf8(c.name) + (round ? QString::number(round) : QString());
                row.matNo = c.matNo;
                row.qty = c.qty;
                row.price = c.price;
                rows << row;

                MatOrderRec rec = perLine(row, 0);
                ADD_MATORDER(rec, DBConn());
                DBConn().execute(QStringLiteral("update matorder set upddate = ") + NowFunc +
                                 QStringLiteral(" Where rno = ") + NumText(rec.RNo));
            }
        MatOrderBulk(DBConn(), Date, BulkNo, feed).insert(rows);
        QStringList bulkRnos, lineRnos, bulkFiled, lineFiled;
        const QStringList inserted = stored(BulkNo, &bulkRnos, &bulkFiled);
        ASSERT_EQ(inserted.size(), 15 * cases.size());
        EXPECT_EQ(text(inserted), text(stored(LineNo, &lineRnos, &lineFiled)));

        // Every line again with new values, each found by its row number.
        QList<MatOrderBulk::Row> updates;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            MatOrderBulk::Row row = rows[i];
            row.qty = row.qty == 0 ? 2.5 : -row.qty;
            row.price = double(i) + 0.25;
            row.matNo = i % 2 ? QStringLiteral("N%1").arg(i) : QString();
            row.rno = bulkRnos[i].toDouble();
            updates << row;

            UPD_MATORDER(perLine(row, lineRnos[i].toDouble()), DBConn());
        }
        MatOrderBulk(DBConn(), Date, BulkNo, feed).update(updates);
        QStringList bulkRnosAfter, bulkFiledAfter;
        const QStringList updated = stored(BulkNo, &bulkRnosAfter, &bulkFiledAfter);
        EXPECT_EQ(text(updated), text(stored(LineNo)));
        EXPECT_NE(updated, inserted);
        EXPECT_EQ(bulkRnosAfter, bulkRnos) << "updated in place";
        EXPECT_EQ(bulkFiledAfter, bulkFiled) << "FileDate kept";
    }
}

// A value the column refuses fails the write in every feed, inside the caller's transaction, which
// rolls back whole; the connection goes on answering.
TEST_P(MatOrderBulkTest, ARefusedValueFailsTheWrite)
{
    if (sqlite())
        GTEST_SKIP() << "SQLite keeps texts of any length";
    if (!DatabaseBehaviour::of(DBConn()).feedsRowsInBulk())
        GTEST_SKIP() << "lines are written one by one on this dialect";
    for (const MatOrderBulk::Feed feed : feeds()) {
        SCOPED_TRACE(int(feed));
        QList<MatOrderBulk::Row> rows(3);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i].storeId = QStringLiteral("S01");
            rows[i].matName = QStringLiteral("M%1").arg(i);
        }
        rows[1].matName = QString(41, QLatin1Char('x'));
        DBConn().beginTrans();
        EXPECT_THROW(MatOrderBulk(DBConn(), Date, BulkNo, feed).insert(rows), Failure);
        DBConn().rollbackTrans();
        auto rs =
            DBConn().openRecordSet(QStringLiteral("select count(*) from MATORDER where OrderNo = 'DPXB'"));
        EXPECT_EQ(rs->value(0).toInt(), 0);
    }
}

// Rows taken several to a statement by SQLite's own API: a row SQLite refuses fails the write
// whether it falls in a full group or among the last rows, a row given too few values is refused
// before anything runs, and a database that fills up fails it too.
TEST_P(MatOrderBulkTest, SQLitesOwnApiRefusesABadRowWhereverItFalls)
{
    if (!sqlite())
        GTEST_SKIP() << "SQLite's own API";
    DBConn().execute(QStringLiteral("create temp table rows_in (n integer, v text check (v <> 'bad'))"));
    for (const int bad : {3, 70, 129}) {
        SCOPED_TRACE(bad);
        DBConn().beginTrans();
        try {
            SqliteRowWriter rows(DBConn(), QStringLiteral("insert into rows_in (n, v) values "),
                                 QStringLiteral("(?, ?)"));
            for (int i = 0; i < 130; ++i) {
                rows.text(QString::number(i));
                rows.text(i == bad ? QStringLiteral("bad") : QStringLiteral("好%1").arg(i));
                rows.endRow();
            }
            rows.finish();
            ADD_FAILURE() << "the refused row went in";
        } catch (const Failure& failure) {
            EXPECT_NE(failure.message().indexOf(QLatin1String("CHECK")), -1)
                << failure.message().toStdString();
        }
        DBConn().rollbackTrans();
    }
    {
        SqliteRowWriter rows(DBConn(), QStringLiteral("insert into rows_in (n, v) values "),
                             QStringLiteral("(?, ?)"));
        rows.text(QStringLiteral("1"));
        EXPECT_THROW(rows.endRow(), Failure);
    }
    EXPECT_EQ(DBConn().openRecordSet(QStringLiteral("select count(*) from rows_in"))->value(0).toInt(), 0);
    DBConn().execute(QStringLiteral("drop table rows_in"));

    // A database that fills up in the middle of a group fails the write as SQLite says, and the
    // rolled-back transaction leaves nothing behind.
    DBConn().execute(QStringLiteral("create table rows_full (n integer, v text)"));
    const int pages = DBConn().openRecordSet(QStringLiteral("pragma page_count"))->value(0).toInt();
    DBConn().openRecordSet(QStringLiteral("pragma max_page_count = %1").arg(pages + 4));
    DBConn().execute(QStringLiteral("BEGIN IMMEDIATE")); // as a save begins
    try {
        SqliteRowWriter rows(DBConn(), QStringLiteral("insert into rows_full (n, v) values "),
                             QStringLiteral("(?, ?)"));
        for (int i = 0; i < 130; ++i) {
            rows.text(QString::number(i));
            rows.text(QString(500, QChar(0x9EB5)));
            rows.endRow();
        }
        rows.finish();
        ADD_FAILURE() << "a full database took every row";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.message().indexOf(QLatin1String("full")), -1) << failure.message().toStdString();
    }
    // SQLite may already have rolled the transaction back itself, as it does on a full database;
    // the save's own rollback takes that in its stride, and so does this one.
    try {
        DBConn().execute(QStringLiteral("ROLLBACK"));
    } catch (const Failure&) {
    }
    DBConn().openRecordSet(QStringLiteral("pragma max_page_count = 1073741823"));
    EXPECT_EQ(DBConn().openRecordSet(QStringLiteral("select count(*) from rows_full"))->value(0).toInt(), 0);
    DBConn().execute(QStringLiteral("drop table rows_full"));
}

INSTANTIATE_TEST_SUITE_P(Backends, MatOrderBulkTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

} // namespace
