/*
 * Runs SetRight, on each database backend, against a menu database that TestDatabase fills, after
 * handOver has written the program id, menu connection string, group and user into the settings
 * section SetRight reads. The message catalogue is written and loaded before each test, so refusal
 * reasons can be compared with LocalMsg and IDMSG texts. The tests check the reason and UserID
 * case by case, command buttons hidden by per-command flags, the hand-over being emptied after a
 * successful read, and the single refusal box Main shows through StartupStages.
 */
#include "DbTestEnvironment.h"

#include "app/Startup.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/HandOver.h"
#include "db/MsgCatalogue.h"
#include "db/Rights.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
void handOver(const QString& menuConnStr, const QString& group, const QString& user)
{
    // The global APID and the stored id are given the same value, matching the "DPX" program
    // family the menu rows are filled with.
    APID = QStringLiteral("DPX");
    settings::save(handover::SysApp, handover::IdSection, handover::ApIdKey, APID);
    settings::save(handover::SysApp, handover::IdSection, handover::MenuConnKey, menuConnStr);
    settings::save(handover::SysApp, handover::IdSection, handover::GroupKey, group);
    settings::save(handover::SysApp, handover::IdSection, handover::UserKey, user);
}

QString handOverValue(const QString& key)
{
    // The "absent" default tells a missing key apart from one that was emptied: a cleared
    // hand-over key must read back as "", not as this default.
    return settings::get(handover::SysApp, handover::IdSection, key, QStringLiteral("absent"));
}

// One row of the refusal table; an empty reasonId means SetRight should leave the reason empty.
struct Case {
    const char* name;
    const char* user;      // the user signing in; the menu knows "O'Hara"
    const char* rightsFor; // program id of the rights row
    const char* rFlag;
    bool allowed;
    const char* reasonId;
};
} // namespace

class RightsTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // The environment comes first because the catalogue is written into its installation's bin
        // directory, and InitMsgDB must load it before any reason text is looked up.
        DPX_REQUIRE_BACKEND(GetParam());
        env = std::make_unique<DbTestEnvironment>();
        testdb::writeCatalogue(env->installation().bin() + "/IDMSG.MDB");
        ASSERT_TRUE(InitMsgDB());
        menu = std::make_unique<TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        // Released in reverse order of creation, so the menu database goes before the environment
        // it was made in.
        menu.reset();
        env.reset();
    }
    std::unique_ptr<DbTestEnvironment> env;
    std::unique_ptr<TestDatabase> menu;
};
INSTANTIATE_TEST_SUITE_P(Backends, RightsTest, ::testing::ValuesIn(testdb::allBackends()), testdb::paramName);

TEST_P(RightsTest, RefusalsAndPermissions)
{
    const Case cases[] = {
        {"runs", "O'Hara", "DPX703", "Y", true, ""},
        {"empty run right runs", "O'Hara", "DPX703", "", true, ""},
        {"unknown user", "nobody", "DPX703", "Y", false, "ErrorNoUserRec"},
        {"no rights row", "O'Hara", "DPX999", "Y", false, "ErrorNoRightRec"},
        {"run right N", "O'Hara", "DPX703", "N", false, "ErrorNoRunRight"},
    };
    menu->fillMenu("O'Hara", "G1", "DPX", "DPX703", "Y");
    for (const Case& c : cases) {
        // With no WHERE clause this rewrites the one rights row fillMenu made, so each case starts
        // from the same row; writing DPX999 leaves the lookup for DPX703 without a row.
        menu->exec("UPDATE ID_Right SET ProgID = '" + QString::fromUtf8(c.rightsFor) + "', RFlag = '" +
                   QString::fromUtf8(c.rFlag) + "'");
        handOver(menu->connectionString(), "G1", QString::fromUtf8(c.user));
        // Preset to a non-empty text so the check below proves SetRight overwrites it, down to an
        // empty text when the start is allowed.
        QString reason = QStringLiteral("old");
        // The program file's name in any case gives the upper-cased program id.
        EXPECT_EQ(SetRight("dpx703", reason, nullptr), c.allowed) << c.name;
        EXPECT_EQ(reason, *c.reasonId ? LocalMsg(QString::fromUtf8(c.reasonId)) : QString()) << c.name;
        // UserID takes the signed-in name even for the unknown user "nobody", so it is set before
        // the refusal.
        EXPECT_EQ(UserID, QString::fromUtf8(c.user)) << c.name;
    }
    EXPECT_EQ(UserPWD, "pw");
    // Refusals come back only through the reason: SetRight itself shows no box and writes no error
    // record.
    EXPECT_TRUE(env->ui().boxes.isEmpty());
    EXPECT_EQ(env->errorRecords(), 0);
}

TEST_P(RightsTest, ButtonsOfForbiddenCommandsAreHidden)
{
    // Only an exact "Y" keeps a button visible: UFlag "N" hides cmdUpdate and the lower-case PFlag
    // "y" hides cmdPrint.
    menu->fillMenu("u1", "G1", "DPX", "DPX703", "Y", "Y", "", "N", "Y", "y");
    handOver(menu->connectionString(), "G1", "u1");
    QWidget window;
    for (const char* name : {"cmdAddnew", "cmdQuery", "cmdBrowse", "cmdUpdate", "cmdDelete", "cmdPrint"})
        (new QPushButton(&window))->setObjectName(QLatin1String(name));
    QString reason;
    ASSERT_TRUE(SetRight("DPX703", reason, &window));
    auto hidden = [&window](const char* name) {
        return window.findChild<QWidget*>(QLatin1String(name))->isHidden();
    };
    EXPECT_FALSE(hidden("cmdAddnew"));
    EXPECT_TRUE(hidden("cmdQuery"));
    EXPECT_TRUE(hidden("cmdBrowse"));
    EXPECT_TRUE(hidden("cmdUpdate"));
    EXPECT_FALSE(hidden("cmdDelete"));
    EXPECT_TRUE(hidden("cmdPrint"));
    EXPECT_EQ(AFlag, "Y");
    EXPECT_EQ(UFlag, "N");
    EXPECT_EQ(PFlag, "y");
}

TEST_P(RightsTest, HandOverIsClearedSoASecondStartIsRefused)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the hand-over does not depend on the menu database's kind";
    menu->fillMenu("u1", "G1", "DPX", "DPX703", "Y");
    handOver(menu->connectionString(), "G1", "u1");
    QString reason;
    // A successful read empties the menu connection, group and user keys but keeps the program id.
    ASSERT_TRUE(SetRight("DPX703", reason, nullptr));
    for (const QString& key : {handover::MenuConnKey, handover::GroupKey, handover::UserKey})
        EXPECT_EQ(handOverValue(key), "") << key.toStdString();
    EXPECT_EQ(handOverValue(handover::ApIdKey), "DPX");

    // With the menu connection string now empty, a second start cannot reach the menu and is
    // refused with Connect_IDMENU_Fail.
    EXPECT_FALSE(SetRight("DPX703", reason, nullptr));
    EXPECT_EQ(reason, IDMSG("Connect_IDMENU_Fail"));
    EXPECT_TRUE(env->ui().boxes.isEmpty()) << "start-up shows the reason";
}

TEST_P(RightsTest, StartUpShowsTheRefusalWithProgStopRun)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "start-up's refusal box does not depend on the menu database's kind";
    menu->fillMenu("u1", "G1", "DPX", "DPX703", "Y");
    QWidget window;
    StartupStages stages;
    stages.createMainWindow = [&window]() -> QObject* { return &window; };
    // The real SetRight and LocalMsg are wired in, so Main meets the same reasons and texts as a
    // real start.
    stages.setRight = [](const QString& program, QString& reason, QObject* form) {
        return SetRight(program, reason, form);
    };
    stages.localMsg = [](const QString& id) { return LocalMsg(id); };
    // Signed in as no user of the menu's, and started without the menu at all: one box each.
    const struct {
        const char* user; // nullptr: no hand-over
        const char* box;
    } cases[] = {
        {"stranger", "找不到使用者資料, 請洽系統管理人員!\r\n程式停止執行!"},
        {nullptr, "無法連線到主選單資料庫, 請由主選單啟動本程式!\r\n程式停止執行!"},
    };
    for (const auto& c : cases) {
        env->ui().boxes.clear();
        // The second case writes no hand-over yet expects the menu connection refusal, so the
        // refused first run must have emptied the hand-over too.
        if (c.user)
            handOver(menu->connectionString(), "G1", QString::fromUtf8(c.user));
        // The name carries the process id, so each test process gets its own single-instance name.
        SingleInstance instance(QStringLiteral("rights-test-%1").arg(QCoreApplication::applicationPid()),
                                env->installation().root());
        EXPECT_EQ(Main(stages, instance), StartupResult::Refused) << c.box;
        ASSERT_EQ(env->ui().boxes.size(), 1) << c.box;
        // The box text is the reason, then CRLF, then a stop line that is the same in both cases.
        EXPECT_EQ(env->ui().boxes[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(env->ui().boxes[0].title, "總部配送作業");
        EXPECT_EQ(env->ui().boxes[0].icon, UiServices::Icon::Critical);
    }
}
