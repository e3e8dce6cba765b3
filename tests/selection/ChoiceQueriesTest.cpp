/*
 * Tests the shift and material-type loaders on every backend. Each loader fills a GridModel, and
 * rowsOf renders each row below the fixed rows as its cells joined by "|". kLists pairs each
 * loader with the table it reads and the name its failure is logged under. The shared test uses it
 * to empty and then drop each table.
 */
#include "selection/ChoiceQueries.h"
#include "platform/GridModel.h"
#include "support/MainDatabaseTest.h"

#include <functional>

namespace
{
QStringList rowsOf(const GridModel& grid)
{
    QStringList rows;
    // Starts after the fixed header rows, so only loaded rows are compared.
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.textMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

struct ChoiceList {
    const char* name;
    std::function<bool(GridModel&)> load;
    QString table;
    // Used to check the start of the failure message box.
    QString loader; // the name its failure is logged under
};

const ChoiceList kLists[] = {
    {"shifts", choicequeries::loadShifts, QStringLiteral("shift"), QStringLiteral("FGLoad")},
    {"types", choicequeries::loadMaterialTypes, QStringLiteral("MatList"), QStringLiteral("LoadFG")},
};
} // namespace

class ChoiceQueries : public MainDatabaseTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, ChoiceQueries, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(ChoiceQueries, ShiftsByCodeWithoutTheEmptyCode)
{
    // The row with the empty code is left out. Code "0" sorts first, and the tab inside a name is
    // kept. The other two rows come from the fixture's data.
    db->insert(QStringLiteral("shift"), {{"shiftid", ""}, {"shiftname", "無"}});
    db->insert(QStringLiteral("shift"), {{"shiftid", "0"}, {"shiftname", "大\t夜"}});
    GridModel grid;
    EXPECT_TRUE(choicequeries::loadShifts(grid));
    EXPECT_EQ(rowsOf(grid), (QStringList{"0|大\t夜", "1|早班", "2|晚班"}));
    // After loading, the current row is 1.
    EXPECT_EQ(grid.row(), 1);
}

TEST_P(ChoiceQueries, TypesOnceEachInTypeOrder)
{
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M009"}, {"MatName", "麵粉"}, {"MatType", "O'K"}});
    db->insert(QStringLiteral("MatList"), {{"MatNo", "M010"}, {"MatName", "糖"}, {"MatType", "A"}});
    GridModel grid;
    EXPECT_TRUE(choicequeries::loadMaterialTypes(grid));
    // Each type appears once, sorted; the quote in O'K is read back as it was stored.
    EXPECT_EQ(rowsOf(grid), (QStringList{"A", "B", "O'K"}));
}

TEST_P(ChoiceQueries, AnEmptyOrFailingListLeavesTheHeaderAndSaysWhichLoaderFailed)
{
    for (const ChoiceList& list : kLists) {
        ui->boxes.clear();
        // An empty table makes the loader return false and show no message box.
        db->exec(QStringLiteral("delete from ") + list.table);
        GridModel grid;
        // A stale row, which the loader must remove, leaving only the header.
        grid.addItem(QStringLiteral("old"));
        EXPECT_FALSE(list.load(grid)) << list.name;
        EXPECT_EQ(grid.rows(), grid.fixedRows()) << list.name;
        EXPECT_TRUE(ui->boxes.isEmpty()) << list.name;

        // A missing table also returns false, and it shows exactly one box. Its text names the
        // loader and then begins the failed query.
        db->exec(QStringLiteral("drop table ") + list.table);
        EXPECT_FALSE(list.load(grid)) << list.name;
        ASSERT_EQ(ui->boxes.size(), 1) << list.name;
        EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("處理程序: (") + list.loader +
                                                 QStringLiteral("\r\npvSQL:Select ")))
            << ui->boxes[0].text.toStdString();
    }
}
