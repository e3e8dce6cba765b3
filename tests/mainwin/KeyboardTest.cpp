/*
 * Drives the fmDPX703 main window with simulated key presses against a small SQLite database,
 * checking that keys open each picker beside its field, commit typed dates and headings, and run
 * the day's commands. The Keyboard fixture extends MainDbTest: before the window is built and
 * loaded, it turns shift mode on in xxPARAM so the shift field is shown. It also disconnects
 * exitConfirmed from the application so that a Yes answer cannot end the test process. Dialogs are
 * not left waiting: each test sets recorded().onModal to act on the shown dialog and return its
 * result, then checks the counters and lists the recording UI collects (modalShows, boxes,
 * folderStarts). The helpers find children by object name and bring a field's tab page to the
 * front before keys are sent to it.
 */
#include "MainDbFixture.h"
#include "db/Params.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "mainwin/StatusPanel.h"
#include "mainwin/StoreList.h"
#include "mainwin/fmDPX703.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace
{
class Keyboard : public MainDbTest
{
protected:
    void SetUp() override
    {
        MainDbTest::SetUp();
        if (IsSkipped())
            return;
        // 'Y' switches the window into shift mode, which shows txtShiftName so its picker can be
        // opened; the update has to run before Form_Load below, which is where the window reads
        // the parameter.
        db->exec(QStringLiteral("update xxPARAM set ParamValue = 'Y' where ParamID = 'ShiftMatRpt'"));
        window = std::make_unique<fmDPX703>();
        // Without this, a Yes answer to the exit question would reach qApp through exitConfirmed
        // and end the test program.
        QObject::disconnect(window.get(), &fmDPX703::exitConfirmed, qApp, nullptr);
        window->show();
        window->Form_Load();
        // Makes the window active so focus moves and Tab order behave as they do for a user; the
        // last test also waits for this before moving focus.
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // The window is destroyed first, while the database and recording UI it was built against
        // still exist.
        window.reset();
        MainDbTest::TearDown();
    }
    QLineEdit* edit(const char* name) const
    {
        // Returns null when no QLineEdit has that object name; the tests use the result without a
        // check, so a renamed field fails with a crash rather than an assertion.
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    template <class T> T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Selects the page that contains the widget; a widget on no page leaves the current page as it
    // is.
    void showTabOf(QWidget* widget) const
    {
        auto* tabs = child<QTabWidget>("tabPage");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
    }

    std::unique_ptr<fmDPX703> window;
};
// Runs the suite once for each listed backend, here only SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, Keyboard, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST_P(Keyboard, F4AltDownAndEnterOpenEachPickerBesideItsFieldAndEscapeLeavesIt)
{
    // Fields are filled first so that each picker has a current value to open on, and so the
    // Escape check compares against non-empty text.
    edit("txtShiftName")->setText(QStringLiteral("早班"));
    edit("txtM1Printer")->setText(QStringLiteral("P1"));
    edit("txtSendFileDir")->setText(installation->root());
    const struct {
        const char* field;
        const char* caption;
    } pickers[] = {
        {"txtOrderDate", "選取日期"},   {"txtShiftName", "選取班別"},        {"txtMatType", "物料類別"},
        {"txtM1Printer", "選取印表機"}, {"txtListHeadM1", "輸入M1表單抬頭"},
    };
    // Each of these three keys, in turn, must open the same picker.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}};
    for (const auto& picker : pickers) {
        QLineEdit* field = edit(picker.field);
        showTabOf(field);
        const QString before = field->text();
        for (const auto& key : keys) {
            QString caption;
            bool beside = false;
            // Runs while the dialog is shown: it records the caption and whether the dialog sits
            // against the field, then closes the dialog with Escape and hands back the dialog's
            // result.
            recorded().onModal = [&](QDialog& dialog) {
                caption = dialog.windowTitle();
                // Just below or just above the field, not in a corner of the screen.
                const QRect f(field->mapToGlobal(QPoint(0, 0)), field->size());
                const QRect d = dialog.frameGeometry();
                // The dialog must start at most 4 pixels below the field's bottom edge or end at
                // most 4 pixels above its top edge; for example, with the field's bottom at 200, a
                // dialog top at 203 counts as beside and one at 205 does not.
                beside = (d.top() > f.bottom() && d.top() - f.bottom() <= 4) ||
                         (d.bottom() < f.top() && f.top() - d.bottom() <= 4);
                // Escape goes to the dialog's focus widget so that it passes through the dialog's
                // own key handling, as a real key press would.
                QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
                QTest::keyClick(focus, Qt::Key_Escape);
                return dialog.result();
            };
            // The counter is read before the key so the check can require that exactly one dialog
            // opened for this field and key.
            const int shown = recorded().modalShows;
            QTest::keyClick(field, key.key, key.modifiers);
            ASSERT_EQ(recorded().modalShows, shown + 1) << picker.field << " " << key.key;
            EXPECT_EQ(caption, QString::fromUtf8(picker.caption)) << picker.field;
            EXPECT_TRUE(beside) << picker.field;
            // Escape leaves the field as it was (the type list's cancel means all types, i.e. empty).
            EXPECT_EQ(field->text(), field == edit("txtMatType") ? QString() : before) << picker.field;
        }
    }
    // The folder field opens the folder browser on its own folder, or home when that is gone.
    QLineEdit* folder = edit("txtSendFileDir");
    showTabOf(folder);
    // The three keys each open the folder browser on the field's folder; then a path that does not
    // exist makes F4 start the browser in the home folder, giving the four expected starts.
    for (const auto& key : keys)
        QTest::keyClick(folder, key.key, key.modifiers);
    folder->setText(installation->root() + QStringLiteral("/vanished"));
    QTest::keyClick(folder, Qt::Key_F4);
    // The root is compared in absolute form, so the expected list matches however the installation
    // reports its path.
    const QString root = QDir(installation->root()).absolutePath();
    EXPECT_EQ(recorded().folderStarts, (QStringList{root, root, root, QDir::homePath()}));
    // No message box may appear during any picker or folder action.
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(Keyboard, EnterPicksAShiftAndADayTypedDatesOpenTheCalendarThere)
{
    // The handler moves down one row in the list and presses Enter; dynamic_cast on a reference
    // throws if the dialog is not a frmCombo.
    recorded().onModal = [](QDialog& dialog) {
        QTableWidget* grid = dynamic_cast<frmCombo&>(dialog).fgCode();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        return dialog.result();
    };
    // With the handler above, F4 picks the list's second row, which the small database holds as
    // shift 2.
    QTest::keyClick(edit("txtShiftName"), Qt::Key_F4);
    EXPECT_EQ(edit("txtShiftName")->text(), QStringLiteral("晚班"));
    EXPECT_EQ(window->selection().shiftId, QStringLiteral("2"));

    QLineEdit* date = edit("txtOrderDate");
    date->selectAll();
    // A short date typed by hand is padded on Enter to the fixture's YYYY/MM/DD form: 2021/3/5
    // becomes 2021/03/05.
    QTest::keyClicks(date, QStringLiteral("2021/3/5"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("2021/03/05"));
    recorded().onModal = [](QDialog& dialog) {
        QTableWidget* grid = dynamic_cast<frmFgDate&>(dialog).fgCal();
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
        return dialog.result();
    };
    // Enter is pressed again with nothing newly typed, so this time it opens the calendar on
    // 2021/03/05; Right then Enter picks the next day, 2021/03/06.
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("2021/03/06"));
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(Keyboard, ATypedDateThatIsNoDayIsRefusedAndNoCommandRunsOnIt)
{
    QLineEdit* date = edit("txtOrderDate");
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"2021/02/30", "「2021/02/30」不是正確的日期"}, {"", "請輸入訂貨日期"}};
    for (const auto& r : refused) {
        // The box list is cleared for each case so that the size check counts only that case's
        // box.
        recorded().boxes.clear();
        date->selectAll();
        // del() removes the selected text, so the empty case really leaves the field empty before
        // Enter.
        date->del();
        QTest::keyClicks(date, QString::fromUtf8(r.typed));
        QTest::keyClick(date, Qt::Key_Return);
        ASSERT_EQ(recorded().boxes.size(), 1) << r.typed;
        EXPECT_TRUE(recorded().boxes[0].text.startsWith(QString::fromUtf8(r.message))) << r.typed;
        EXPECT_EQ(date->text(), QString::fromUtf8(r.typed));
        // modalShows is never reset, so it staying at 0 through both cases shows that neither
        // Enter opened a dialog.
        EXPECT_EQ(recorded().modalShows, 0) << "Enter on a typed date checks it, it opens no calendar";
    }
    // A command run meanwhile finds no date in the field and refuses, naming what it found.
    date->setText(QStringLiteral("2021/02/30"));
    // Marking the field as modified makes the bad text count as typed input; selecting store row 1
    // gives the commands a selection, and both are then expected to stop with a status message
    // naming the date text.
    date->setModified(true);
    window->storeList().toggle(1);
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_S}) {
        // Ctrl is added only for S, so the keys pressed are F5 and Ctrl+S.
        QTest::keyClick(date, key, key == Qt::Key_S ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(window->elaMsg().text(), QStringLiteral("訂貨日期「2021/02/30」不正確")) << key;
    }

    // Leaving the field says so in the status panel, without a box in the way.
    recorded().boxes.clear();
    // Focus is set again because the commands may have moved it; the Tab then leaves the date
    // field.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(recorded().boxes.isEmpty());
    EXPECT_TRUE(window->elaMsg().text().startsWith(QStringLiteral("「2021/02/30」")));
}

TEST_P(Keyboard, TheHeadingIsTypedInAnyScriptAndTheKeypadStartsWithIt)
{
    QLineEdit* heading = edit("txtListHeadM1");
    showTabOf(heading);
    heading->setFocus();
    // Chinese arrives from the input method as committed text, not as key presses.
    QInputMethodEvent typed;
    // The commit string has two spaces on each side; Enter trims them from both the field and the
    // stored parameter.
    typed.setCommitString(QStringLiteral("  總部配送  "));
    QApplication::sendEvent(heading, &typed);
    QTest::keyClick(heading, Qt::Key_Return);
    EXPECT_EQ(heading->text(), QStringLiteral("總部配送"));
    QString stored;
    // getParamValue reports through its return value whether the parameter exists, and fills the
    // string only then.
    ASSERT_TRUE(getParamValue(QStringLiteral("DPX703_HeadM1"), stored));
    EXPECT_EQ(stored, QStringLiteral("總部配送"));

    QString startedWith;
    // The keypad opens on the current heading; clicking alpha key 1 and Enter appends A to it, as
    // the expectation shows.
    recorded().onModal = [&](QDialog& dialog) {
        auto& keypad = dynamic_cast<frmANumKey&>(dialog);
        startedWith = keypad.txtDisp()->text();
        keypad.cmdAlpha(1)->click();
        keypad.cmdEnter_Click();
        return dialog.result();
    };
    QTest::keyClick(heading, Qt::Key_Return);
    EXPECT_EQ(startedWith, QStringLiteral("總部配送"));
    EXPECT_EQ(heading->text(), QStringLiteral("總部配送A"));
}

TEST_P(Keyboard, StatusPanelStartsCleanAndEndsUnfilledOnEveryCommand)
{
    // The stock check reports progress without holding the window.
    auto* box = child<QCheckBox>("chkCheckSCQty");
    // The button starts hidden and is shown or hidden as soon as its check box changes, with no
    // other event needed.
    auto* check = child<QPushButton>("cmdCheckSCQty");
    ASSERT_TRUE(check->isHidden());
    box->click();
    EXPECT_FALSE(check->isHidden()) << "the button follows its box at once";
    WorksheetModel& sheet = window->worksheet();
    // One store column and one material row give the stock check something to go through.
    sheet.setHeader({QStringLiteral("S01")});
    sheet.addMaterial(QStringLiteral("M001"), QStringLiteral("鮮奶"), QStringLiteral("瓶"),
                      QStringLiteral("10"));
    check->click();
    // After the command, the flood level of the status panel is back at 0.
    EXPECT_EQ(window->elaMsg().flood(), 0);

    // An old failure does not outlive the next run of a command.
    edit("txtSendFileDir")->setText(installation->root());
    // A failure text and a flood of 60 are set first so the test can see the next command replace
    // both.
    window->elaMsg().setText(QStringLiteral("配送檔目錄設定錯誤"));
    window->elaMsg().setFlood(60);
    child<QPushButton>("cmdGenSendFile")->click();
    EXPECT_NE(window->elaMsg().text(), QStringLiteral("配送檔目錄設定錯誤"));
    EXPECT_EQ(window->elaMsg().flood(), 0);

    // A second click unticks the box, which hides the button again.
    box->click();
    EXPECT_TRUE(check->isHidden());
}

TEST_P(Keyboard, TheDayRunsFromTheKeyboard)
{
    auto* stores = child<QTableView>("fgStore");
    auto* tabs = child<QTabWidget>("tabPage");
    // Focus changes only take effect in the active window, so the test waits for it before moving
    // the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    stores->setFocus();
    // The list is entered on its first row (a zone heading); Space selects the store below it.
    QTest::keyClick(stores, Qt::Key_Down);
    // Down moves from the zone heading in row 0 to the first store, and Space selects it, giving a
    // selection of exactly S01.
    QTest::keyClick(stores, Qt::Key_Space);
    EXPECT_EQ(window->selection().stores, QStringList{QStringLiteral("S01")});
    EXPECT_EQ(window->storeList().headerData(StoreList::StoreNameCol, Qt::Horizontal, Qt::DisplayRole),
              QStringLiteral("名稱"));
    EXPECT_FALSE(stores->isColumnHidden(StoreList::StoreNameCol)) << "names beside the codes";

    // Tab walks the day's fields in order.
    QStringList walked;
    // Four Tabs from the store list are recorded by object name to pin the order in which focus
    // moves through the fields.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, (QStringList{"chkSelectAll", "txtOrderDate", "txtShiftName", "txtMatType"}));

    // F5 builds (the shift first), Ctrl+S saves, each from wherever the focus is.
    edit("txtShiftID")->setText(QStringLiteral("1"));
    // A shift is set before F5, since the build in shift mode uses it; a successful build shows
    // tab 1 and leaves the worksheet with at least one row.
    edit("txtShiftName")->setText(QStringLiteral("早班"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_GT(window->worksheet().lastRow(), 0);
    // The tabs turn from inside the worksheet.
    auto* sheet = child<QTableView>("fgList");
    sheet->setFocus();
    // Ctrl+Tab moves to the next tab; Qt delivers Ctrl+Shift+Tab as Backtab, which moves back one
    // tab.
    QTest::keyClick(sheet, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // The key goes to whichever widget now has focus, since turning the tab may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    sheet->setFocus();
    // After Ctrl+S the window returns to tab 0 and the status panel reports that the save is done.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0) << "a saved worksheet goes back to the stores";
    EXPECT_EQ(window->elaMsg().text(), QStringLiteral("存檔完成"));
}
} // namespace
