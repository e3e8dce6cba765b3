/*
 * Tests the countdown that decides on each tick whether to beep or close, and the message window
 * frmMsg that runs on it. The parameterised cases fix how many beeps come before the close for
 * positive, one, zero and negative seconds. The window tests arm runModal before calling ShowMsg,
 * so the callback acts while the window is open. Once ShowMsg returns, they read the recording
 * UI's beep count and check that the window is hidden.
 */
#include "DialogDriver.h"
#include "app/globals.h"
#include "dialogs/MsgCountdown.h"
#include "dialogs/frmMsg.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// seconds is passed to start; beepsBeforeClose is how many ticks must answer Beep before a tick
// answers anything else.
struct CountdownCase {
    int seconds;
    int beepsBeforeClose;
};

class MsgCountdownTest : public ::testing::TestWithParam<CountdownCase>
{
};

// The tick that ends the loop is the closing one, so ticks() counts one more than the beeps. With
// 3 seconds that is 2 beeps and 3 ticks.
TEST_P(MsgCountdownTest, BeepsAtEveryTickBeforeTheLast)
{
    MsgCountdown countdown;
    countdown.start(GetParam().seconds);
    int beeps = 0;
    while (countdown.tick() == MsgCountdown::Action::Beep)
        ++beeps;
    EXPECT_EQ(beeps, GetParam().beepsBeforeClose);
    EXPECT_EQ(countdown.ticks(), beeps + 1);
}

// Zero and negative seconds behave like one second: the very first tick closes with no beep.
INSTANTIATE_TEST_SUITE_P(Seconds, MsgCountdownTest,
                         ::testing::Values(CountdownCase{3, 2}, CountdownCase{1, 0}, CountdownCase{0, 0},
                                           CountdownCase{-4, 0}, CountdownCase{5, 4}),
                         [](const ::testing::TestParamInfo<CountdownCase>& info) {
                             // Test names must be identifiers, so a minus sign cannot appear. Here
                             // -4 becomes "minus4s" and 3 becomes "3s".
                             const int s = info.param.seconds;
                             return (s < 0 ? "minus" + std::to_string(-s) : std::to_string(s)) + "s";
                         });

// CustName is global: it is set before the window is built and cleared at the end so later tests
// do not see it. ShowMsg without seconds is expected to beep twice and then close.
TEST(FrmMsg, ShowsTextAndCustomerNameAndClosesAfterItsSeconds)
{
    CustName = QStringLiteral("好吃連鎖店");
    ScopedRecordingUi ui;
    frmMsg msg;
    // A tick interval of 5 keeps the countdown short enough for a test.
    msg.setTickInterval(5);
    EXPECT_EQ(msg.custName(), QStringLiteral("好吃連鎖店"));
    EXPECT_TRUE(msg.message().isEmpty());
    runModal(*ui);
    msg.ShowMsg(QStringLiteral("存檔完成"));
    EXPECT_EQ(msg.message(), QStringLiteral("存檔完成"));
    EXPECT_EQ(ui->beeps, 2);
    EXPECT_FALSE(msg.isVisible());
    CustName.clear();
}

TEST(FrmMsg, ShortStaysCloseAtTheFirstTickWithoutBeep)
{
    ScopedRecordingUi ui;
    // Each pass builds a fresh window; 1, 0 and -1 seconds must all close on the first tick.
    for (int seconds : {1, 0, -1}) {
        frmMsg msg;
        msg.setTickInterval(5);
        runModal(*ui);
        msg.ShowMsg(QStringLiteral("x"), seconds);
        EXPECT_EQ(ui->beeps, 0) << seconds;
        EXPECT_FALSE(msg.isVisible());
    }
}

TEST(FrmMsg, AKeyAfterTheFirstBeepClosesAtOnce)
{
    ScopedRecordingUi ui;
    frmMsg msg;
    msg.setTickInterval(5);
    // The key is queued by the first beep itself, so it arrives before the next tick whatever the
    // machine's load: the window must close before its 100 seconds with that one beep.
    runModal(*ui, [recording = &*ui](QDialog& dialog) {
        recording->onBeep = [recording, &dialog] {
            // Clearing the hook first means only the first beep queues a key.
            recording->onBeep = nullptr;
            QTimer::singleShot(0, &dialog, [&dialog] {
                // The key falls back to the dialog itself when no child has focus.
                QWidget* focused = dialog.focusWidget();
                QTest::keyClick(focused ? focused : &dialog, Qt::Key_A);
            });
        };
    });
    msg.ShowMsg(QStringLiteral("x"), 100);
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(msg.isVisible());
}

TEST(FrmMsg, ClickOnTextOrFrameCloses)
{
    ScopedRecordingUi ui;
    frmMsg msg;
    runModal(*ui, [](QDialog& dialog) {
        auto* text = dialog.findChild<QPlainTextEdit*>();
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
    });
    msg.ShowMsg(QStringLiteral("x"), 100);
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_FALSE(msg.isVisible());

    // The point (3, 3) lies on the dialog's own frame rather than on the text.
    runModal(*ui, [](QDialog& dialog) { QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(3, 3)); });
    msg.ShowMsg(QStringLiteral("y"), 100);
    EXPECT_EQ(ui->beeps, 0);
    EXPECT_FALSE(msg.isVisible());
}
} // namespace
