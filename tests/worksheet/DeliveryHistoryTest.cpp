#include "support/MainDatabaseTest.h"

#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/DeliveryHistory.h"

namespace
{

using namespace deliveryhistory;

const QString Date = QStringLiteral("2026/12/01");

class DeliveryHistoryTest : public MainDatabaseTest
{
};

// The rows a save records come back for their line, newest first, and for the day by store and
// material: a new line has no old quantity or price; names and codes with quotes stay as typed.
TEST_P(DeliveryHistoryTest, ChangesComeBackForTheirLineAndDay)
{
    ASSERT_TRUE(kept(DBConn()));
    record(DBConn(), Date, QStringLiteral("DPX"),
           {{QStringLiteral("S01"), QStringLiteral("鮮奶"), false, 0, 12, 0, 35.5, How::Window},
            {QStringLiteral("S02"), QStringLiteral("O'Neil's 茶"), true, 3, 0, 20, 20, How::Batch}},
           QStringLiteral("clerk1"));
    record(DBConn(), Date, QStringLiteral("DPX"),
           {{QStringLiteral("S01"), QStringLiteral("鮮奶"), true, 12, 30, 35.5, 35.5, How::Overwrite}},
           QStringLiteral("clerk2"));
    record(DBConn(), Date, QStringLiteral("DPX1"),
           {{QStringLiteral("S01"), QStringLiteral("鮮奶"), true, 1, 2, 0, 0, How::Allocation}},
           QStringLiteral("x"));

    const QList<Entry> line =
        ofLine(DBConn(), QStringLiteral("S01"), Date, QStringLiteral("DPX"), QStringLiteral("鮮奶"));
    ASSERT_EQ(line.size(), 2);
    EXPECT_EQ(line[0].user, QStringLiteral("clerk2"));
    EXPECT_EQ(line[0].how, QStringLiteral("OVERWRITE"));
    EXPECT_TRUE(line[0].hadLine);
    EXPECT_EQ(line[0].oldQty, 12);
    EXPECT_EQ(line[0].newQty, 30);
    EXPECT_EQ(line[1].user, QStringLiteral("clerk1"));
    EXPECT_FALSE(line[1].hadLine) << "a new line had no quantity before";
    EXPECT_EQ(line[1].newPrice, 35.5);
    EXPECT_EQ(line[1].orderDate, Date);
    EXPECT_TRUE(line[1].when.isValid());

    const QList<Entry> day = ofDay(DBConn(), Date, {QStringLiteral("S02")});
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].matName, QStringLiteral("O'Neil's 茶"));
    EXPECT_EQ(shown(day[0].how), QStringLiteral("批次存檔"));
    EXPECT_TRUE(ofDay(DBConn(), Date, {}).isEmpty());
}

// Where the rows go in by COPY or through SQLite's own API they are the rows the driver's statement
// writes: texts with COPY's own marks in them, new lines without old values, a user without a name,
// numbers stored as numbers.
TEST_P(DeliveryHistoryTest, DirectRowsAreTheBoundOnes)
{
    const bool sqlite = DBConn().driverName() == QLatin1String("QSQLITE");
    if (!sqlite && DBConn().driverName() != QLatin1String("QPSQL"))
        GTEST_SKIP() << "rows go through the driver on this connection";
    const QList<Change> kinds = {
        {QStringLiteral(" S01 "), QStringLiteral("鮮奶"), false, 0, 12, 0, 35.5, How::Window},
        {QStringLiteral("S02"), QStringLiteral("tab\there\nnew\rline"), true, 3, 0, 20, 20, How::Batch},
        {QStringLiteral("S\\1"), QStringLiteral("\\N \\. \\\\"), true, -1.5, 1e-3, 0.01, 99999.99,
         How::KeepTheirs},
        {QStringLiteral("S03"), QStringLiteral("𠀀 O'Neil \"q\""), false, 0, 7, 0, 0, How::Allocation},
    };
    // Enough rows for SQLite's own API to take them several to a statement, and some over.
    QList<Change> changes;
    for (int round = 0; round < 20; ++round) {
        for (Change c : kinds) {
            c.matName += QString::number(round);
            c.newQty += round;
            changes << c;
        }
    }
    const QList<QString> users = {QStringLiteral("clerk\t1\\"), QString()};
    for (const QString& user : users) {
        const auto change = [&changes](qsizetype i) { return changes.at(i); };
        record(DBConn(), Date, QStringLiteral("DPXC"), changes.size(), change, user, true);
        record(DBConn(), Date, QStringLiteral("DPXA"), changes.size(), change, user, false);
    }
    const auto rows = [sqlite](const char* orderNo) {
        auto rs = DBConn().openRecordSet(
            QStringLiteral("select StoreID, OrderDate, MatName, OldQty, NewQty, OldPrice, NewPrice, UserID, "
                           "SavedBy, UpdDate") +
            (sqlite ? QStringLiteral(", typeof(OldQty), typeof(NewQty), typeof(NewPrice)") : QString()) +
            QStringLiteral(" from MATORDERLOG where OrderNo = '") + QLatin1String(orderNo) +
            QStringLiteral("' order by LogNo"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                if (i != 9)
                    cells << (rs->isNull(i) ? QStringLiteral("<null>") : rs->text(i));
            EXPECT_FALSE(rs->isNull(9)) << "UpdDate";
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    };
    const std::string copied = rows("DPXC");
    EXPECT_EQ(copied, rows("DPXA"));
    EXPECT_NE(copied.find("tab\there"), std::string::npos);
    EXPECT_NE(copied.find("<null>"), std::string::npos);
}

// An installation without the table keeps no history and hears nothing of it; a table with other
// columns is told once, and the program goes on without a history.
TEST_P(DeliveryHistoryTest, AMissingOrWrongTableIsNoHistory)
{
    DBConn().execute(QStringLiteral("DROP TABLE MATORDERLOG"));
    db->openDBConn(); // what the program learned of the tables goes with the connection
    EXPECT_FALSE(kept(DBConn()));
    EXPECT_TRUE(ui->boxes.isEmpty());

    DBConn().execute(QStringLiteral("CREATE TABLE MATORDERLOG (LogNo INTEGER, Note VARCHAR(10))"));
    db->openDBConn();
    EXPECT_FALSE(kept(DBConn()));
    EXPECT_FALSE(kept(DBConn()));
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("MATORDERLOG")));
}

INSTANTIATE_TEST_SUITE_P(Backends, DeliveryHistoryTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

} // namespace

#include "WorksheetFixture.h"
#include "worksheet/WorksheetCommands.h"

namespace
{

QStringList rowsOfDay()
{
    QStringList rows;
    for (const deliveryhistory::Entry& e : deliveryhistory::ofDay(DBConn(), Date, {"S01", "S02"}))
        rows << QStringLiteral("%1 %2 %3>%4 %5")
                    .arg(e.storeId, e.matName, e.hadLine ? QString::number(e.oldQty) : "-",
                         QString::number(e.newQty), e.how);
    return rows;
}

// A save writes one history row per line it changed, none when nothing changed, and the clerk's
// answer to a conflict; batch mode and the window sign their rows.
TEST_P(WorksheetTest, EverySaveWritesTheLinesItChanged)
{
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 10);
    order(QStringLiteral("S02"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 4);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(rowsOfDay(), (QStringList{"S01 鮮奶 ->10 WINDOW", "S02 鮮奶 ->4 WINDOW"}));

    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(rowsOfDay().size(), 2) << "an unchanged save changes nothing";

    ASSERT_TRUE(sheet.setData(sheet.index(0, 5), QStringLiteral("12"), Qt::EditRole));
    ASSERT_TRUE(sheet.setData(sheet.index(0, 7), QStringLiteral("9"), Qt::EditRole));
    db->connect()->execute(
        QStringLiteral("update MATORDER set Qty = 7 where OrderNo = 'DPX' and StoreID = 'S02'"));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(
        sel, sheet, notifier, [](const QList<SaveConflict>&) { return ConflictChoice::KeepTheirs; }, nullptr,
        deliveryhistory::How::Batch));
    EXPECT_EQ(rowsOfDay(), (QStringList{"S01 鮮奶 ->10 WINDOW", "S01 鮮奶 10>12 BATCH", "S02 鮮奶 ->4 WINDOW",
                                        "S02 鮮奶 7>7 KEEPTHEIRS"}));
    const QList<deliveryhistory::Entry> cell = deliveryhistory::ofLine(
        DBConn(), QStringLiteral("S01"), Date, QStringLiteral("DPX"), QStringLiteral("鮮奶"));
    ASSERT_EQ(cell.size(), 2);
    EXPECT_EQ(cell[0].newQty, 12) << "newest first";

    // The grid's 變更記錄 for that cell, and for a cell that is no store's.
    const QStringList shown =
        fmDPX0509_CellHistory(sheet, 1, WorksheetModel::sendCol(1)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("S01 鮮奶 2026/12/01 DPX"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("批次存檔  數量 10 → 12"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains(QStringLiteral("視窗存檔  數量 新增 → 10"))) << shown[2].toStdString();
    EXPECT_EQ(fmDPX0509_CellHistory(sheet, 1, WorksheetModel::MatNameCol),
              QStringLiteral("請選擇一家分店的配送格"));
}

} // namespace
