/*
 * Drives Main through StartupStages callbacks built by Trace, which appends each stage's name to
 * steps and hands back its own QObject as the main window. Each test can then check which stages
 * ran, in which order, and what was shown or logged. A real SingleInstance lock over a temporary
 * Installation decides the second-instance case. ScopedRecordingUi captures message boxes and
 * beeps instead of showing them. The tests reach the Running, Refused, NoConnection,
 * SecondInstance and Failed results.
 */
#include "app/Startup.h"
#include "app/globals.h"
#include "platform/SingleInstance.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
struct Trace {
    QStringList steps;
    // connects fixes what initConnection returns, and allowed fixes what setRight returns.
    // setRight writes reason into its out text when allowed is false. The steps list grows in the
    // order Main calls the stages.
    StartupStages stages(bool connects, bool allowed, const QString& reason)
    {
        StartupStages s;
        s.initMsgDB = [this] { steps << QStringLiteral("catalogue"); };
        s.initConnection = [this, connects] {
            steps << QStringLiteral("connection");
            return connects;
        };
        s.initDPX = [this] { steps << QStringLiteral("InitDPX"); };
        s.createMainWindow = [this]() -> QObject* {
            steps << QStringLiteral("window");
            return &window;
        };
        s.setRight = [this, allowed, reason](const QString& program, QString& out, QObject* form) {
            // The " form" suffix is recorded only when Main passes the very object
            // createMainWindow returned, so the trace shows the window reaching SetRight.
            steps << QStringLiteral("SetRight ") + program + (form == &window ? QStringLiteral(" form") : QString());
            if (!allowed)
                out = reason;
            return allowed;
        };
        // Answers only the ProgStopRun id. The refusal test expects that text after the reason,
        // joined by CR LF.
        s.localMsg = [](const QString& id) { return id == QStringLiteral("ProgStopRun") ? QStringLiteral("程式停止執行") : QString(); };
        s.placeMainWindow = [this](QObject* form) {
            steps << QStringLiteral("place") + (form == &window ? QStringLiteral(" form") : QString());
        };
        s.showMainWindow = [this](QObject*) { steps << QStringLiteral("show"); };
        s.spendHandOver = [this] { steps << QStringLiteral("spend hand-over"); };
        return s;
    }
    QObject window;
};
} // namespace

TEST(Startup, RunsTheStagesInOrderAndShowsTheWindow)
{
    Installation inst;
    ScopedRecordingUi ui;
    SingleInstance lock(QStringLiteral("DPX703"), inst.root());
    Trace t;
    EXPECT_EQ(Main(t.stages(true, true, {}), lock), StartupResult::Running);
    EXPECT_EQ(t.steps, (QStringList{"catalogue", "connection", "InitDPX", "window", "SetRight DPX703 form",
                                    "place form", "show"}));
    EXPECT_EQ(ErrPath, inst.bin() + QStringLiteral("/../LOG/DPX703.ERR")) << "configuration is read first";
    EXPECT_TRUE(ui->boxes.isEmpty());
}

TEST(Startup, RefusalShowsReasonAndStopTextThenEnds)
{
    Installation inst;
    ScopedRecordingUi ui;
    SingleInstance lock(QStringLiteral("DPX703"), inst.root());
    Trace t;
    EXPECT_EQ(Main(t.stages(true, false, QStringLiteral("無使用者資料")), lock), StartupResult::Refused);
    EXPECT_FALSE(t.steps.contains(QStringLiteral("show")));
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("無使用者資料\r\n程式停止執行"));
    EXPECT_EQ(ui->boxes[0].icon, UiServices::Icon::Critical);
    EXPECT_EQ(ui->boxes[0].buttons, UiServices::OkOnly);
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("總部配送作業"));
}

TEST(Startup, NoConnectionEndsBeforeProgramSettings)
{
    Installation inst;
    ScopedRecordingUi ui;
    SingleInstance lock(QStringLiteral("DPX703"), inst.root());
    Trace t;
    EXPECT_EQ(Main(t.stages(false, true, {}), lock), StartupResult::NoConnection);
    EXPECT_EQ(t.steps, (QStringList{"catalogue", "connection", "spend hand-over"}))
        << "no later start signs in on a hand-over left behind";
}

TEST(Startup, SecondInstanceEndsSilentlyAndSpendsItsHandOver)
{
    Installation inst;
    ScopedRecordingUi ui;
    SingleInstance first(QStringLiteral("DPX703"), inst.root());
    ASSERT_TRUE(first.acquire());
    SingleInstance second(QStringLiteral("DPX703"), inst.root());
    Trace t;
    EXPECT_EQ(Main(t.stages(true, true, {}), second), StartupResult::SecondInstance);
    // With the lock already held, Main stops before the catalogue stage and only spends its
    // hand-over. Nothing is logged, so no ERR file appears.
    EXPECT_EQ(t.steps, QStringList{"spend hand-over"});
    EXPECT_TRUE(ui->boxes.isEmpty());
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_FALSE(QFile::exists(inst.log() + QStringLiteral("/DPX703.ERR")));
}

TEST(Startup, AFailingStageIsLoggedAsSubMain)
{
    Installation inst;
    ScopedRecordingUi ui;
    SingleInstance lock(QStringLiteral("DPX703"), inst.root());
    Trace t;
    StartupStages s = t.stages(true, true, {});
    // Only this stage is replaced, so the others still record and steps shows the hand-over spent
    // after InitDPX throws. The exception text lands indented in the CP950-encoded ERR file.
    s.initDPX = [] { throw std::runtime_error("boom"); };
    EXPECT_EQ(Main(s, lock), StartupResult::Failed);
    EXPECT_EQ(t.steps.last(), QStringLiteral("spend hand-over"));
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("處理程序: (sub_Main)\r\n")));
    EXPECT_TRUE(readCp950(inst.log() + QStringLiteral("/DPX703.ERR")).contains(QStringLiteral("     boom\r\n")));
}
