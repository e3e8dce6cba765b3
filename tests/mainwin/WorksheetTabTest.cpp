// The worksheet tab as the clerk works it: the unsaved-edits question on every way out, the
// spreadsheet keys on the grid and 依庫存分配, on a real main database.
#include "MainDbFixture.h"
#include "db/Connection.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/StaleWorksheet.h"
#include "mainwin/StatusPanel.h"
#include "mainwin/StoreList.h"
#include "mainwin/WorksheetView.h"
#include "mainwin/fmDPX703.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "support/RecordingNotifier.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"
#include "worksheet/WorksheetPalette.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace
{
// Worksheet rows used with sheet().text count from 1, with row 0 the heading text, so model index
// rows are one less. Column 3 holds each material's delivery total and each store has an ordered
// column just before its delivery column: 4 and 6 are the ordered columns of S01 and S02.
constexpr int kMilk = 1; // 鮮奶, the first material of type A
constexpr int kS01 = 5;  // S01's delivery column
constexpr int kS02 = 7;

// Each test starts from a worksheet built for S01 and S02 on 2026/12/01, where 鮮奶 was ordered 30
// by S01 and 10 by S02 and nothing has yet been saved as a delivery.
class WorksheetTab : public MainDbTest
{
protected:
    void SetUp() override
    {
        // When the base fixture skips, for example because the backend is unavailable, no window
        // is made.
        MainDbTest::SetUp();
        if (IsSkipped())
            return;
        // These are the ordered quantities. With no delivery saved, the built delivery cells start
        // from them, which is why S01's cell reads 30 after a rebuild or an undo back to the
        // start.
        for (const auto& [store, qty] : {std::pair{"S01", 30}, std::pair{"S02", 10}})
            db->insert(QStringLiteral("MATORDER"), {{"StoreID", store},
                                                    {"OrderDate", "2026/12/01"},
                                                    {"OrderNo", "A1"},
                                                    {"MatName", "鮮奶"},
                                                    {"Qty", qty},
                                                    {"MatPrice", 45.5}});
        window = std::make_unique<fmDPX703>();
        // Every connection from exitConfirmed to the application object is dropped, so an exit a
        // test confirms is only counted by spies and cannot end the test run.
        QObject::disconnect(window.get(), &fmDPX703::exitConfirmed, qApp, nullptr);
        window->show();
        // Form_Load runs before the stores are chosen, and the worksheet is built only after the
        // choice.
        window->Form_Load();
        choose();
        build();
    }
    /** S01 and S02 on the order date. */
    void choose()
    {
        StoreList& stores = window->storeList();
        for (int row = 0; row < stores.rows(); ++row) {
            const QString id = stores.text(row, StoreList::StoreIdCol);
            // Each row is set explicitly, so headings and every other store end up unselected.
            stores.setSelected(row, id == QStringLiteral("S01") || id == QStringLiteral("S02"));
        }
        window->findChild<QLineEdit*>(QStringLiteral("txtOrderDate"))->setText(QStringLiteral("2026/12/01"));
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs.
        window.reset();
        MainDbTest::TearDown();
    }
    void build()
    {
        window->cmdCalc_Click();
        // The build is checked by finding 鮮奶 in the name column of the first worksheet row.
        ASSERT_EQ(sheet().text(kMilk, 1), QStringLiteral("鮮奶"));
    }
    WorksheetModel& sheet() const { return window->worksheet(); }
    WorksheetView* view() const { return window->findChild<WorksheetView*>(QStringLiteral("fgList")); }
    /** The saved delivery quantity of 鮮奶 for S01; "" when none is stored. */
    QString savedMilk() const
    {
        // Saved deliveries are stored under OrderNo 'DPX', apart from the 'A1' orders made in
        // SetUp.
        auto rs = DBConn().openRecordSet(QStringLiteral(
            "select Qty from MATORDER where OrderNo = 'DPX' and StoreID = 'S01' and MatName = '鮮奶'"));
        // QString::number drops a zero fraction, so a stored 12.0 compares as "12".
        return rs->eof() ? QString() : QString::number(rs->value(0).toDouble());
    }
    /** The cursor on the cell, and that cell alone selected. */
    void goTo(int row, int col)
    {
        // ClearAndSelect leaves this cell as the only selection, so copy, paste and menu commands
        // act on it alone.
        view()->selectionModel()->setCurrentIndex(sheet().index(row - 1, col),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    void key(QKeySequence::StandardKey standard)
    {
        // The platform's own binding for the standard key is sent, so Paste or Undo works
        // whichever keys the platform maps them to.
        const QKeyCombination combination = QKeySequence(standard)[0];
        QTest::keyClick(view(), combination.key(), combination.keyboardModifiers());
    }

    std::unique_ptr<fmDPX703> window;
};
INSTANTIATE_TEST_SUITE_P(Backends, WorksheetTab, ::testing::Values(Backend::SQLite), testdb::paramName);

// The unsaved-edits question, asked with Yes, No and Cancel.
const QString kQuestion = QStringLiteral("配送量尚未存檔，是否存檔?");
} // namespace

TEST_P(WorksheetTab, UnsavedEditsAreAskedForOnEveryWayOut)
{
    // Exit is the exit button, Rebuild is 計算 run again, and Close is the window's close.
    enum class Way { Exit, Rebuild, Close };
    const struct {
        Way way;
        int answer;
        bool goesOn;
        QString saved; // S01's stored 鮮奶 afterwards
    } cases[] = {
        {Way::Exit, UiServices::Yes, true, "12"},    {Way::Exit, UiServices::No, true, ""},
        {Way::Exit, UiServices::Cancel, false, ""},  {Way::Rebuild, UiServices::Yes, true, "12"},
        {Way::Rebuild, UiServices::No, true, ""},    {Way::Rebuild, UiServices::Cancel, false, ""},
        {Way::Close, UiServices::Yes, true, "12"},   {Way::Close, UiServices::No, true, ""},
        {Way::Close, UiServices::Cancel, false, ""},
    };
    for (const auto& c : cases) {
        const std::string name = "way " + std::to_string(int(c.way)) + ", answer " + std::to_string(c.answer);
        // Edits that an earlier Cancel or No case kept would otherwise raise the question during
        // this case's build.
        sheet().markSaved(); // the previous case's edits are not this case's business
        // Each case starts with no saved delivery, so savedMilk reads "" unless this case's answer
        // saved.
        db->exec(QStringLiteral("delete from MATORDER where OrderNo = 'DPX'"));
        build();
        ASSERT_FALSE(sheet().hasUnsavedEdits()) << name;
        sheet().applyEdits({{kMilk, kS01, QStringLiteral("12")}});
        recorded().boxes.clear();
        // A fresh spy for each case, so count() only sees this case's exit.
        QSignalSpy exits(window.get(), &fmDPX703::exitConfirmed);
        if (c.way == Way::Rebuild) {
            // A rebuild asks only the unsaved-edits question.
            recorded().answers = {c.answer};
            window->cmdCalc_Click();
        } else {
            recorded().answers = {UiServices::Yes, c.answer}; // "確定要離開嗎?", then the question
            if (c.way == Way::Exit)
                window->cmdExit_Click();
            else
                window->close();
        }
        ASSERT_FALSE(recorded().boxes.isEmpty()) << name;
        EXPECT_EQ(recorded().boxes.last().text, kQuestion) << name;
        EXPECT_EQ(recorded().boxes.last().buttons, UiServices::YesNoCancel) << name;
        EXPECT_EQ(savedMilk(), c.saved) << name;
        // After No the rebuild shows what is stored, and since nothing was saved that is the
        // ordered 30. After Yes the saved 12 comes back, and after Cancel the build does not
        // happen.
        if (c.way == Way::Rebuild) {
            // Built anew the cell shows what is stored; kept, it still holds the clerk's edit.
            EXPECT_EQ(sheet().text(kMilk, kS01),
                      c.answer == UiServices::No ? QStringLiteral("30") : QStringLiteral("12"))
                << name;
        } else {
            // The exit signal fires only when the way out goes through: on Yes or No, never on
            // Cancel.
            EXPECT_EQ(exits.count(), c.goesOn ? 1 : 0) << name;
        }
        // Discarded on the way out of the program, the edits are left where they were.
        const bool kept =
            c.answer == UiServices::Cancel || (c.answer == UiServices::No && c.way != Way::Rebuild);
        EXPECT_EQ(sheet().hasUnsavedEdits(), kept) << name;
    }

    // Nothing edited: no question.
    build();
    recorded().boxes.clear();
    // A second 計算 right after a fresh build has no edits to ask about.
    window->cmdCalc_Click();
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(WorksheetTab, ACloseInTheMiddleOfACommandIsRefusedAndAskedForAfterIt)
{
    // Clicking the box makes the 檢查安全庫存 button available for the loop below.
    window->findChild<QCheckBox*>(QStringLiteral("chkCheckSCQty"))->click(); // 檢查安全庫存 shows
    QSignalSpy exits(window.get(), &fmDPX703::exitConfirmed);
    // 檢查安全庫存 reports its progress without holding the window, 存檔 holds it.
    for (const char* button : {"cmdCheckSCQty", "cmdSave"}) {
        sheet().applyEdits({{kMilk, kS01, QStringLiteral("12")}});
        recorded().boxes.clear();
        // A close queued now comes in with the command's first progress report, which lets the
        // window repaint.
        bool cameIn = false;
        bool busyThen = false;
        bool closed = true;
        // The queued call can run only when events are processed, which the test expects the
        // command's first progress report to do while the command is still running.
        QMetaObject::invokeMethod(
            window.get(),
            [&] {
                cameIn = true;
                busyThen = window->busy();
                // close() returns false when the close is refused.
                closed = window->close();
            },
            Qt::QueuedConnection);
        window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        ASSERT_TRUE(cameIn) << button;
        EXPECT_TRUE(busyThen) << button;
        EXPECT_FALSE(closed) << button;
        EXPECT_TRUE(window->isVisible()) << button;
        EXPECT_TRUE(recorded().boxes.isEmpty()) << button << ": nothing is asked in the middle of it";
        // The busy state is cleared once the command returns.
        EXPECT_FALSE(window->busy()) << button;
    }
    EXPECT_EQ(savedMilk(), QStringLiteral("12")) << "the save ran to its end";

    // Once the command is done a close asks as the exit does, unsaved edits included.
    sheet().applyEdits({{kMilk, kS01, QStringLiteral("13")}});
    recorded().boxes.clear();
    // Yes to "確定要離開嗎?", then Cancel to the unsaved-edits question, so the close is refused.
    recorded().answers = {UiServices::Yes, UiServices::Cancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(recorded().boxes.size(), 2);
    EXPECT_EQ(recorded().boxes[0].text, QStringLiteral("確定要離開嗎?"));
    EXPECT_EQ(recorded().boxes[1].text, kQuestion);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(exits.count(), 0);
}

TEST_P(WorksheetTab, SpreadsheetKeysOnTheGrid)
{
    view()->setFocus();
    view()->setCurrentIndex(sheet().index(kMilk - 1, kS01));
    // The pasted row fills columns 5, 6 and 7 from the current cell. Full-width digits with a
    // thousands comma are read as 1200. The 10 for column 6, S02's ordered column, equals what is
    // already there, so nothing is refused, and the total in column 3 becomes 1200 + 5 = 1205.
    QApplication::clipboard()->setText(QStringLiteral("１,２００\t10\t5\n"));
    key(QKeySequence::Paste);
    EXPECT_TRUE(recorded().boxes.isEmpty());
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("1200"));
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("5"));
    EXPECT_EQ(sheet().text(kMilk, 3), QStringLiteral("1205"));

    // This time the middle value, 99, differs from S02's ordered 10, so the whole paste is refused
    // and one message names the cell.
    QApplication::clipboard()->setText(QStringLiteral("7\t99\t8\n"));
    key(QKeySequence::Paste);
    ASSERT_EQ(recorded().boxes.size(), 1) << "one message names the refused cells";
    EXPECT_TRUE(recorded().boxes.first().text.contains(QStringLiteral("鮮奶 S02")));
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("1200")) << "nothing half-pasted";

    // Delete empties the current cell to 0.
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("0"));
    QSignalSpy said(view(), &WorksheetView::status);
    // The first undo takes back the Delete, one cell; the second takes back the first paste, two
    // cells, which returns S01 to 30 and leaves nothing unsaved. The third has nothing left, and
    // Ctrl+Y, sent explicitly, redoes the two-cell paste.
    key(QKeySequence::Undo);
    key(QKeySequence::Undo);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("30"));
    EXPECT_FALSE(sheet().hasUnsavedEdits());
    key(QKeySequence::Undo);
    QTest::keyClick(view(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("1200"));
    QStringList statuses;
    for (const QList<QVariant>& signal : said)
        statuses << signal.at(0).toString();
    EXPECT_EQ(statuses, (QStringList{"已復原 1 格", "已復原 2 格", "沒有可復原的修改", "已重做 2 格"}));

    key(QKeySequence::Copy);
    // Copying one cell gives its value followed by a newline.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1200\n"));

    // Ctrl+F, a name, Enter: the cursor goes to the material.
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_EQ(QApplication::focusWidget(), find);
    // The search text m002 is not a name, yet the cursor lands on 吐司's row.
    QTest::keyClicks(find, QStringLiteral("m002"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(sheet().text(view()->currentIndex().row() + 1, 1), QStringLiteral("吐司"));
    // Only the materials some store ordered: 鮮奶 alone.
    window->findChild<QComboBox*>(QStringLiteral("cboRowFilter"))->setCurrentIndex(1);
    QStringList shown;
    for (int row = 0; row < sheet().rowCount(); ++row)
        if (!view()->isRowHidden(row))
            shown << sheet().text(row + 1, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("鮮奶")});
}

TEST_P(WorksheetTab, TabLeavesTheGridArrowsAndEnterWalkItUndoWorksAllOverItsTab)
{
    const auto cell = [this] {
        const QModelIndex i = view()->currentIndex();
        return std::pair{i.row() + 1, i.column()};
    };
    view()->setFocus();
    goTo(kMilk, kS01);
    QTest::keyClick(view(), Qt::Key_Right);
    EXPECT_EQ(cell(), std::pair(kMilk, kS01 + 1));
    QTest::keyClick(view(), Qt::Key_Left);
    QTest::keyClick(view(), Qt::Key_Return);
    // Return moves the cursor down one row in the same column.
    EXPECT_EQ(cell(), std::pair(kMilk + 1, kS01));
    QTest::keyClick(view(), Qt::Key_Up);

    // Typed and left with Tab: the cell takes the quantity and the next field the focus.
    QTest::keyClick(view(), Qt::Key_1); // opens the cell's editor, which takes the rest
    QTest::keyClick(window->focusWidget(), Qt::Key_2);
    // Tab commits the typed 12 and moves the focus out of the grid to the next field.
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("12"));
    ASSERT_NE(window->focusWidget(), view());
    EXPECT_FALSE(view()->isAncestorOf(window->focusWidget()));
    EXPECT_EQ(cell(), std::pair(kMilk, kS01)) << "the cursor stays where the clerk typed";
    // Shift+Tab from that field brings the focus back to the grid.
    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(window->focusWidget(), view());
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_NE(window->focusWidget(), view());

    // In a cell being typed into, the keys take back the typing; Shift+Tab confirms and goes back.
    goTo(kMilk, kS02);
    view()->setFocus();
    // Typing opens an editor on S02's delivery cell, which holds 10. Ctrl+Z inside it restores the
    // editor text to 10 and leaves the worksheet's undo history alone.
    QTest::keyClick(view(), Qt::Key_7);
    auto* editor = qobject_cast<QLineEdit*>(window->focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("10"));
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("12")) << "the worksheet's step is not taken back";
    editor->setText(QStringLiteral("8"));
    // Shift+Tab commits the editor's 8 and moves the focus to the previous field outside the grid.
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("8"));
    EXPECT_FALSE(view()->isAncestorOf(window->focusWidget()));
    EXPECT_NE(window->focusWidget(), view());
    // The focus is no longer in the grid, and Undo still takes back the worksheet's last step, the
    // 8.
    key(QKeySequence::Undo);
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("10"));

    // Typed on an ordered quantity: nothing changes, and the clerk hears and reads why.
    view()->setFocus();
    // Column 4 is S01's ordered column, where typing is refused with a beep and a message.
    goTo(kMilk, kS01 - 1);
    const int beeps = recorded().beeps;
    QTest::keyClick(view(), Qt::Key_5);
    EXPECT_EQ(sheet().text(kMilk, kS01 - 1), QStringLiteral("30"));
    EXPECT_EQ(window->elaMsg().text(), QStringLiteral("只有配送欄可以輸入"));
    EXPECT_GT(recorded().beeps, beeps);
    EXPECT_EQ(cell(), std::pair(kMilk, kS01 - 1)) << "no search for what was typed";

    // In the find box the keys take back the worksheet's edit, and leave the search text alone.
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_EQ(window->focusWidget(), find);
    QTest::keyClicks(find, QStringLiteral("m002"));
    // In the find box Ctrl+Z undoes the worksheet's last remaining step, S01's 12, and Ctrl+Y
    // redoes it, while the search text stays as typed.
    QTest::keyClick(find, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("30"));
    EXPECT_EQ(find->text(), QStringLiteral("m002"));
    QTest::keyClick(find, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("12"));
    EXPECT_EQ(window->focusWidget(), find) << "the cursor stays in the find box";
}

TEST_P(WorksheetTab, ColumnsFitTheViewTheyAreShownIn)
{
    // Resized while the worksheet's tab is hidden, then built from the stores' tab: the columns
    // are fitted to the view as it is shown, not as it was before.
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabPage"));
    // Tab 0 is the stores' tab, so the worksheet is hidden while the window shrinks.
    tabs->setCurrentIndex(0);
    window->resize(520, 600);
    // Events are processed so the resize takes effect before the build, and again after it so the
    // columns are laid out.
    QApplication::processEvents();
    build();
    QApplication::processEvents();
    QList<int> built;
    for (int col = 0; col < sheet().columnCount(); ++col)
        built << view()->columnWidth(col);
    // Fitting again in the shown view must give the widths the build already set.
    view()->fitColumns();
    for (int col = 0; col < sheet().columnCount(); ++col)
        EXPECT_EQ(view()->columnWidth(col), built[col]) << "column " << col;
}

TEST_P(WorksheetTab, ColumnWidthsTheClerkChoseStandDeliveriesStayReadableAndRestoreForgetsThem)
{
    using Role = WorksheetModel::ColumnRole;
    // Remembered from an earlier run: one drag on an ordered column.
    RememberedOptions::saveColumnWidths({{int(Role::Ordered), 90}});
    // After InitForm the stores and date are chosen again and the worksheet rebuilt, so it is
    // built with the remembered widths.
    window->InitForm();
    choose();
    build();
    QApplication::processEvents();
    const auto widths = [this] {
        QList<int> all;
        for (int col = 0; col < sheet().columnCount(); ++col)
            all << view()->columnWidth(col);
        return all;
    };
    // A column is readable when it is at least as wide as its widest text, the heading in row 0
    // included, and at least its neededWidth.
    const auto readable = [this](int col) {
        int widest = view()->fontMetrics().horizontalAdvance(sheet().text(0, col));
        for (int row = 1; row <= sheet().lastRow(); ++row)
            widest = std::max(widest, view()->fontMetrics().horizontalAdvance(sheet().text(row, col)));
        return view()->columnWidth(col) >= std::max(widest, view()->neededWidth(col));
    };
    EXPECT_EQ(view()->columnWidth(kS01 - 1), 90);
    EXPECT_EQ(view()->columnWidth(kS02 - 1), 90);
    // The widths fitted without any remembered value are the baseline for the checks below.
    view()->restoreColumnWidths();
    const QList<int> fitted = widths();
    view()->setRememberedWidths({{int(Role::Ordered), 400}});
    view()->fitColumns();
    for (const int send : {kS01, kS02})
        EXPECT_EQ(view()->columnWidth(send), fitted[send])
            << "a wide ordered column takes no delivery's room";
    // A remembered 10 for deliveries is not taken as it stands: the delivery columns still fit
    // their text.
    view()->setRememberedWidths({{int(Role::Delivery), 10}});
    view()->fitColumns();
    for (const int send : {kS01, kS02})
        EXPECT_TRUE(readable(send)) << "column " << send << ": " << view()->columnWidth(send);

    // The fixed columns are dragged by their headings, which lie over the grid's left edge.
    view()->frozenView()->horizontalHeader()->resizeSection(WorksheetModel::MatNameCol, 180);
    EXPECT_EQ(view()->columnWidth(WorksheetModel::MatNameCol), 180);
    EXPECT_EQ(view()->rememberedWidths().value(int(Role::MatName)), 180);

    // 還原欄寬 from the grid's menu: fitted again, and nothing remembered after the exit.
    QAction* restore = nullptr;
    for (QAction* action : view()->actions())
        if (action->text() == QStringLiteral("還原欄寬"))
            restore = action;
    ASSERT_TRUE(restore);
    restore->trigger();
    EXPECT_EQ(widths(), fitted);
    EXPECT_TRUE(view()->rememberedWidths().isEmpty());
    // One Yes answers the exit question; with no edits made, no unsaved-edits question follows.
    recorded().answers = {UiServices::Yes};
    window->cmdExit_Click();
    EXPECT_TRUE(RememberedOptions::load().columnWidths.isEmpty());
}

TEST_P(WorksheetTab, TheGridsMenuRunsTheTabsCommands)
{
    QStringList texts;
    for (const QAction* action : view()->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(texts, (QStringList{"複製", "貼上", "復原", "重做", "依訂貨量配送", "還原欄寬", "變更記錄",
                                     "衝突: 以我的數量覆蓋", "衝突: 保留他人的數量"}));
    EXPECT_EQ(view()->frozenView()->actions(), view()->actions()) << "the same menu over the frozen columns";
    // Every action whose text begins with the given words is triggered.
    const auto run = [this](const QString& text) {
        for (QAction* action : view()->actions())
            if (action->text().startsWith(text))
                action->trigger();
    };
    sheet().applyEdits({{kMilk, kS01, QStringLiteral("12")}});
    goTo(kMilk, kS01);
    // 依訂貨量配送 puts the ordered quantity, 30, into the current delivery cell.
    run(QStringLiteral("依訂貨量配送"));
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("30"));
    run(QStringLiteral("復原"));
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("12"));
    run(QStringLiteral("複製"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12\n"));
    goTo(kMilk, kS02);
    run(QStringLiteral("貼上"));
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("12"));
    recorded().boxes.clear();
    // The change record is for the current cell, S02's delivery, so its text starts with the store
    // id.
    run(QStringLiteral("變更記錄"));
    ASSERT_EQ(recorded().boxes.size(), 1);
    EXPECT_EQ(recorded().boxes[0].title, QStringLiteral("變更記錄"));
    EXPECT_TRUE(recorded().boxes[0].text.startsWith(QStringLiteral("S02 ")))
        << recorded().boxes[0].text.toStdString();
}

TEST_P(WorksheetTab, TheLastCommandsResultStaysUntilTheNextOneHintsComeAndGoBesideIt)
{
    // The send file is written to the test installation's root.
    window->findChild<QLineEdit*>(QStringLiteral("txtSendFileDir"))->setText(installation->root());
    window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    window->findChild<QPushButton*>(QStringLiteral("cmdGenSendFile"))->click();
    const QString made = window->elaMsg().text();
    EXPECT_TRUE(made.startsWith(QStringLiteral("已產生2026/12/01的配送檔 "))) << made.toStdString();
    EXPECT_TRUE(made.endsWith(QDir(installation->root()).filePath(QStringLiteral("MATORDER.txt"))))
        << made.toStdString();

    // The cursor's moves leave it; with the stock check on, its hints come and go beside it.
    goTo(kMilk, kS01);
    goTo(kMilk, kS02);
    // Moving the cursor leaves the send-file message in place.
    EXPECT_EQ(window->elaMsg().text(), made);
    window->findChild<QCheckBox*>(QStringLiteral("chkCheckSCQty"))->click();
    goTo(kMilk, kS01);
    // With the stock check on, a delivery cell shows a stock hint, and moving to the name column
    // clears it.
    EXPECT_TRUE(window->elaMsg().text().startsWith(QStringLiteral("最後庫存數")));
    goTo(kMilk, WorksheetModel::MatNameCol);
    EXPECT_EQ(window->elaMsg().text(), QString()) << "no hint left behind";
    window->findChild<QPushButton*>(QStringLiteral("cmdCheckSCQty"))->click();
    const QString checked = window->elaMsg().text();
    goTo(kMilk, WorksheetModel::UnitCol);
    // The stock check's own result stays when the cursor moves to the unit column.
    EXPECT_EQ(window->elaMsg().text(), checked);
}

TEST_P(WorksheetTab, TheGridIsDrawnWithItsPaletteAndTheLegendShowsEveryColourOfIt)
{
    const QPalette& colours = view()->palette();
    // All three colour groups are checked, so the grid keeps its colours when the window loses
    // focus or is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(colours.color(group, QPalette::Base), WorksheetPalette::Base) << group;
        EXPECT_EQ(colours.color(group, QPalette::Text), WorksheetPalette::Text) << group;
        EXPECT_EQ(colours.color(group, QPalette::Highlight), WorksheetPalette::Selection) << group;
        EXPECT_EQ(colours.color(group, QPalette::HighlightedText), WorksheetPalette::SelectionText) << group;
    }
    EXPECT_EQ(view()->frozenView()->palette().color(QPalette::Highlight), WorksheetPalette::Selection);
    const QString legend = window->findChild<QLabel*>(QStringLiteral("lblLegend"))->text();
    // Each palette colour other than Base and Text must appear in the legend by QColor::name, the
    // "#rrggbb" form.
    for (const WorksheetPalette::Pair& pair : WorksheetPalette::pairs())
        for (const QColor& colour : {pair.fore, pair.back})
            if (colour != WorksheetPalette::Base && colour != WorksheetPalette::Text)
                EXPECT_TRUE(legend.contains(colour.name())) << colour.name().toStdString();
    for (const WorksheetPalette::Swatch& swatch : WorksheetPalette::legend())
        EXPECT_TRUE(legend.contains(swatch.meaning)) << swatch.meaning.toStdString();
}

TEST_P(WorksheetTab, AllocationMarksItsCellsAndLeavesHandEditsAlone)
{
    // 30 counted, 20 kept as safety stock: 10 to share; S02's 4 typed by hand stays.
    db->insert(QStringLiteral("matrpt"),
               {{"storeid", "DPX"}, {"matname", "鮮奶"}, {"SCDate", "2026/11/30"}, {"SCQty", 30}});
    // The 900 counted on 2026/12/02, after the order date, does not enter the figures, as the
    // expected 6 shows.
    db->insert(QStringLiteral("matrpt"),
               {{"storeid", "DPX"}, {"matname", "鮮奶"}, {"SCDate", "2026/12/02"}, {"SCQty", 900}});
    sheet().applyEdits({{kMilk, kS02, QStringLiteral("4")}});
    window->findChild<QPushButton*>(QStringLiteral("cmdAllocate"))->click();
    // Ten to share and S02's 4 already typed leaves 10 - 4 = 6 for S01; only S01's cell is marked
    // as allocated.
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("6"));
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("4"));
    EXPECT_TRUE(sheet().isUnsaved(kMilk, kS01));
    EXPECT_TRUE(sheet().isAllocated(kMilk, kS01));
    EXPECT_FALSE(sheet().isAllocated(kMilk, kS02));
    EXPECT_TRUE(window->elaMsg().text().contains(QStringLiteral("庫存不足 1 項")))
        << window->elaMsg().text().toStdString();
    EXPECT_EQ(savedMilk(), QString()) << "nothing saved";

    view()->setFocus();
    // One undo takes back the whole allocation. S02's 4 was a separate earlier step and stays.
    key(QKeySequence::Undo);
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("30")) << "undone as one step";
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("4"));

    // The stock check counts what it coloured: 吐司 and 奶油 were never counted but keep a safety stock.
    window->findChild<QPushButton*>(QStringLiteral("cmdCheckSCQty"))->click();
    EXPECT_TRUE(window->elaMsg().text().contains(QStringLiteral("2 項低於安全庫存"))) << window->elaMsg().text().toStdString();
    // The heading tooltip of S01's ordered column names the store.
    EXPECT_TRUE(sheet().headerData(kS01 - 1, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("台北門市")));

    // Dipping into the safety stock is remembered like the other boxes.
    auto* dip = window->findChild<QCheckBox*>(QStringLiteral("chkAllocateSafety"));
    dip->click();
    EXPECT_TRUE(RememberedOptions::load().allocateDipping);

    // Run again once the box is changed: the second run's figures, as if it were the first.
    auto* allocate = window->findChild<QPushButton*>(QStringLiteral("cmdAllocate"));
    // Each run is computed afresh and not on top of the last: without dipping S01 gets 6; dipping
    // into the 20 of safety stock gives 30 - 4 = 26; and back off it is 6 again.
    for (const auto& [dipping, milk] : {std::pair{false, "6"}, {true, "26"}, {false, "6"}}) {
        if (dip->isChecked() != dipping)
            dip->click();
        allocate->click();
        EXPECT_EQ(sheet().text(kMilk, kS01), QString::fromLatin1(milk)) << dipping;
        EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("4")) << "the hand edit stays";
        EXPECT_TRUE(window->elaMsg().text().contains(QStringLiteral("已分配 1 項")))
            << window->elaMsg().text().toStdString();
    }
}

// Other clerks save while the worksheet is shown: one bar over the grid says so however many
// saves come in, the clerk's own save says nothing, 重新整理 takes their quantities into the cells
// the clerk left alone, and a cell both changed holds back 存檔 until the clerk settles it.
TEST_P(WorksheetTab, OtherClerksSavesShowOneBarAndMergeOnTheClerksWord)
{
    // Short timings let the notices settle inside the test's waits: polling every 100 ms, 150 ms
    // of quiet, at most 600 ms of waiting.
    DeliveryWatch::Timing quick;
    quick.pollMs = 100;
    quick.quietMs = 150;
    quick.longestWaitMs = 600;
    window->staleWorksheet().setTiming(quick);
    const auto rowsOfMilk = [] {
        auto rs = DBConn().openRecordSet(QStringLiteral(
            "select StoreID, Qty from MATORDER where OrderNo = 'DPX' and MatName = '鮮奶' order by StoreID"));
        QStringList rows;
        for (; !rs->eof(); rs->moveNext())
            rows << rs->text(0) + '=' + QString::number(rs->value(1).toDouble());
        return rows;
    };
    build();
    auto* bar = window->findChild<QFrame*>(QStringLiteral("fraStale"));
    ASSERT_NE(bar, nullptr);

    sheet().applyEdits({{kMilk, kS01, QStringLiteral("12")}});
    window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(savedMilk(), QStringLiteral("12"));
    // The 800 ms wait is longer than longestWaitMs, so a notice about the clerk's own save would
    // have come by now.
    QTest::qWait(800);
    EXPECT_TRUE(bar->isHidden()) << "the clerk's own save is no news";

    // Tab 1 is the worksheet tab, where the bar is shown. The clerk's unsaved 9 for S02 is then
    // the cell both will have changed.
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    sheet().applyEdits({{kMilk, kS02, QStringLiteral("9")}});
    QSignalSpy said(&window->staleWorksheet(), &StaleWorksheet::status);
    {
        RecordingNotifier quiet;
        // A second worksheet, built for the same choice with its own notifier and saved through a
        // separate connection, stands for the other clerk.
        WorksheetModel theirs;
        const Selection chosen = window->selection();
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(chosen, theirs, quiet));
        auto other = db->connect();
        for (int i = 1; i <= 100; ++i) {
            // The hundredth save leaves S01 at 20 + 100 = 120 and S02 at 15.
            theirs.applyEdits({{kMilk, kS01, QString::number(20 + i)}, {kMilk, kS02, QStringLiteral("15")}});
            const SaveResult result =
                fmDPX0509_WriteMATORDER(chosen, theirs, theirs.builtDate(), other.get(), nullptr, SaveOptions());
            ASSERT_TRUE(result) << i;
            // Each save's result is taken into the other worksheet and marked saved before the
            // next save; events run in between so the watch can poll.
            TakeSaveResult(theirs, result);
            theirs.markSaved();
            QCoreApplication::processEvents();
        }
    }
    // The bar and at least one status notice must come within five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isHidden() && said.size() > 0; }, 5000));
    QTest::qWait(800);
    EXPECT_LT(said.size(), 50) << "a hundred saves make a few notices, not one each";
    const QString text = bar->findChild<QLabel*>(QStringLiteral("lblStale"))->text();
    EXPECT_TRUE(text.contains(QStringLiteral("S01")) && text.contains(QStringLiteral("S02"))) << text.toStdString();

    // S01 was left alone since the clerk's own save, so it takes their 120 and counts as saved;
    // S02 keeps the clerk's 9 and holds a conflict.
    window->findChild<QPushButton*>(QStringLiteral("cmdMerge"))->click();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(sheet().text(kMilk, kS01), QStringLiteral("120"));
    EXPECT_FALSE(sheet().isUnsaved(kMilk, kS01));
    EXPECT_EQ(sheet().text(kMilk, kS02), QStringLiteral("9"));
    ASSERT_TRUE(sheet().conflict(kMilk, kS02).has_value());

    // 存檔 is refused while a conflict stands: the message names it, the stored rows stay as the
    // other clerk left them, and the cursor moves to the cell.
    window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(window->elaMsg().text().contains(QStringLiteral("衝突"))) << window->elaMsg().text().toStdString();
    EXPECT_EQ(rowsOfMilk(), (QStringList{"S01=120", "S02=15"})) << "nothing saved";
    EXPECT_EQ(view()->currentIndex(), sheet().index(kMilk - 1, kS02)) << "the clerk is shown the cell";

    QAction* keepMine = nullptr;
    for (QAction* action : view()->actions())
        if (action->text() == QStringLiteral("衝突: 以我的數量覆蓋"))
            keepMine = action;
    ASSERT_NE(keepMine, nullptr);
    // Keeping the clerk's own quantity settles the conflict, so the next save asks nothing and
    // writes S02 = 9.
    keepMine->trigger();
    recorded().boxes.clear();
    window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_TRUE(recorded().boxes.isEmpty());
    EXPECT_EQ(rowsOfMilk(), (QStringList{"S01=120", "S02=9"}));
}
