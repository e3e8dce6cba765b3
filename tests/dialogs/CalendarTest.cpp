/*
 * Tests MonthGrid, the month arithmetic behind the calendar, and frmFgDate, which shows it in a
 * QTableWidget and answers clicks and keys. The grid's row 0 holds the weekday headings and rows 1
 * on hold the weeks, Sunday in column 0. The dialog tests drive modal shows through driveModal, or
 * through runModal where a real event loop is needed. They read the date back through
 * MonthGrid::pick, lblDate, windowTag and DATEPICKED. The Calendar global switches titles to the
 * Minguo year and is cleared again.
 */
#include "DialogDriver.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "dialogs/MonthGrid.h"
#include "dialogs/frmFgDate.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// The cases show divisor is 6 when the last day reaches row 6 and 5 otherwise; February 2015 fills
// only four week rows and still divides by 5.
struct MonthCase {
    QDate date;
    int firstRow, firstColumn;
    int lastDay, lastRow, lastColumn;
    int divisor;
};

class MonthGridTest : public ::testing::TestWithParam<MonthCase>
{
};

TEST_P(MonthGridTest, PlacesFirstAndLastDayAndSizesTheWeeks)
{
    const MonthCase& c = GetParam();
    const MonthGrid month(c.date);
    EXPECT_EQ(month.cell(c.firstRow, c.firstColumn), QStringLiteral(" 1"));
    EXPECT_EQ(month.cell(c.lastRow, c.lastColumn), QStringLiteral(" ") + QString::number(c.lastDay));
    EXPECT_EQ(month.rowDivisor(), c.divisor);
    // 3300 less a 360 heading leaves 2940, which gives 588 per week row for five rows or 490 for
    // six.
    EXPECT_EQ(month.weekRowHeight(3300, 360), (3300 - 360) / c.divisor);
    // Cells before the first and after the last day are empty.
    for (int column = 0; column < c.firstColumn; ++column)
        EXPECT_TRUE(month.cell(1, column).isEmpty());
    // On the last day's row only the columns after it must be empty; every later row is empty as a
    // whole.
    for (int row = c.lastRow; row < MonthGrid::Rows; ++row)
        for (int column = row == c.lastRow ? c.lastColumn + 1 : 0; column < MonthGrid::Columns; ++column)
            EXPECT_TRUE(month.cell(row, column).isEmpty()) << row << "," << column;
}

INSTANTIATE_TEST_SUITE_P(Months, MonthGridTest,
                         ::testing::Values(MonthCase{QDate(2021, 3, 15), 1, 1, 31, 5, 3, 5},
                                           MonthCase{QDate(2021, 5, 1), 1, 6, 31, 6, 1, 6},
                                           MonthCase{QDate(2015, 2, 10), 1, 0, 28, 4, 6, 5},
                                           MonthCase{QDate(2024, 2, 29), 1, 4, 29, 5, 4, 5}),
                         [](const ::testing::TestParamInfo<MonthCase>& info) {
                             // Names each case by year and month, such as M202103, which keeps to
                             // the characters gtest accepts.
                             return "M" + info.param.date.toString(QStringLiteral("yyyyMM")).toStdString();
                         });

TEST(MonthGrid, HeaderTagTitleMarkAndSteps)
{
    const MonthGrid march(QDate(2021, 3, 9));
    EXPECT_EQ(march.cell(0, 0), QStringLiteral("週日"));
    EXPECT_EQ(march.cell(0, 6), QStringLiteral("週六"));
    EXPECT_EQ(march.tag(), QStringLiteral("2021/03"));
    // March 2021 starts on a Monday, so the 9th, a Tuesday, falls in week row 2, column 2.
    EXPECT_EQ(march.markedRow(), 2);
    EXPECT_EQ(march.markedColumn(), 2);
    EXPECT_EQ(march.title(QStringLiteral("YYYY/MM/DD")), QStringLiteral("2021年 3月"));
    // 2021 less 1911 gives the Minguo year 110; a CC or cc date format picks that year, and YYYY
    // picks the Gregorian one.
    EXPECT_EQ(march.title(QStringLiteral("CC/MM/DD")), QStringLiteral("110年 3月"));
    EXPECT_EQ(march.title(QStringLiteral("ccmmdd")), QStringLiteral("110年 3月"));

    // A step keeps the day of the month but clamps it to the target month's last day.
    EXPECT_EQ(MonthGrid::step(QDate(2021, 1, 31), 1), QDate(2021, 2, 28));
    EXPECT_EQ(MonthGrid::step(QDate(2021, 3, 31), -1), QDate(2021, 2, 28));
    EXPECT_EQ(MonthGrid::step(QDate(2020, 12, 5), 1), QDate(2021, 1, 5));

    EXPECT_EQ(MonthGrid::pick(QStringLiteral("2021/03"), 2, QStringLiteral(" 9")),
              QStringLiteral("2021/03/09"));
    EXPECT_EQ(MonthGrid::pick(QStringLiteral("2021/03"), 5, QStringLiteral(" 31")),
              QStringLiteral("2021/03/31"));
    // The heading row and an empty cell pick no date.
    EXPECT_EQ(MonthGrid::pick(QStringLiteral("2021/03"), 0, QStringLiteral("週一")), QString());
    EXPECT_EQ(MonthGrid::pick(QStringLiteral("2021/03"), 6, QString()), QString());
}

QRect cellRect(QTableWidget* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column));
}

// Clicks go to the viewport at the cell's centre, since the table's items are drawn and hit-tested
// there.
void clickCell(QTableWidget* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(grid, row, column).center());
}

TEST(FrmFgDate, DrawsTheMonthWithItsRowHeights)
{
    frmFgDate calendar;
    calendar.DoCalendar(QDate(2021, 5, 20));
    EXPECT_EQ(calendar.title(), QStringLiteral("2021年 5月"));
    EXPECT_EQ(calendar.gridTag(), QStringLiteral("2021/05"));
    EXPECT_EQ(calendar.lblDate(), QStringLiteral("2021/05/20"));
    QTableWidget* grid = calendar.fgCal();
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("週三"));
    EXPECT_EQ(grid->item(6, 1)->text(), QStringLiteral(" 31"));
    // 20 May 2021 is a Thursday in the fourth week row, so the current cell is (4, 4).
    EXPECT_EQ(grid->currentRow(), 4);
    EXPECT_EQ(grid->currentColumn(), 4);
    // May 2021 needs six week rows, so each is (3300 - 360) / 6 = 490 twips.
    EXPECT_EQ(grid->rowHeight(1), twips::toPixels((3300 - 360) / 6));
    calendar.DoCalendar(QDate(2021, 3, 1));
    EXPECT_EQ(grid->rowHeight(6), twips::toPixels((3300 - 360) / 5));
    EXPECT_TRUE(grid->item(6, 1)->text().isEmpty());
    EXPECT_EQ(grid->columnWidth(0), twips::toPixels(660));

    // Setting Calendar to "c" gives the Minguo title; it is cleared so later tests see the
    // Gregorian title.
    Calendar = QStringLiteral("c");
    calendar.DoCalendar(QDate(2021, 3, 1));
    EXPECT_EQ(calendar.title(), QStringLiteral("110年 3月"));
    Calendar.clear();
}

TEST(FrmFgDate, ArrowsStepFromTheShownDate)
{
    frmFgDate calendar;
    calendar.DoCalendar(QDate(2021, 1, 31));
    QTest::mouseClick(calendar.imgNext(), Qt::LeftButton);
    EXPECT_EQ(calendar.lblDate(), QStringLiteral("2021/02/28"));
    QTest::mouseClick(calendar.imgPrev(), Qt::LeftButton);
    // The step keeps the shown date's day: 28 February steps back to 28 January, not to 31
    // January.
    EXPECT_EQ(calendar.lblDate(), QStringLiteral("2021/01/28"));
    // The keyboard's way through the months.
    QTest::keyClick(calendar.fgCal(), Qt::Key_PageDown);
    EXPECT_EQ(calendar.gridTag(), QStringLiteral("2021/02"));
    QTest::keyClick(calendar.fgCal(), Qt::Key_PageUp);
    QTest::keyClick(calendar.fgCal(), Qt::Key_PageUp);
    // Two PageUps from February 2021 cross the year into December 2020.
    EXPECT_EQ(calendar.gridTag(), QStringLiteral("2020/12"));
}

TEST(FrmFgDate, TheArrowKeysWalkTheDaysOverWeeksAndMonths)
{
    const struct {
        QDate from;
        Qt::Key key;
        QDate to;
    } cases[] = {
        {QDate(2021, 3, 7), Qt::Key_Left, QDate(2021, 3, 6)},   // a Sunday, to the Saturday before
        {QDate(2021, 3, 6), Qt::Key_Right, QDate(2021, 3, 7)},  // a Saturday, to the Sunday after
        {QDate(2021, 3, 1), Qt::Key_Left, QDate(2021, 2, 28)},  // into the month before
        {QDate(2021, 3, 31), Qt::Key_Right, QDate(2021, 4, 1)}, // into the month after
        {QDate(2021, 3, 3), Qt::Key_Up, QDate(2021, 2, 24)},
        {QDate(2021, 3, 30), Qt::Key_Down, QDate(2021, 4, 6)},
        {QDate(2021, 3, 10), Qt::Key_Down, QDate(2021, 3, 17)},
    };
    // A fresh dialog per case, so no cursor position carries over.
    for (const auto& c : cases) {
        frmFgDate calendar;
        calendar.DoCalendar(c.from);
        QTest::keyClick(calendar.fgCal(), c.key);
        const QTableWidget* grid = calendar.fgCal();
        // Reading the current cell back through pick checks where the cursor landed, and lblDate
        // must follow it.
        const QString on =
            MonthGrid::pick(calendar.gridTag(), grid->currentRow(), grid->currentItem()->text());
        EXPECT_EQ(on, c.to.toString(QStringLiteral("yyyy/MM/dd"))) << c.from.toString().toStdString();
        EXPECT_EQ(calendar.lblDate(), on);
    }
}

TEST(FrmFgDate, HeaderAndEmptyCellsPickNothingADayPicks)
{
    ScopedRecordingUi ui;
    frmFgDate calendar;
    // The brackets show that DATEPICKED is the stored date passed through this display function.
    calendar.setDateDisplay(
        [](const QString& stored) { return QStringLiteral("<") + stored + QStringLiteral(">"); });
    bool stillOpenAfterMisses = false;
    // runModal lets the clicks run inside the real exec; the heading click and the click on 28
    // February must leave the dialog open.
    runModal(*ui, [&](QDialog& dialog) {
        auto& c = static_cast<frmFgDate&>(dialog);
        clickCell(c.fgCal(), 0, 2);
        clickCell(c.fgCal(), 1, 0); // 28 February, outside March 2021
        stillOpenAfterMisses = c.isVisible() && c.windowTag().isEmpty();
        // Week row 3 of March 2021 holds the 14th to the 20th, so column 4 is the 18th.
        clickCell(c.fgCal(), 3, 4);
    });
    ASSERT_TRUE(calendar.PickDate(QDate(2021, 3, 1)));
    EXPECT_TRUE(stillOpenAfterMisses);
    EXPECT_EQ(calendar.windowTag(), QStringLiteral("2021/03/18"));
    EXPECT_EQ(calendar.DATEPICKED, QStringLiteral("<2021/03/18>"));

    // Without a date the calendar opens on the month it showed last; Enter picks the current day.
    QString openedOn;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& c = static_cast<frmFgDate&>(dialog);
        openedOn = c.gridTag();
        // Row 5 of March 2021 runs from the 28th to the 31st, which is a Wednesday in column 3.
        c.fgCal()->setCurrentCell(5, 3);
        QTest::keyClick(c.fgCal(), Qt::Key_Return);
    });
    ASSERT_TRUE(calendar.PickDate());
    EXPECT_EQ(openedOn, QStringLiteral("2021/03"));
    EXPECT_EQ(calendar.DATEPICKED, QStringLiteral("<2021/03/31>"));
}

TEST(FrmFgDate, ExitOrEscapePicksNothing)
{
    ScopedRecordingUi ui;
    frmFgDate calendar;
    // Set beforehand to show that a cancelled pick leaves the earlier answer alone.
    calendar.DATEPICKED = QStringLiteral("kept");
    driveModal(*ui, [](QDialog& dialog) {
        QTest::mouseClick(static_cast<frmFgDate&>(dialog).cmdExit(), Qt::LeftButton);
    });
    EXPECT_FALSE(calendar.PickDate(QDate(2021, 3, 1)));
    runModal(*ui, [](QDialog& dialog) {
        QTest::keyClick(static_cast<frmFgDate&>(dialog).fgCal(), Qt::Key_Escape);
    });
    EXPECT_FALSE(calendar.PickDate());
    EXPECT_EQ(calendar.DATEPICKED, QStringLiteral("kept"));
    // An invalid date opens on today.
    driveModal(*ui, [](QDialog&) {});
    EXPECT_FALSE(calendar.PickDate(QDate()));
    EXPECT_EQ(calendar.gridTag(), QDate::currentDate().toString(QStringLiteral("yyyy/MM")));
}
} // namespace
