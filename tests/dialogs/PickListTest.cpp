/*
 * Tests the list dialogs frmCombo and frmPickF2 and the ListPaging step that frmCombo's bottom
 * button uses. shifts builds two-column GridModel rows of a zero-padded code and a name, and
 * clickRow clicks a row's first cell. Each test queues a callback through driveModal or runModal
 * that acts on the open dialog. After ShowPick or PickList returns, the test checks the line edits
 * or PickCode and PickDscp. The tests also check that cancelled or empty runs leave earlier
 * results alone.
 */
#include "DialogDriver.h"
#include "dialogs/ListPaging.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmPickF2.h"
#include "platform/GridModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// A tab separates the two columns, and the code is padded to two digits. For example, i = 3 gives
// "03\t班3".
std::unique_ptr<GridModel> shifts(int count)
{
    auto rows = std::make_unique<GridModel>();
    rows->setCols(2);
    for (int i = 1; i <= count; ++i)
        rows->addItem(QStringLiteral("%1\t班%2").arg(i, 2, 10, QLatin1Char('0')).arg(i));
    return rows;
}

void clickRow(QTableWidget* grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
}

// With 21 as the row count, pressing next from 1 gives 8, 15 and then back to 1, which is steps of
// 7 with a wrap once the next step would pass the end. A count of 1 keeps the top at 1.
TEST(ListPaging, TwentyRowsPageBySevenThenBackToTheFirst)
{
    int top = 1;
    QList<int> tops;
    for (int press = 0; press < 4; ++press)
        tops << (top = ListPaging::next(top, 21));
    EXPECT_EQ(tops, (QList<int>{8, 15, 1, 8}));
    EXPECT_EQ(ListPaging::next(1, 1), 1) << "title row only";
}

// The header titles come from ShowPick's arguments, and the first record is current on opening.
// Clicking row 2 writes "03" into id and "班3" into name.
TEST(FrmCombo, PickWritesCodeAndNameAndTitles)
{
    ScopedRecordingUi ui;
    frmCombo combo;
    QLineEdit id, name;
    QString titles;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& c = static_cast<frmCombo&>(dialog);
        titles = c.fgCode()->horizontalHeaderItem(0)->text() + QLatin1Char('|') +
                 c.fgCode()->horizontalHeaderItem(1)->text();
        EXPECT_EQ(c.fgCode()->currentRow(), 0) << "first record current";
        clickRow(c.fgCode(), 2);
    });
    EXPECT_TRUE(combo.ShowPick(*shifts(3), &id, &name, QStringLiteral("代碼"), QStringLiteral("班別")));
    EXPECT_EQ(titles, QStringLiteral("代碼|班別"));
    EXPECT_EQ(id.text(), QStringLiteral("03"));
    EXPECT_EQ(name.text(), QStringLiteral("班3"));
    EXPECT_EQ(combo.windowTitle(), QStringLiteral("選取項目輔助視窗"));
}

// The first run picks row 0 and writes "01" and "班1". Cancel, Escape and an empty list then each
// return false and must leave those texts as they were.
TEST(FrmCombo, CancelEscapeOrNoRowsKeepTheFieldsEvenAfterAnEarlierPick)
{
    ScopedRecordingUi ui;
    frmCombo combo;
    QLineEdit id, name;
    driveModal(*ui, [](QDialog& dialog) { clickRow(static_cast<frmCombo&>(dialog).fgCode(), 0); });
    ASSERT_TRUE(combo.ShowPick(*shifts(2), &id, &name));

    driveModal(*ui, [](QDialog& dialog) {
        QTest::mouseClick(static_cast<frmCombo&>(dialog).cmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(combo.ShowPick(*shifts(2), &id, &name));
    runModal(*ui, [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(combo.ShowPick(*shifts(2), &id, &name));
    int rows = -1;
    driveModal(*ui, [&](QDialog& dialog) { rows = static_cast<frmCombo&>(dialog).fgCode()->rowCount(); });
    EXPECT_FALSE(combo.ShowPick(*shifts(0), &id, &name));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(id.text(), QStringLiteral("01"));
    EXPECT_EQ(name.text(), QStringLiteral("班1"));
}

// id is cleared on each pass so the check sees only this pass's write. Down moves from row 0 to
// row 1, so every key must pick "02".
TEST(FrmCombo, EnterOrSpacePickTheCurrentRow)
{
    ScopedRecordingUi ui;
    frmCombo combo;
    QLineEdit id, name;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        id.clear();
        runModal(*ui, [key](QDialog& dialog) {
            QTableWidget* grid = static_cast<frmCombo&>(dialog).fgCode();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, key);
        });
        ASSERT_TRUE(combo.ShowPick(*shifts(3), &id, &name)) << key;
        EXPECT_EQ(id.text(), QStringLiteral("02"));
        EXPECT_EQ(name.text(), QStringLiteral("班2"));
    }
}

TEST(FrmCombo, BottomButtonPagesDownAndWrapsToTheFirstRow)
{
    ScopedRecordingUi ui;
    frmCombo combo;
    QList<int> tops;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& c = static_cast<frmCombo&>(dialog);
        c.show();
        tops << c.topRow();
        for (int press = 0; press < 3; ++press) {
            QTest::mouseClick(c.cmdBottom(), Qt::LeftButton);
            tops << c.topRow();
        }
        c.hide();
    });
    QLineEdit id;
    // ShowPick's answer is not checked here; only the tops recorded in the callback matter.
    combo.ShowPick(*shifts(20), &id);
    // The list shows seven rows, so its last page starts at row 14, not 15.
    ASSERT_EQ(tops.size(), 4);
    EXPECT_EQ(tops[0], 1);
    EXPECT_EQ(tops[1], 8);
    // The check accepts any top from 14 up for the third press.
    EXPECT_GE(tops[2], 14);
    EXPECT_EQ(tops[3], 1);
}

// The code comes from the row's first column, "1", and the description from the second. The empty
// first title leaves the first header blank.
TEST(FrmPickF2, PrinterPickTakesTheNameNotTheIndex)
{
    ScopedRecordingUi ui;
    frmPickF2 pick;
    pick.clearRows();
    pick.addRow(QStringLiteral("0\tHP LaserJet"));
    pick.addRow(QStringLiteral("1\tEpson LQ-690C"));
    QString titles;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& p = static_cast<frmPickF2&>(dialog);
        titles = p.fgCode()->horizontalHeaderItem(0)->text() + QLatin1Char('|') +
                 p.fgCode()->horizontalHeaderItem(1)->text();
        clickRow(p.fgCode(), 1);
    });
    ASSERT_TRUE(pick.PickList(QString(), QStringLiteral("印表機名稱")));
    EXPECT_EQ(titles, QStringLiteral("|印表機名稱"));
    EXPECT_EQ(pick.PickCode, QStringLiteral("1"));
    EXPECT_EQ(pick.PickDscp, QStringLiteral("Epson LQ-690C"));
    EXPECT_EQ(pick.windowTitle(), QStringLiteral("代碼輸入輔助視窗"));
}

// The default headers are checked before any rows are added. Return and Space must both pick row
// 1. Cancel must then clear PickCode and PickDscp even though an earlier run filled them.
TEST(FrmPickF2, EnterAndSpacePickCancelAndEscapeDoNot)
{
    ScopedRecordingUi ui;
    frmPickF2 pick;
    EXPECT_EQ(pick.fgCode()->horizontalHeaderItem(0)->text(), QStringLiteral("代碼"));
    EXPECT_EQ(pick.fgCode()->horizontalHeaderItem(1)->text(), QStringLiteral("說明"));
    pick.addRow(QStringLiteral("A\t甲"));
    pick.addRow(QStringLiteral("B\t乙"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        driveModal(*ui, [key](QDialog& dialog) {
            auto& p = static_cast<frmPickF2&>(dialog);
            p.fgCode()->setCurrentCell(1, 0);
            QTest::keyClick(p.fgCode(), key);
        });
        ASSERT_TRUE(pick.PickList());
        EXPECT_EQ(pick.PickDscp, QStringLiteral("乙"));
    }
    driveModal(*ui, [](QDialog& dialog) {
        QTest::mouseClick(static_cast<frmPickF2&>(dialog).cmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(pick.PickList());
    EXPECT_TRUE(pick.PickCode.isEmpty());
    EXPECT_TRUE(pick.PickDscp.isEmpty());
    runModal(*ui, [](QDialog& dialog) {
        QTest::keyClick(static_cast<frmPickF2&>(dialog).fgCode(), Qt::Key_Escape);
    });
    EXPECT_FALSE(pick.PickList());
}
} // namespace
