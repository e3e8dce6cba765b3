/*
 * Tests KeypadText's captions and backspace, and frmANumKey driven through its keys in a modal
 * show. ShowInput2 writes the typed text to the caller's string and returns true only when Enter
 * confirms. Exit or Escape leaves the caller's string as it was.
 */
#include "DialogDriver.h"
#include "dialogs/KeypadText.h"
#include "dialogs/frmANumKey.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
TEST(KeypadText, CaptionsAndBackspace)
{
    EXPECT_EQ(KeypadText::alphaCaption(1), QStringLiteral("A"));
    EXPECT_EQ(KeypadText::alphaCaption(26), QStringLiteral("Z"));
    // Past Z the alphabet keys carry symbols: 27 is %, 29 is . and 30 is -.
    EXPECT_EQ(KeypadText::alphaCaption(27), QStringLiteral("%"));
    EXPECT_EQ(KeypadText::alphaCaption(29), QStringLiteral("."));
    EXPECT_EQ(KeypadText::alphaCaption(30), QStringLiteral("-"));
    EXPECT_EQ(KeypadText::numberCaption(10), QStringLiteral("00"));
    EXPECT_EQ(KeypadText::back(QStringLiteral("AB")), QStringLiteral("A"));
    EXPECT_EQ(KeypadText::back(QString()), QString());
}

TEST(FrmANumKey, KeysBuildTheTextAndEnterConfirms)
{
    ScopedRecordingUi ui;
    frmANumKey keypad;
    QString header;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& k = static_cast<frmANumKey&>(dialog);
        header = k.windowTitle() + QLatin1Char('|') + k.elaMsg()->text();
        // M, 1, 00, - and 7 give "M100-7", and the back key then drops the 7.
        for (QPushButton* key : {k.cmdAlpha(13), k.cmdNum(1), k.cmdNum(10), k.cmdAlpha(30), k.cmdNum(7)})
            QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseClick(k.cmdBack(), Qt::LeftButton);
        QTest::keyClick(k.txtDisp(), Qt::Key_Return);
    });
    QString text = QStringLiteral("old");
    // The prompt becomes both the window title and the message.
    ASSERT_TRUE(keypad.ShowInput2(text, QStringLiteral("輸入M1表單抬頭")));
    EXPECT_EQ(text, QStringLiteral("M100-"));
    EXPECT_EQ(header, QStringLiteral("輸入M1表單抬頭|輸入M1表單抬頭"));
    // Key 28 of the alphabet block is hidden.
    EXPECT_FALSE(keypad.cmdAlpha(28)->isVisibleTo(&keypad));
}

TEST(FrmANumKey, DefaultConfirmedAtOnce)
{
    ScopedRecordingUi ui;
    frmANumKey keypad;
    driveModal(*ui, [](QDialog& dialog) {
        QTest::mouseClick(static_cast<frmANumKey&>(dialog).cmdEnter(), Qt::LeftButton);
    });
    QString text;
    // Enter at once accepts the default unchanged; an empty prompt keeps the default title and an
    // empty message.
    ASSERT_TRUE(keypad.ShowInput2(text, QString(), QStringLiteral("總部")));
    EXPECT_EQ(text, QStringLiteral("總部"));
    EXPECT_EQ(keypad.windowTitle(), QStringLiteral("英文數字輸入視窗"));
    EXPECT_TRUE(keypad.elaMsg()->text().isEmpty());
}

TEST(FrmANumKey, ExitOrEscapeLeaveTheCallersTextAndClearEmpties)
{
    ScopedRecordingUi ui;
    frmANumKey keypad;
    driveModal(*ui, [](QDialog& dialog) {
        auto& k = static_cast<frmANumKey&>(dialog);
        // Back on empty text stays empty, and Del clears the whole text.
        QTest::mouseClick(k.cmdBack(), Qt::LeftButton);
        EXPECT_TRUE(k.txtDisp()->text().isEmpty());
        QTest::mouseClick(k.cmdAlpha(1), Qt::LeftButton);
        QTest::mouseClick(k.cmdDel(), Qt::LeftButton);
        EXPECT_TRUE(k.txtDisp()->text().isEmpty());
        QTest::mouseClick(k.cmdNum(3), Qt::LeftButton);
        QTest::mouseClick(k.cmdExit(), Qt::LeftButton);
    });
    QString text = QStringLiteral("caller");
    // Exit returns false even with typed text, and the caller's string keeps its value.
    EXPECT_FALSE(keypad.ShowInput2(text, QStringLiteral("x")));
    EXPECT_EQ(text, QStringLiteral("caller"));

    // runModal makes Escape reach the dialog inside its real exec.
    runModal(*ui, [](QDialog& dialog) {
        QTest::keyClick(static_cast<frmANumKey&>(dialog).txtDisp(), Qt::Key_Escape);
    });
    EXPECT_FALSE(keypad.ShowInput2(text, QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(text, QStringLiteral("caller"));
}
} // namespace
