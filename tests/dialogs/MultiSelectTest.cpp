/*
 * Tests the MultiSelection marks and the fmMultiSelect dialog that shows the rows of a GridModel
 * for marking. The types helper builds a one-column GridModel, and clickRow clicks a row's cell
 * the way a user would. The callback given to driveModal or runModal acts on the open dialog.
 * After SelectItems returns, the tests read the marks, row texts and cell backgrounds back from
 * the same object.
 */
#include "DialogDriver.h"
#include "dialogs/MultiSelection.h"
#include "dialogs/fmMultiSelect.h"
#include "platform/GridModel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// One column, with one row per name. Callers dereference the temporary, which lives until the end
// of the full expression containing SelectItems.
std::unique_ptr<GridModel> types(const QStringList& names)
{
    auto rows = std::make_unique<GridModel>();
    rows->setCols(1);
    for (const QString& name : names)
        rows->addItem(name);
    return rows;
}

// Clicking the centre of column 0's visual rectangle lands on the row whatever its height.
void clickRow(fmMultiSelect& list, int row)
{
    QTableWidget* grid = list.fgList();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
}

// toggle(5) is outside the 3 rows, so it changes nothing. Toggling row 1 twice leaves it unmarked,
// yet result(false) becomes true while result(true) stays false. After reset, changed() is false
// again.
TEST(MultiSelection, TogglesAndRemembersAClick)
{
    MultiSelection marks;
    marks.reset(3);
    EXPECT_FALSE(marks.result(false));
    marks.toggle(5);
    EXPECT_FALSE(marks.changed()) << "outside the list";
    marks.toggle(1);
    marks.toggle(1);
    EXPECT_FALSE(marks.isSelected(1));
    EXPECT_TRUE(marks.result(false));
    EXPECT_FALSE(marks.result(true));
    marks.reset(3);
    EXPECT_FALSE(marks.changed());
}

// Rows 0, 2, 1, 1 are clicked, so row 1 is toggled back and only rows 0 and 2 stay marked. Marked
// rows get the 0x80ffff background; unmarked rows have no brush.
TEST(FmMultiSelect, ClickedRowsAreMarkedAndReadBack)
{
    ScopedRecordingUi ui;
    fmMultiSelect list;
    QString title;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& l = static_cast<fmMultiSelect&>(dialog);
        title = l.fgList()->horizontalHeaderItem(0)->text();
        clickRow(l, 0);
        clickRow(l, 2);
        clickRow(l, 1);
        clickRow(l, 1);
        QTest::mouseClick(l.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(list.SelectItems(*types({"A", "B", "C"}), QStringLiteral("物料類別")));
    EXPECT_EQ(title, QStringLiteral("物料類別"));
    EXPECT_EQ(list.mode(), QStringLiteral("SelectItems"));
    ASSERT_EQ(list.dataRowCount(), 3);
    EXPECT_TRUE(list.rowSelected(0));
    EXPECT_FALSE(list.rowSelected(1));
    EXPECT_TRUE(list.rowSelected(2));
    EXPECT_EQ(list.rowText(2), QStringLiteral("C"));
    EXPECT_EQ(list.fgList()->item(0, 0)->background().color(), QColor(0x80, 0xff, 0xff));
    EXPECT_EQ(list.fgList()->item(1, 0)->background().style(), Qt::NoBrush);
}

// Four ways must answer false: OK with no click, a click then Cancel, a click then Escape, and an
// empty list.
TEST(FmMultiSelect, NoClickCancelOrEmptyListAnswerFalse)
{
    ScopedRecordingUi ui;
    fmMultiSelect list;
    driveModal(*ui, [](QDialog& dialog) {
        QTest::mouseClick(static_cast<fmMultiSelect&>(dialog).cmdOK(), Qt::LeftButton);
    });
    EXPECT_FALSE(list.SelectItems(*types({"A", "B"})));

    driveModal(*ui, [](QDialog& dialog) {
        auto& l = static_cast<fmMultiSelect&>(dialog);
        clickRow(l, 0);
        QTest::mouseClick(l.cmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(list.SelectItems(*types({"A", "B"})));

    runModal(*ui, [](QDialog& dialog) {
        clickRow(static_cast<fmMultiSelect&>(dialog), 1);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(list.SelectItems(*types({"A", "B"})));

    driveModal(*ui, [](QDialog& dialog) {
        auto& l = static_cast<fmMultiSelect&>(dialog);
        // A click on the header at (5, 5) must not mark any row.
        QTest::mouseClick(l.fgList()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(l.cmdOK(), Qt::LeftButton);
    });
    EXPECT_FALSE(list.SelectItems(*types({})));
    EXPECT_EQ(list.dataRowCount(), 0);
}

// The second run makes no clicks and must see no marks or backgrounds left over from the first.
TEST(FmMultiSelect, ReopeningStartsUnselected)
{
    ScopedRecordingUi ui;
    fmMultiSelect list;
    driveModal(*ui, [](QDialog& dialog) { clickRow(static_cast<fmMultiSelect&>(dialog), 0); });
    ASSERT_TRUE(list.SelectItems(*types({"A", "B"})));
    driveModal(*ui, [](QDialog&) {});
    EXPECT_FALSE(list.SelectItems(*types({"A", "B"})));
    EXPECT_FALSE(list.rowSelected(0));
    EXPECT_EQ(list.fgList()->item(0, 0)->background().style(), Qt::NoBrush);
}
// Space marks row 0, two Downs move to row 2, Space marks it, and Return confirms with the grid
// holding focus.
TEST(FmMultiSelect, KeyboardWalksMarksWithSpaceAndConfirmsWithEnter)
{
    ScopedRecordingUi ui;
    fmMultiSelect list;
    runModal(*ui, [](QDialog& dialog) {
        QTableWidget* grid = static_cast<fmMultiSelect&>(dialog).fgList();
        EXPECT_EQ(dialog.focusWidget(), grid) << "the list takes the keys";
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    ASSERT_TRUE(list.SelectItems(*types({"A", "B", "C"}), QStringLiteral("物料類別")));
    EXPECT_TRUE(list.rowSelected(0));
    EXPECT_FALSE(list.rowSelected(1));
    EXPECT_TRUE(list.rowSelected(2));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("物料類別"));
}
} // namespace
