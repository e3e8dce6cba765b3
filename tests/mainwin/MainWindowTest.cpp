/*
 * Tests the fmDPX703 main window. Without a database, they cover its captions, the exit and close
 * questions, the status panel and the worksheet editor. On MainDbTest's database, they cover how
 * Form_Load fills the window from parameters and remembered options, and how the pickers, keypad,
 * check boxes and window placement store what the clerk chooses. Each test installs a recording
 * UI: message boxes take their answers from its answers list and are logged in boxes, and dialogs
 * run the test's onModal handler. A null handler cancels the dialog. quietWindow keeps a confirmed
 * exit from ending the test program.
 */
#include "MainDbFixture.h"
#include "app/globals.h"
#include "db/Params.h"
#include "dialogs/fmMultiSelect.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmPickF2.h"
#include "mainwin/DispElaMsg.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/SelectionPanel.h"
#include "mainwin/SettingsTab.h"
#include "mainwin/StatusPanel.h"
#include "mainwin/StoreList.h"
#include "mainwin/WindowNotifier.h"
#include "mainwin/WorksheetView.h"
#include "mainwin/fmDPX703.h"
#include "platform/SettingsStore.h"
#include "worksheet/WorksheetModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace
{
// Looks for a button, then a label, then a line edit with the name, and the first match wins; when
// none exists it returns a marker naming the widget, so a failed expectation shows what was
// missing instead of crashing.
QString textOf(const fmDPX703& w, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* b = w.findChild<QAbstractButton*>(n))
        return b->text();
    if (auto* l = w.findChild<QLabel*>(n))
        return l->text();
    if (auto* e = w.findChild<QLineEdit*>(n))
        return e->text();
    return QStringLiteral("<missing %1>").arg(n);
}

QLineEdit* edit(const fmDPX703& w, const char* name)
{
    return w.findChild<QLineEdit*>(QString::fromLatin1(name));
}

/** A window whose Yes answer does not end the test program. */
std::unique_ptr<fmDPX703> quietWindow()
{
    auto w = std::make_unique<fmDPX703>();
    QObject::disconnect(w.get(), &fmDPX703::exitConfirmed, qApp, nullptr);
    return w;
}
} // namespace

// Compares every named control's visible text with its caption; the loop reports the control name
// on each mismatch.
TEST(MainWindow, EveryControlCarriesItsCaption)
{
    ScopedRecordingUi recording;
    const auto w = quietWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DPX703 總部配送作業"));
    const QList<QPair<const char*, QString>> captions{
        {"lblHead0", "DPX703"},
        {"lblHead1", "總部配送作業"},
        {"lblHead2", "2000/00/00"},
        {"lblMode", "R.210305"},
        {"lblStatus", "連線狀態"},
        {"cmdExit", "&Z結束"},
        {"chkSelectAll", "選擇所有分店"},
        {"lblSC", "訂貨日期"},
        {"lblShift", "班別"},
        {"cmdCalc", "設定配送量"},
        {"Label2", "物料類別"},
        {"chkLandscape", "橫印"},
        {"chkNotPrintMatType", "不列印指定的類別"},
        {"chkPrintQty0", "訂購數量0要列印"},
        {"chkPrintOrderNoAmt", "分店送貨單不印金額"},
        {"cmdPrintB", "分店配送統計表"},
        {"cmdPrintC", "分店配送分類統計表"},
        {"cmdPrintD", "分店送貨單[A4格式]"},
        {"cmdPrintLetter", "分店送貨單[Letter]"},
        {"cmdPrintA", "分店送貨單[M1格式]"},
        {"cmdPrintF", "分店退貨單[M1格式]"},
        {"Label4", "指定印表機:"},
        {"cmdGenSendFile", "產生配送檔"},
        {"Label1", "注意：最多不可超過十二家分店"},
        {"cmdCheckSCQty", "檢查安全庫存"},
        {"chkUpdatePrice", "存檔時使用目前的單價"},
        {"cmdSave", "存檔"},
        {"Label5", "分店送貨單抬頭"},
        {"chkPrintD_MatRemark", "分店送貨單(A4)加印物料備注"},
        {"chkCheckSCQty", "安全庫存量檢查"},
        {"Label3", "配送檔產生目錄"},
        {"cmdSelectFile", "..."},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(textOf(*w, name), caption) << name;

    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("tabPage"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("設定分店"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("配送作業"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("設定"));

    // These fields are filled only through their pickers, so typing into them is blocked.
    for (const char* name : {"txtShiftID", "txtShiftName", "txtMatType", "txtM1Printer", "txtSendFileDir"}) {
        ASSERT_TRUE(edit(*w, name)) << name;
        EXPECT_TRUE(edit(*w, name)->isReadOnly()) << name;
    }
    // The date and the heading can be typed as well as picked.
    for (const char* name : {"txtOrderDate", "txtListHeadM1"}) {
        ASSERT_TRUE(edit(*w, name)) << name;
        EXPECT_FALSE(edit(*w, name)->isReadOnly()) << name;
    }
    // Before Form_Load, the store list's first column carries this header.
    EXPECT_EQ(w->storeList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("分店名"));
}

// Exit asks once per call: No emits nothing, Yes emits exitConfirmed exactly once.
TEST(MainWindow, ExitAsksAndOnlyYesEnds)
{
    ScopedRecordingUi recording;
    const auto w = quietWindow();
    QSignalSpy ended(w.get(), &fmDPX703::exitConfirmed);
    w->elaMsg().setText(QStringLiteral("old"));

    recording->answers = {UiServices::No};
    w->cmdExit_Click();
    EXPECT_EQ(ended.count(), 0);
    ASSERT_EQ(recording->boxes.size(), 1);
    EXPECT_EQ(recording->boxes[0].text, QStringLiteral("確定要離開嗎?"));
    EXPECT_EQ(recording->boxes[0].icon, UiServices::Icon::Information);
    EXPECT_EQ(recording->boxes[0].buttons, UiServices::YesNo);
    // The exit command clears the status text set above even when the answer is No.
    EXPECT_EQ(w->elaMsg().text(), QString());

    recording->answers = {UiServices::Yes};
    w->cmdExit_Click();
    EXPECT_EQ(ended.count(), 1);
}

TEST(MainWindow, ClosingAsksAsTheExitDoesAndIsRefusedWhileACommandHoldsTheWindow)
{
    ScopedRecordingUi recording;
    const auto w = quietWindow();
    QSignalSpy ended(w.get(), &fmDPX703::exitConfirmed);
    w->show();

    recording->answers = {UiServices::No};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(recording->boxes.size(), 1);

    recording->answers = {UiServices::Yes};
    // close() still returns false after Yes, while exitConfirmed fires once.
    EXPECT_FALSE(w->close()); // the Yes answer ends the program itself
    EXPECT_EQ(ended.count(), 1);

    // While a command holds the window the close is refused without a question, its progress
    // left in sight; once the command lets go, closing asks again.
    w->notifier().setBusy(true);
    w->notifier().progress(QStringLiteral("處理中"), 40);
    EXPECT_TRUE(w->busy());
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // The box count is still 2, showing that the refused close asked nothing.
    EXPECT_EQ(recording->boxes.size(), 2);
    EXPECT_EQ(w->elaMsg().text(), QStringLiteral("處理中"));
    w->notifier().setBusy(false);
    EXPECT_FALSE(w->busy());
    recording->answers = {UiServices::No};
    EXPECT_FALSE(w->close());
    // Once the window is no longer busy, closing asks again; answered No, it does not emit a
    // second exitConfirmed.
    EXPECT_EQ(recording->boxes.size(), 3);
    EXPECT_EQ(ended.count(), 1);
}

TEST(MainWindow, DispElaMsgFlashesAndBeeps)
{
    ScopedRecordingUi recording;
    StatusPanel panel;
    // Without a third argument the message comes with two beeps and leaves the flood at 0; with 0
    // as the third argument no beep is added, so the count stays at 2.
    DispElaMsg(panel, QStringLiteral("請指定班別"));
    EXPECT_EQ(recording->beeps, 2);
    EXPECT_EQ(panel.text(), QStringLiteral("請指定班別"));
    EXPECT_EQ(panel.flood(), 0);
    DispElaMsg(panel, QStringLiteral("完成"), 0);
    EXPECT_EQ(recording->beeps, 2);
    EXPECT_EQ(panel.text(), QStringLiteral("完成"));
}

TEST(MainWindow, StatusPanelClearsOnClick)
{
    ScopedRecordingUi recording;
    const auto w = quietWindow();
    w->elaMsg().setText(QStringLiteral("必需為數字"));
    // A left click on the status panel clears its text.
    QTest::mouseClick(&w->elaMsg(), Qt::LeftButton);
    EXPECT_EQ(w->elaMsg().text(), QString());
}

TEST(MainWindow, WorksheetEditorStaysOpenOnANonNumberAndEnterWalksDown)
{
    ScopedRecordingUi recording;
    const auto w = quietWindow();
    WorksheetModel& sheet = w->worksheet();
    // One store column and one extra column, plus three material rows, give the editor a column 5
    // to edit and rows to walk down.
    sheet.setHeader({QStringLiteral("S01")});
    sheet.addColumn(QStringLiteral("備註"));
    for (int i = 1; i <= 3; ++i)
        sheet.addMaterial(QStringLiteral("M%1").arg(i), QStringLiteral("料%1").arg(i), QStringLiteral("瓶"),
                          QStringLiteral("10"));
    w->findChild<QTabWidget*>(QStringLiteral("tabPage"))->setCurrentIndex(1);
    w->show();
    auto* view = w->findChild<WorksheetView*>(QStringLiteral("fgList"));
    ASSERT_TRUE(view);
    view->setCurrentIndex(sheet.index(0, 5));
    view->edit(sheet.index(0, 5));
    // QPointer turns null if the editor is destroyed, so the later ASSERT shows whether the editor
    // closed after Enter.
    QPointer<QLineEdit> editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets deferred commit and close events run before the editor and the sheet are checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // sheet.text counts rows from 1 while view indexes count from 0, as the later commit shows, so
    // text(1, 5) is the cell edited at view row 0; the refused entry left it empty.
    EXPECT_EQ(sheet.text(1, 5), QString());
    EXPECT_EQ(w->elaMsg().text(), QStringLiteral("必需為數字"));
    EXPECT_EQ(recording->beeps, 2);

    // A valid number is stored exactly as typed, spaces included, and Enter then moves the current
    // cell to the next row in the same column.
    editor->setText(QStringLiteral(" 12 "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.text(1, 5), QStringLiteral(" 12 "));
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(view->currentIndex().column(), 5);

    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().row(), 2);
    // Enter on the view moves down one row at a time and stops at the last row, index 2.
    QTest::keyClick(view, Qt::Key_Return); // the last row stays
    EXPECT_EQ(view->currentIndex().row(), 2);
}

// The database tests get a suite of their own, built on the shared database fixture.
class MainWindowOnDb : public MainDbTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, MainWindowOnDb, ::testing::Values(Backend::SQLite), testdb::paramName);

// The saved MatType text does not pass the material-type check, so the field loads empty;
// chkSelectAll "1" selects all three stores; chkCheckSCQty "Y" shows the stock-check button and
// sets checkSCQty.
TEST_P(MainWindowOnDb, LoadFillsTheWindowFromParametersAndRememberedOptions)
{
    UserID = QStringLiteral("clerk1");
    settings::save(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("MatType"),
                   QStringLiteral("x' or 1=1 --"));
    settings::save(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("chkSelectAll"),
                   QStringLiteral("1"));
    settings::save(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("chkCheckSCQty"),
                   QStringLiteral("Y"));
    SetParamValue(QStringLiteral("DPX703_HeadM1"), QStringLiteral("總部"));
    SetParamValue(QStringLiteral("CustApp"), QStringLiteral("morva"));

    const auto w = quietWindow();
    w->Form_Load();
    EXPECT_TRUE(recorded().boxes.isEmpty());
    EXPECT_EQ(textOf(*w, "lblStatus"), QStringLiteral("clerk1"));
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lblStatus"))->toolTip().isEmpty());
    // The header date and the order date both start as today, formatted yyyy/MM/dd.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(textOf(*w, "lblHead2"), today);
    EXPECT_EQ(textOf(*w, "txtOrderDate"), today);
    EXPECT_EQ(textOf(*w, "txtListHeadM1"), QStringLiteral("總部"));
    // The CustApp parameter is read back in upper case.
    EXPECT_EQ(w->selection().custApp, QStringLiteral("MORVA"));
    EXPECT_EQ(w->selection().shiftMatRpt, QStringLiteral("N"));
    // The small database leaves shift mode off (N), so the shift name field is hidden.
    EXPECT_TRUE(edit(*w, "txtShiftName")->isHidden());
    EXPECT_EQ(textOf(*w, "txtMatType"), QString());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdCheckSCQty"))->isHidden());
    // With no folder remembered, the field shows the default delivery folder.
    EXPECT_EQ(textOf(*w, "txtSendFileDir"), RememberedOptions::defaultSendFileDir());

    const Selection s = w->selection();
    EXPECT_EQ(s.stores, (QStringList{"S01", "S02", "S03"}));
    EXPECT_TRUE(s.checkSCQty);
    EXPECT_EQ(s.custApp, QStringLiteral("MORVA"));
}

TEST_P(MainWindowOnDb, ShiftModeShowsTheShiftAndCancelKeepsIt)
{
    // Lower-case 'y' is read as shift mode and reported as "Y"; in that mode the name field is
    // shown and the ID field hidden.
    db->exec(QStringLiteral("update xxPARAM set ParamValue = 'y' where ParamID = 'ShiftMatRpt'"));
    const auto w = quietWindow();
    w->Form_Load();
    EXPECT_EQ(w->selection().shiftMatRpt, QStringLiteral("Y"));
    EXPECT_FALSE(edit(*w, "txtShiftName")->isHidden());
    EXPECT_TRUE(edit(*w, "txtShiftID")->isHidden());

    edit(*w, "txtShiftName")->setText(QStringLiteral("早班"));
    edit(*w, "txtShiftID")->setText(QStringLiteral("1"));
    w->selectionPanel().txtShiftName_DblClick(); // the recording UI cancels the pick list
    EXPECT_EQ(textOf(*w, "txtShiftID"), QStringLiteral("1"));
    EXPECT_EQ(textOf(*w, "txtShiftName"), QStringLiteral("早班"));
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(MainWindowOnDb, MaterialTypesArePickedRememberedAndCleared)
{
    // Adds a material whose type contains a quote, to check that the picked text doubles it.
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M009"}, {"MatName", "麵粉"}, {"MatType", "O'K"}});
    const auto w = quietWindow();
    w->Form_Load();
    // Toggles every row whose text is not B and accepts; the result shows that types A and O'K
    // were chosen, in list order, with O'K's quote doubled.
    recorded().onModal = [](QDialog& d) {
        auto& list = dynamic_cast<fmMultiSelect&>(d);
        for (int row = 0; row < list.dataRowCount(); ++row)
            if (list.rowText(row) != QStringLiteral("B"))
                list.fgList_Click(row);
        list.cmdOK_Click();
        return int(QDialog::Accepted);
    };
    w->selectionPanel().txtMatType_DblClick();
    EXPECT_EQ(textOf(*w, "txtMatType"), QStringLiteral("'A','O''K'"));
    EXPECT_EQ(RememberedOptions::load().matType, QStringLiteral("'A','O''K'"));

    // With no handler the list is cancelled, which clears the field and stores an empty value; the
    // "absent" default not coming back shows the key was written, not removed.
    recorded().onModal = nullptr; // cancelled: all types again
    w->selectionPanel().txtMatType_DblClick();
    EXPECT_EQ(textOf(*w, "txtMatType"), QString());
    EXPECT_EQ(
        settings::get(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("MatType"), "absent"),
        QString());

    edit(*w, "txtMatType")->setText(QStringLiteral("'A'"));
    // Clicking the field's label clears it as well, with no question asked.
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    EXPECT_EQ(textOf(*w, "txtMatType"), QString());
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(MainWindowOnDb, HeadingFromTheKeypadIsStoredAsParameter)
{
    const auto w = quietWindow();
    w->Form_Load();
    // The keypad keys build "H1": alpha key 8 gives H, as the expectation shows, and number key 1
    // gives 1.
    recorded().onModal = [](QDialog& d) {
        auto& keypad = dynamic_cast<frmANumKey&>(d);
        keypad.cmdAlpha_Click(8);
        keypad.cmdNum_Click(1);
        keypad.cmdEnter_Click();
        return int(QDialog::Accepted);
    };
    w->settingsTab().txtListHeadM1_DblClick();
    EXPECT_EQ(textOf(*w, "txtListHeadM1"), QStringLiteral("H1"));
    QString stored;
    EXPECT_TRUE(getParamValue(QStringLiteral("DPX703_HeadM1"), stored));
    EXPECT_EQ(stored, QStringLiteral("H1"));

    // A cancelled keypad leaves both the field and the stored heading as they were.
    recorded().onModal = nullptr; // cancelled: nothing changes
    w->settingsTab().txtListHeadM1_DblClick();
    EXPECT_EQ(textOf(*w, "txtListHeadM1"), QStringLiteral("H1"));
}

TEST_P(MainWindowOnDb, PrinterListAndFolderPickSurviveCancelling)
{
    const auto w = quietWindow();
    w->Form_Load();
    int listed = -1;
    // The handler records how many printers the list offered and then cancels, which must leave
    // the field's P1 in place.
    recorded().onModal = [&listed](QDialog& d) {
        auto& pick = dynamic_cast<frmPickF2&>(d);
        listed = pick.fgCode()->rowCount();
        return int(QDialog::Rejected);
    };
    edit(*w, "txtM1Printer")->setText(QStringLiteral("P1"));
    w->selectionPanel().txtM1Printer_DblClick();
    EXPECT_GE(listed, 0);
    EXPECT_EQ(textOf(*w, "txtM1Printer"), QStringLiteral("P1"));
    // Double-clicking the printer label clears the printer field.
    w->selectionPanel().Label4_DblClick();
    EXPECT_EQ(textOf(*w, "txtM1Printer"), QString());

    // A cancelled folder pick with an empty field stores nothing; a picked folder is remembered.
    const QString key = QStringLiteral("txtSendFileDir");
    edit(*w, "txtSendFileDir")->clear();
    // With no folder answer queued the browser is cancelled, and with an empty field nothing is
    // written, so the key stays absent.
    w->settingsTab().cmdSelectFile_Click();
    EXPECT_EQ(settings::get(QStringLiteral("DPX"), QStringLiteral("DPX703"), key, QStringLiteral("absent")),
              QStringLiteral("absent"));
    // The queued answer is returned by the next folder browser, which both fills the field and
    // remembers the folder.
    recorded().folderAnswers = {installation->root()};
    w->settingsTab().txtSendFileDir_DblClick();
    EXPECT_EQ(textOf(*w, "txtSendFileDir"), installation->root());
    EXPECT_EQ(RememberedOptions::load().sendFileDir, installation->root());
    EXPECT_TRUE(recorded().boxes.isEmpty());
}

TEST_P(MainWindowOnDb, CheckBoxesAreRememberedWhenClicked)
{
    const auto w = quietWindow();
    w->Form_Load();
    w->show();
    // In the fresh settings directory each of these boxes loads unticked, so one click ticks it
    // and the click alone must save it.
    for (const char* name : {"chkSelectAll", "chkPrintOrderNoAmt", "chkPrintD_MatRemark", "chkCheckSCQty"}) {
        auto* box = w->findChild<QCheckBox*>(QString::fromLatin1(name));
        box->click();
    }
    const RememberedOptions o = RememberedOptions::load();
    EXPECT_TRUE(o.selectAll);
    EXPECT_TRUE(o.printOrderNoAmt);
    EXPECT_TRUE(o.printDMatRemark);
    EXPECT_TRUE(o.checkSCQty);
    // Options that are not remembered are never written.
    w->findChild<QCheckBox*>(QStringLiteral("chkLandscape"))->click();
    // chkLandscape is clicked but not remembered, so its key stays absent.
    EXPECT_EQ(settings::get(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("chkLandscape"),
                            QStringLiteral("absent")),
              QStringLiteral("absent"));
}

TEST_P(MainWindowOnDb, TheWindowOpensWhereTheClerkLeftIt)
{
    QRect placed;
    {
        const auto first = quietWindow();
        // With no placement stored, showPlaced maximises the window.
        first->showPlaced();
        EXPECT_TRUE(first->isMaximized()) << "maximised the first time";
        first->showNormal();
        // The size is kept at least as large as the window's minimum, so setGeometry keeps the
        // rectangle as given and the later comparison holds.
        placed = QRect(QPoint(10, 4), first->minimumSizeHint().expandedTo(QSize(640, 420)));
        first->setGeometry(placed);
        recorded().answers = {UiServices::Yes};
        // Answering Yes to exit is what saves the placement that the second window then reads
        // back.
        first->cmdExit_Click();
    }
    const RememberedOptions left = RememberedOptions::load();
    EXPECT_EQ(left.windowGeometry, placed);
    EXPECT_FALSE(left.windowMaximized);

    const auto second = quietWindow();
    second->showPlaced();
    // Form_Load runs after showPlaced and must leave the restored geometry alone.
    second->Form_Load(); // does not centre a window put back where it was
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(second->geometry(), placed);

    // A window that never showed as the program's (as in the tests above) remembers nothing.
    RememberedOptions::saveWindowPlacement(QRect(1, 2, 300, 200), true);
    const auto unplaced = quietWindow();
    recorded().answers = {UiServices::Yes};
    unplaced->cmdExit_Click();
    EXPECT_EQ(RememberedOptions::load().windowGeometry, QRect(1, 2, 300, 200));
}
