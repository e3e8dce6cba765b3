/*
 * Runs the grid loaders on every test backend through the parameterised BackendTest fixture, which
 * provides env and db. Each test fills a GridModel from SQL and checks rows, cell texts and the
 * redraw state. On success the loaders keep row 0 as the fixed header and replace the data rows;
 * on failure the grid is left as it was. LoadFG formats date columns by the Calendar global while
 * FGLoad shows them raw. A last, unparameterised test covers GridModel's cell, colour, alignment,
 * row-data and hidden-column calls.
 */
#include "BackendFixture.h"

#include "app/globals.h"
#include "db/GridLoaders.h"
#include "platform/GridModel.h"

#include <QBrush>
#include <QSignalSpy>
#include <functional>

using GridLoadersTest = BackendTest;
// Each TEST_P runs once per backend in testdb::allBackends, with the test name built by
// testdb::paramName.
INSTANTIATE_TEST_SUITE_P(Backends, GridLoadersTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

namespace
{
// Gives the grid two columns and a header row, which the loaders keep as the fixed row.
void headed(GridModel& grid)
{
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("代碼"));
    grid.setTextMatrix(0, 1, QStringLiteral("班別"));
}
} // namespace

TEST_P(GridLoadersTest, LoadsRowsAfterTheFixedRowWithRowData9)
{
    GridModel grid;
    headed(grid);
    grid.addItem(QStringLiteral("old\trow"));
    QSignalSpy resets(&grid, &GridModel::modelReset);
    QSignalSpy inserts(&grid, &GridModel::rowsInserted);
    // The old data row added above is dropped, so the result is the header plus the two shift rows
    // the query returns.
    EXPECT_TRUE(
        FGLoad(grid, "Select shiftid , shiftname from shift  Where shiftid <> ''  order by shiftid "));
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(0, 1), "班別");
    EXPECT_EQ(grid.textMatrix(1, 0), "1");
    EXPECT_EQ(grid.textMatrix(2, 1), "晚班");
    EXPECT_EQ(grid.rowData(2).toInt(), 9);
    // After the load, the current row is the first data row and redraw is switched back on.
    EXPECT_EQ(grid.row(), 1);
    EXPECT_TRUE(grid.redraw());
    // Drawn once: one reset, no row-by-row inserts.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
}

TEST_P(GridLoadersTest, NoRecordLeavesTheFixedRows)
{
    GridModel grid;
    headed(grid);
    grid.addItem(QStringLiteral("old\trow"));
    // With no record the loader returns false but still clears the old data row, leaving only the
    // header.
    EXPECT_FALSE(LoadFG(grid, "select StoreID, StoreName from Store where 1 = 0"));
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 0), "代碼");
    EXPECT_TRUE(grid.redraw());
    EXPECT_EQ(env->errorRecords(), 0);
}

TEST_P(GridLoadersTest, LoadFGShowsDatesInTheCalendarFormExceptTheStamps)
{
    // With CC/MM/DD, OrderDate shows as 113/05/17, while the UpdDate stamp keeps its four-digit
    // year and time.
    Calendar = QStringLiteral("CC/MM/DD");
    db->insert("MATORDER", {{"StoreID", "S01"},
                            {"OrderDate", QDate(2024, 5, 17)},
                            {"OrderNo", "DPX"},
                            {"MatName", "鮮奶"},
                            {"Qty", 12.5},
                            {"Remark", QVariant()},
                            {"UpdDate", QDateTime(QDate(2024, 5, 18), QTime(9, 15, 30))}});
    const QString sql = "select OrderDate, UpdDate, Qty, Remark, MatName from MATORDER";
    GridModel grid;
    EXPECT_TRUE(LoadFG(grid, sql));
    ASSERT_EQ(grid.rows(), 2);
    ASSERT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.textMatrix(1, 0), "113/05/17");
    EXPECT_EQ(grid.textMatrix(1, 1), "2024/05/18 09:15:30");
    EXPECT_EQ(grid.textMatrix(1, 2), "12.5");
    // A null Remark shows as an empty cell, and 12.5 keeps its decimal.
    EXPECT_EQ(grid.textMatrix(1, 3), "");
    EXPECT_EQ(grid.textMatrix(1, 4), "鮮奶");
    GridModel raw;
    EXPECT_TRUE(FGLoad(raw, sql));
    // FGLoad ignores Calendar and shows the same date as year/month/day.
    EXPECT_EQ(raw.textMatrix(1, 0), "2024/05/17");
}

TEST_P(GridLoadersTest, ATabStaysInItsCellAndOnlyCharPaddingIsDropped)
{
    // The CHAR(6) column pads A1 with four spaces; the VARCHAR value holds a tab and two trailing
    // spaces.
    db->exec(QStringLiteral("create table Padded (Code CHAR(6), Name VARCHAR(10))"));
    db->exec(QStringLiteral("insert into Padded values ('A1    ', 'x\ty  ')"));
    const QString sql = QStringLiteral("select Code, Name from Padded");
    const struct {
        const char* loader;
        std::function<bool(GridModel&)> load;
        QString code;
    } cases[] = {
        {"LoadFG", [&](GridModel& g) { return LoadFG(g, sql); }, "A1    "},
        {"FGLoad", [&](GridModel& g) { return FGLoad(g, sql); }, "A1    "},
        {"LoadFG unpadded", [&](GridModel& g) { return LoadFG(g, sql, LoadedText::Unpadded); }, "A1"},
    };
    for (const auto& c : cases) {
        GridModel grid;
        ASSERT_TRUE(c.load(grid)) << c.loader;
        ASSERT_EQ(grid.cols(), 2) << c.loader;
        EXPECT_EQ(grid.textMatrix(1, 0), c.code) << c.loader;
        // Only LoadedText::Unpadded trims, and only the CHAR column; the tab does not split the
        // cell.
        EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("x\ty  ")) << c.loader;
    }
}

TEST_P(GridLoadersTest, FailureLogsTheQueryAndKeepsTheGrid)
{
    GridModel grid;
    headed(grid);
    grid.addItem(QStringLiteral("old\trow"));
    // The box text names LoadFG and the SQL, separated by CRLF, and the grid keeps its header plus
    // the old row.
    EXPECT_FALSE(LoadFG(grid, "select * from NoSuchTable"));
    ASSERT_EQ(env->ui().boxes.size(), 1);
    EXPECT_TRUE(env->ui().boxes[0].text.startsWith("處理程序: (LoadFG\r\npvSQL:select * from NoSuchTable)"));
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_TRUE(grid.redraw());
}

TEST(GridModel, CellsColoursAlignmentAndHiddenColumns)
{
    GridModel grid;
    grid.setCols(3);
    // Tab-separated fields fill the columns in order. A fourth field beyond the three columns is
    // dropped, and a short row leaves the remaining cells empty.
    grid.addItem(QStringLiteral("a\tb\tc\textra"));
    grid.addItem(QStringLiteral("x"));
    // rowCount leaves out the fixed row, so two items give 2 while textMatrix addresses them as
    // rows 1 and 2.
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.textMatrix(1, 2), "c");
    EXPECT_EQ(grid.textMatrix(2, 1), "");
    grid.setTextMatrix(0, 1, QStringLiteral("名稱"));
    // Text set on row 0 appears as the horizontal header.
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), "名稱");
    grid.setCellBackColor(2, 0, QColor(255, 255, 0));
    EXPECT_EQ(grid.data(grid.indexOf(2, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    grid.setColAlignment(2, Qt::AlignRight);
    // A cell takes its column's alignment until it is given its own.
    EXPECT_EQ(grid.cellAlignment(1, 2), Qt::AlignRight);
    grid.setCellAlignment(1, 2, Qt::AlignCenter);
    EXPECT_EQ(grid.cellAlignment(1, 2), Qt::AlignCenter);
    grid.setColHidden(1, true);
    EXPECT_TRUE(grid.colHidden(1));
    // findRow returns the grid row index of a match in the given column, or -1.
    EXPECT_EQ(grid.findRow(QStringLiteral("x"), 0), 2);
    EXPECT_EQ(grid.findRow(QStringLiteral("nope"), 0), -1);
    grid.setRowData(1, QStringLiteral("AREA"));
    EXPECT_EQ(grid.data(grid.indexOf(1, 0), Qt::UserRole).toString(), "AREA");
    // Removing row 1 moves the later row up into its place.
    grid.removeItem(1);
    EXPECT_EQ(grid.textMatrix(1, 0), "x");
    // setRows(1) keeps only the fixed row, so no data rows remain.
    grid.setRows(1);
    EXPECT_EQ(grid.rowCount(), 0);
}
