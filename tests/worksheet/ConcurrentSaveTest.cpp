#include "WorksheetFixture.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "support/RecordingNotifier.h"
#include "worksheet/DeliverySave.h"
#include "worksheet/SaveTransaction.h"
#include "worksheet/WorksheetCommands.h"

#include <QElapsedTimer>
#include <atomic>
#include <latch>
#include <thread>

namespace {

/** Remembers every status text, the passing ones too. */
struct StatusHistory : RecordingNotifier {
    QStringList said;
    void setStatus(const QString& text) override
    {
        said << text;
        RecordingNotifier::setStatus(text);
    }
};

void addMaterials(TestDatabase& db, int count)
{
    for (int i = 0; i < count; ++i)
        db.insert(QStringLiteral("MatList"), {{"MatNo", QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                                              {"MatName", QStringLiteral("配料%1").arg(i)},
                                              {"MatType", "C"},
                                              {"MatUnit", "包"},
                                              {"MatPrice", 10 + i}});
}

} // namespace

// Workstations press "存檔" on the same worksheet at the same moment. Each waits for the one
// before it and then finds its lines, so every (date, store, order number, material) stays one
// line, and none fails for the wait.
TEST_P(WorksheetTest, WorkstationsSavingAtOnceNeverDoubleALine)
{
    addMaterials(*db, 60);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        sheet.setText(r, 5, QString::number(r));
        sheet.setText(r, 7, QString::number(r + 100));
    }
    const int expectedLines = 2 * sheet.lastRow();
    constexpr int Workstations = 6;

    for (int round = 0; round < 3; ++round) {
        db->exec(QStringLiteral("delete from MATORDER"));
        std::latch start(Workstations);
        std::atomic<int> succeeded{0};
        auto workstation = [&] {
            std::unique_ptr<DbConnection> own = db->connect();
            start.arrive_and_wait();
            if (fmDPX0509_WriteMATORDER(sel, sheet, QStringLiteral("2026/12/01"), own.get()))
                ++succeeded;
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < Workstations; ++i)
            threads.emplace_back(workstation);
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(succeeded.load(), Workstations) << "round " << round;

        auto rs = DBConn().openRecordSet(QStringLiteral(
            "select count(*), count(distinct StoreID || '/' || MatName) from MATORDER where OrderNo = 'DPX'"));
        EXPECT_EQ(rs->value(0).toInt(), expectedLines) << "round " << round;
        EXPECT_EQ(rs->value(1).toInt(), expectedLines) << "round " << round;
    }
}

// Another workstation holds the save lock: the clerk's save says it waits and goes on when the
// other commits; past the time-out it says so, writes nothing and leaves the connection usable.
TEST_P(WorksheetTest, ASaveWaitsForAnotherThenGivesUpClearly)
{
    if (GetParam() == Backend::Odbc)
        GTEST_SKIP() << "the native PostgreSQL run covers the server's lock";
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("3"));

    std::latch locked(2);
    std::thread holder([&] {
        auto other = db->connect();
        {
            SaveTransaction lock(*other, 5);
            locked.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            lock.commit();
        }
    });
    locked.arrive_and_wait();
    QElapsedTimer clock;
    clock.start();
    StatusHistory waiting;
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, waiting));
    holder.join();
    EXPECT_GE(clock.elapsed(), 1000) << "it waited for the other save";
    EXPECT_EQ(waiting.said, (QStringList{QStringLiteral("等待其他存檔完成…"), QString()}));
    EXPECT_EQ(waiting.statuses, QStringList{QStringLiteral("存檔完成")});
    EXPECT_EQ(waiting.messages, QStringList()) << "no failure";
    EXPECT_EQ(saved(), QStringList{"S01|DPX|鮮奶|3|45.5|M001"});

    // Held past the time-out of the setting.
    inst->writeIni(QStringLiteral("[PARAM]\nSaveLockTimeout=1\n"));
    notifier = RecordingNotifier();
    sheet.setText(1, 5, QStringLiteral("4"));
    auto other = db->connect();
    auto lock = std::make_unique<SaveTransaction>(*other, 5);
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("其他存檔進行中, 等待逾 1 秒, 本次未存檔, 請稍後再存")});
    EXPECT_EQ(notifier.busyDepth, 0);
    lock.reset();
    EXPECT_TRUE(readCp950(ErrPath).isEmpty()) << "waiting is no failure";
    EXPECT_EQ(saved(QStringLiteral("OrderNo = 'DPX' and MatName = '鮮奶' and StoreID = 'S01'")),
              QStringList{"S01|DPX|鮮奶|3|45.5|M001"});
    // Out of any transaction: the next save on the same connection goes through at once.
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(saved(QStringLiteral("OrderNo = 'DPX' and MatName = '鮮奶' and StoreID = 'S01'")),
              QStringList{"S01|DPX|鮮奶|4|45.5|M001"});
}

// The server cuts the wait for the lock short (a cancelled statement): the save fails after it
// rolled back, and the same connection saves as usual afterwards.
TEST_P(WorksheetTest, ALockWaitCutShortLeavesTheConnectionUsable)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "the server's statement is cancelled";
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("3"));
    const int pid = DBConn().openRecordSet(QStringLiteral("select pg_backend_pid()"))->value(0).toInt();
    auto other = db->connect();
    auto lock = std::make_unique<SaveTransaction>(*other, 5);
    std::thread canceller([&] {
        auto third = db->connect();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        third->execute(QStringLiteral("select pg_cancel_backend(%1)").arg(pid));
    });
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    canceller.join();
    lock.reset();
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("存檔失敗"));
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("處理程序: (fmDPX0509_WriteMATORDER)")));
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(saved(), QStringList{"S01|DPX|鮮奶|3|45.5|M001"});
}

namespace {
// Boxes that check, while they stand, that no save lock is held.
class LockCheckingUi : public RecordingUi {
public:
    explicit LockCheckingUi(const TestDatabase& db) : m_db(db) {}
    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        auto other = m_db.connect();
        try {
            SaveTransaction lock(*other, 0);
            lockFree << true;
        } catch (const SaveTransaction::TimedOut&) {
            lockFree << false;
        }
        return RecordingUi::messageBox(text, title, icon, buttons);
    }
    QList<bool> lockFree;

private:
    const TestDatabase& m_db;
};
} // namespace

// A failing update's error box stands after the rollback: another workstation can save meanwhile.
TEST_P(WorksheetTest, TheBoxOfAFailedSaveHoldsNoLock)
{
    if (GetParam() == Backend::Odbc)
        GTEST_SKIP() << "the native PostgreSQL run covers the server's lock";
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("9"));
    if (GetParam() == Backend::SQLite) {
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MATORDER BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        db->exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                "LANGUAGE plpgsql"));
        db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MATORDER FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }
    auto previous = installUi(std::make_unique<LockCheckingUi>(*db));
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    const std::unique_ptr<UiServices> used = installUi(std::move(previous));
    EXPECT_EQ(static_cast<LockCheckingUi&>(*used).lockFree, QList<bool>{true});
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("存檔失敗"));
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("處理程序: (UPD_MATORDER)")));
}

// Only the server's own answer that the lock was not granted in time is a wait that ran out: with a
// time-out of 0, another save holding the lock is still that, while a connection that is gone is a
// failed save, logged.
TEST_P(WorksheetTest, OnlyTheServersLockAnswerIsAWaitThatRanOut)
{
    inst->writeIni(QStringLiteral("[PARAM]\nSaveLockTimeout=0\n"));
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setText(1, 5, QStringLiteral("3"));
    {
        auto other = db->connect();
        SaveTransaction lock(*other, 5);
        EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
        EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("其他存檔進行中, 等待逾 0 秒, 本次未存檔, 請稍後再存")});
        EXPECT_TRUE(readCp950(ErrPath).isEmpty()) << readCp950(ErrPath).toStdString();
    }
    if (GetParam() == Backend::SQLite)
        return; // a file does not go away
    const int pid = DBConn().openRecordSet(QStringLiteral("select pg_backend_pid()"))->value(0).toInt();
    db->connect()->execute(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    notifier = RecordingNotifier();
    EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(notifier.messages.value(0), QStringLiteral("存檔失敗"));
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("處理程序: (fmDPX0509_WriteMATORDER)")));
}

// Whatever holds the save up — rows held FOR UPDATE or by an open transaction, LOCK TABLE, SQLite's
// writer or a reader it must wait out to commit — the save says it waits, stops at the setting
// with nothing written, and goes through once the holder has let go.
TEST_P(WorksheetTest, EveryForeignLockIsAWaitToldAndBounded)
{
    inst->writeIni(QStringLiteral("[PARAM]\nSaveLockTimeout=1\n"));
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5, QStringLiteral("2026/12/01"), {}, 45.5);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setData(sheet.index(0, 5), QStringLiteral("9"), Qt::EditRole);
    const QList<QStringList> holders =
        GetParam() == Backend::SQLite
            ? QList<QStringList>{{"BEGIN EXCLUSIVE"}, {"BEGIN", "SELECT count(*) FROM MATORDER"}}
            : QList<QStringList>{{"BEGIN", "SELECT RNo FROM MATORDER WHERE OrderNo = 'DPX' FOR UPDATE"},
                                 {"BEGIN", "UPDATE MATORDER SET Remark = 'x' WHERE OrderNo = 'DPX'"},
                                 {"BEGIN", "LOCK TABLE MATORDER"}};
    for (const QStringList& holder : holders) {
        auto other = db->connect();
        for (const QString& statement : holder)
            other->openRecordSet(statement);
        StatusHistory waiting;
        EXPECT_FALSE(fmDPX0509_cmdSave_Click(sel, sheet, waiting)) << holder.join("; ").toStdString();
        EXPECT_TRUE(waiting.said.contains(QStringLiteral("等待其他存檔完成…"))) << holder.join("; ").toStdString();
        EXPECT_EQ(waiting.messages, QStringList{QStringLiteral("其他存檔進行中, 等待逾 1 秒, 本次未存檔, 請稍後再存")})
            << holder.join("; ").toStdString();
        other->openRecordSet(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(saved(), QStringList{"S01|DPX|鮮奶|5|45.5|"}) << holder.join("; ").toStdString();
    }
    EXPECT_TRUE(readCp950(ErrPath).isEmpty()) << readCp950(ErrPath).toStdString();
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier));
    EXPECT_EQ(saved(), QStringList{"S01|DPX|鮮奶|9|45.5|M001"});
}
