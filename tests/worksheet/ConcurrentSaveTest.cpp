#include "WorksheetFixture.h"

#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetCommands.h"

#include <atomic>
#include <latch>
#include <thread>

// Two workstations press "存檔" on the same worksheet at the same moment. Each must find the
// other's lines once it may write, so every (date, store, order number, material) stays one line.
TEST_P(WorksheetTest, TwoWorkstationsSavingAtOnceNeverDoubleALine)
{
    for (int i = 0; i < 60; ++i)
        db->insert(QStringLiteral("MatList"), {{"MatNo", QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                                               {"MatName", QStringLiteral("配料%1").arg(i)},
                                               {"MatType", "C"},
                                               {"MatUnit", "包"},
                                               {"MatPrice", 10 + i}});
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        sheet.setText(r, 5, QString::number(r));
        sheet.setText(r, 7, QString::number(r + 100));
    }
    const int expectedLines = 2 * sheet.lastRow();

    for (int round = 0; round < 4; ++round) {
        db->exec(QStringLiteral("delete from MATORDER"));
        std::latch start(2);
        std::atomic<int> succeeded{0};
        auto workstation = [&] {
            std::unique_ptr<DbConnection> own = db->connect();
            start.arrive_and_wait();
            if (fmDPX0509_WriteMATORDER(sel, sheet, QStringLiteral("2026/12/01"), own.get()))
                ++succeeded;
        };
        std::thread a(workstation), b(workstation);
        a.join();
        b.join();
        EXPECT_EQ(succeeded.load(), 2) << "round " << round;

        auto rs = DBConn().openRecordSet(QStringLiteral(
            "select count(*), count(distinct StoreID || '/' || MatName) from MATORDER where OrderNo = 'DPX'"));
        EXPECT_EQ(rs->value(0).toInt(), expectedLines) << "round " << round;
        EXPECT_EQ(rs->value(1).toInt(), expectedLines) << "round " << round;
    }
}
