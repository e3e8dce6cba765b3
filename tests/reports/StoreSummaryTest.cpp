/*
 * Runs the store summary (printB) on every backend, and the category summary (printC) on SQLite.
 * For each run it checks the table body, the export grid, the page texts, the closing amount and
 * the notifier's calls. The cases cover one store against several, shift mode, the checks made
 * before layout, the material-type filters and failing queries. Further cases set the orientation
 * by store count and verify that the day's deliveries are read through the OrderDate index.
 */
#include "ReportFixture.h"

#include "app/globals.h"
#include "db/Connection.h"
#include "platform/DbRecordSet.h"
#include "reports/DeliveredQuantities.h"

namespace
{

// The table header printed for S01 and S02, with no price columns.
const QString Title2 = QStringLiteral("料號|物料品稱|總計|單位|S01|S02");

class StoreSummary : public ReportFixture
{
};

TEST_P(StoreSummary, TwoStoresEmptyCellsNoPriceColumnsAndTheClosingAmountOverAllLines)
{
    ASSERT_TRUE(printB(selection({"S01", "S02"})));
    EXPECT_EQ(m_shows, 1);
    EXPECT_EQ(m_report.fvHeader, QStringLiteral("分店配送統計表"));
    EXPECT_EQ(m_report.fvProgID, QStringLiteral("DPX703(A)"));
    EXPECT_TRUE(m_report.exportOffered());
    // stores + 6 columns: with two stores the two price columns stay empty.
    EXPECT_EQ(m_report.fgList().columnCount(), 8);
    EXPECT_EQ(m_report.vsp().orientation(), PrintCanvas::Orientation::Portrait);

    // Two materials named 鮮奶 each show that name's orders; 奶油 (another day) and 無類別 are left out;
    // 吐司's delivery and return of S02 sum to 0: an empty cell, yet the line is there.
    const QStringList body{Title2,
                           QStringLiteral("M001|鮮奶|17|瓶|12|5"),
                           QStringLiteral("M002|吐司|0|條||"),
                           QStringLiteral("M003|雞蛋|4.5|盒|4.5|"),
                           QStringLiteral("M005|鮮奶|17|瓶|12|5"),
                           QStringLiteral("M006|") + oddName() + QStringLiteral("|1|包|1|")};
    EXPECT_EQ(tableRows(), body);

    // 45.5 × 17 + 0 + 60 × 4.5 + 10 × 17 + 1000 × 1 = 2213.5
    const QList<QStringList> expected{{"分店配送統計表", "", "", "", "", "", "", ""},
                                      {"訂貨日期：", "2021/03/05", "", "", "", "", "", ""},
                                      {"分店：", "S01,S02", "", "", "", "", "", ""},
                                      {"料號", "物料品稱", "總計", "單位", "S01", "S02", "", ""},
                                      {"M001", "鮮奶", "17", "瓶", "12", "5", "", ""},
                                      {"M002", "吐司", "0", "條", "", "", "", ""},
                                      {"M003", "雞蛋", "4.5", "盒", "4.5", "", "", ""},
                                      {"M005", "鮮奶", "17", "瓶", "12", "5", "", ""},
                                      {"M006", oddName(), "1", "包", "1", "", "", ""},
                                      {"總金額:2,214", "", "", "", "", "", "", ""}};
    // The amount 2213.5 shows as 2,214, rounded to a whole number with thousands grouped.
    EXPECT_EQ(grid(), expected);

    const QStringList page = doc().pageTexts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("訂貨日期：2021/03/05")));
    EXPECT_TRUE(page.contains(QStringLiteral("分店：S01,S02")));
    EXPECT_TRUE(page.contains(QStringLiteral("總金額:2,214")));
    EXPECT_TRUE(page.contains(QStringLiteral("程式編號:DPX703(A)")));
    EXPECT_EQ(m_notifier.busyDepth, 0);
    EXPECT_TRUE(m_notifier.statuses.isEmpty());
}

TEST_P(StoreSummary, OneStoreAddsPriceAndAmountColumns)
{
    // With only S01, the rows are M001 12 × 45.5 = 546, M003 4.5 × 60 = 270, M005 12 × 10 = 120
    // and M006 1 × 1000 = 1000, totalling 1,936. M002 has no counted order for S01.
    ASSERT_TRUE(printB(selection({"S01"})));
    const QStringList body{QStringLiteral("料號|物料品稱|總計|單位|S01|單價|總價"),
                           QStringLiteral("M001|鮮奶|12|瓶|12|45.5|546"),
                           QStringLiteral("M003|雞蛋|4.5|盒|4.5|60|270"),
                           QStringLiteral("M005|鮮奶|12|瓶|12|10|120"),
                           QStringLiteral("M006|") + oddName() + QStringLiteral("|1|包|1|1000|1000")};
    EXPECT_EQ(tableRows(), body);
    EXPECT_EQ(m_report.fgList().columnCount(), 7);
    EXPECT_EQ(grid().last().first(), QStringLiteral("總金額:1,936"));
    // The title row was printed once as body, shaded; the table's widths follow the format.
    const PrintRow& title = doc().page(0).rows.front();
    EXPECT_EQ(title.shade, QColor(255, 255, 0));
    ASSERT_EQ(title.cells.size(), 7u);
    // Each column keeps its own width from the format, so the store column and the 總價 column
    // differ.
    EXPECT_DOUBLE_EQ(title.cells[4].rect.width(), 1070);
    EXPECT_DOUBLE_EQ(title.cells[6].rect.width(), 1100);
}

TEST_P(StoreSummary, ShiftModeReadsTheShiftsOrdersAndPrintsTheShiftLine)
{
    Selection s = selection({"S01"});
    // In this shift, only the order numbered DPX1 counts: M003 at 100 × 60 = 6000.
    s.shiftMatRpt = QStringLiteral("Y");
    s.shiftId = QStringLiteral("1");
    s.shiftName = QStringLiteral("早班");
    ASSERT_TRUE(printB(s));
    // The shift line takes grid row 3, which moves the column titles down to row 4.
    EXPECT_EQ(grid().at(3).mid(0, 2), (QStringList{"班別：", "早班"}));
    EXPECT_EQ(grid().at(4).first(), QStringLiteral("料號"));
    EXPECT_EQ(grid().at(5), (QStringList{"M003", "雞蛋", "100", "盒", "100", "60", "6000"}));
    EXPECT_EQ(grid().last().first(), QStringLiteral("總金額:6,000"));
    EXPECT_TRUE(doc().pageTexts(0).contains(QStringLiteral("班別：早班")));
}

TEST_P(StoreSummary, ChecksStopBeforeAnythingIsLaidOut)
{
    Selection noShift = selection({"S01"});
    noShift.shiftMatRpt = QStringLiteral("Y");
    // A missing shift ID stops the run before any busy state is entered.
    EXPECT_FALSE(printB(noShift));
    EXPECT_EQ(m_notifier.messages, QStringList{"請指定班別"});
    EXPECT_EQ(m_notifier.statuses, QStringList{"請指定班別"});
    EXPECT_EQ(m_notifier.busyCalls, 0);

    EXPECT_FALSE(printB(selection({})));
    EXPECT_EQ(m_notifier.statuses.last(), QStringLiteral("請選擇分店"));
    EXPECT_EQ(m_loads, 0);
    EXPECT_EQ(m_notifier.busyDepth, 0);
    // The two further busy calls show the empty-store check ran inside a busy section, and the
    // depth is back to 0 after it.
    EXPECT_EQ(m_notifier.busyCalls, 2);

    Selection noMaterial = selection({"S01"});
    noMaterial.matTypes = QStringLiteral("'Z'");
    EXPECT_FALSE(printB(noMaterial));
    EXPECT_EQ(m_notifier.statuses.last(), QStringLiteral("物料檔沒有資料"));
    EXPECT_EQ(m_shows, 0);
}

TEST_P(StoreSummary, EmptyDateGivesHeadingTitleAndZeroAmount)
{
    Selection s = selection({"S01", "S02"});
    // With no date, only the title row is printed, the grid holds five rows and the amount is 0.
    s.orderDate.clear();
    ASSERT_TRUE(printB(s));
    EXPECT_EQ(tableRows(), QStringList{Title2});
    EXPECT_EQ(grid().size(), 5);
    EXPECT_EQ(grid().at(1).mid(0, 2), (QStringList{"訂貨日期：", ""}));
    EXPECT_EQ(grid().last().first(), QStringLiteral("總金額:0"));
    EXPECT_TRUE(m_ui->boxes.isEmpty());
}

TEST_P(StoreSummary, TypeListSelectsOrExcludes)
{
    Selection s = selection({"S01", "S02"});
    s.matTypes = QStringLiteral("'A','C'");
    ASSERT_TRUE(printB(s));
    // The A and C types match M001, M002, M005 and M006; M007 has no type and M004 is on another
    // day.
    EXPECT_EQ(tableRows().size(), 5); // title, M001, M002, M005, M006
    s.notPrintMatType = true;
    ASSERT_TRUE(printB(s));
    // NULL types are in no list, so "not in" leaves them out too.
    EXPECT_EQ(tableRows(), (QStringList{Title2, QStringLiteral("M003|雞蛋|4.5|盒|4.5|")}));
}

TEST_P(StoreSummary, TypeTextThatIsNoListOfLiteralsReachesNoSql)
{
    Selection s = selection({"S01"});
    // This text is not a list of quoted literals, so it is refused with a box and a log entry
    // instead of reaching a query.
    s.matTypes = QStringLiteral("'A') or 1=1 --");
    EXPECT_FALSE(printB(s));
    ASSERT_EQ(m_ui->boxes.size(), 1);
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("fmDPX0509_cmdPrintB_Click")));
    EXPECT_EQ(m_notifier.busyDepth, 0);
}

TEST_P(StoreSummary, ProgressRunsUpToAllMaterialsAndIsClearedAtTheEnd)
{
    ASSERT_TRUE(printB(selection({"S01", "S02"})));
    ASSERT_GE(m_notifier.percents.size(), 3);
    EXPECT_EQ(m_notifier.percents.front(), 0);
    // The last entry is left out of the check, because it is the reset to 0 that comes after 100.
    EXPECT_TRUE(std::is_sorted(m_notifier.percents.begin(), m_notifier.percents.end() - 1));
    EXPECT_EQ(m_notifier.percents.at(m_notifier.percents.size() - 2), 100);
    EXPECT_EQ(m_notifier.percents.last(), 0);
}

TEST_P(StoreSummary, AFailingQueryIsLoggedAndGivesTheWindowBack)
{
    // Dropping the table makes the query fail after the connection is open.
    m_conn->execute(QStringLiteral("DROP TABLE MATORDER"));
    EXPECT_FALSE(printB(selection({"S01"})));
    EXPECT_EQ(m_shows, 0);
    EXPECT_EQ(m_notifier.busyDepth, 0);
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("fmDPX0509_cmdPrintB_Click")));
}

TEST_P(StoreSummary, TheButtonsCommandUsesTheInstalledPreviewAndTheMainConnection)
{
    // The global preview is swapped for the recording one and then restored, so that later tests
    // see the installed one.
    const SummaryPreview saved = summaryPreview();
    summaryPreview() = m_preview;
    fmDPX0509_cmdPrintB_Click(selection({"S01"}), m_notifier);
    summaryPreview() = saved;
    EXPECT_EQ(m_shows, 1);
    EXPECT_EQ(grid().last().first(), QStringLiteral("總金額:1,936"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreSummary, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

// ---- Orientation and the number of stores -------------------------------------------------

struct OrientationCase {
    // The number of selected stores, S01 to S<n>.
    int stores;
    bool landscapeTicked;
    bool shown;
    PrintCanvas::Orientation orientation;
    QString status; // the status-bar message, "" for none
};

class SummaryOrientation : public ReportFixture
{
};

TEST_P(SummaryOrientation, StoreCountDecidesTheOrientation)
{
    using O = PrintCanvas::Orientation;
    // Eight stores force landscape with a status message, and 13 stores are refused outright.
    // Ticking landscape yourself brings no message.
    const QList<OrientationCase> cases{
        {7, false, true, O::Portrait, ""},
        {7, true, true, O::Landscape, ""},
        {8, false, true, O::Landscape, "所選擇的分店過多，將自動改為橫印"},
        {8, true, true, O::Landscape, ""},
        {12, false, true, O::Landscape, "所選擇的分店過多，將自動改為橫印"},
        {13, true, false, O::Landscape, "所選擇的分店過多，請重新選擇"},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stores << " stores, landscape " << c.landscapeTicked);
        m_notifier.statuses.clear();
        m_shows = 0;
        Selection s = selection(stores(c.stores));
        s.landscape = c.landscapeTicked;
        EXPECT_EQ(printB(s), c.shown);
        EXPECT_EQ(m_shows, c.shown ? 1 : 0);
        EXPECT_EQ(m_notifier.statuses, c.status.isEmpty() ? QStringList() : QStringList{c.status});
        if (c.shown) {
            EXPECT_EQ(m_report.vsp().orientation(), c.orientation);
            // The store summary has stores + 6 columns, with seven stores giving 13.
            EXPECT_EQ(m_report.fgList().columnCount(), c.stores + 6);
            EXPECT_EQ(m_report.vsp().document().page(0).width > m_report.vsp().document().page(0).height,
                      c.orientation == O::Landscape);
        }
    }
    EXPECT_EQ(m_notifier.busyDepth, 0);
}

TEST_P(SummaryOrientation, CategoryReportAsksWithAMessageBoxAndStopsAtThirteen)
{
    using O = PrintCanvas::Orientation;
    // printC reports the switch at 8 stores in a box rather than on the status bar. It has stores
    // + 4 columns. The 13-store case is never shown, so its orientation is not checked.
    const QList<OrientationCase> cases{
        {7, false, true, O::Portrait, ""},
        {8, false, true, O::Landscape, "所選擇的分店過多，將自動改為橫印"}, // a message box here
        {12, true, true, O::Landscape, ""},
        {13, false, false, O::Portrait, "所選擇的分店過多，請重新選擇"},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stores << " stores");
        m_notifier.statuses.clear();
        m_notifier.boxes.clear();
        Selection s = selection(stores(c.stores));
        s.landscape = c.landscapeTicked;
        s.matTypes = QStringLiteral("'A','B'");
        EXPECT_EQ(printC(s), c.shown);
        if (c.stores == 8) {
            EXPECT_EQ(m_notifier.boxes, QStringList{c.status});
            EXPECT_TRUE(m_notifier.statuses.isEmpty());
        } else {
            EXPECT_TRUE(m_notifier.boxes.isEmpty());
            EXPECT_EQ(m_notifier.statuses, c.status.isEmpty() ? QStringList() : QStringList{c.status});
        }
        if (c.shown) {
            EXPECT_EQ(m_report.vsp().orientation(), c.orientation);
            EXPECT_EQ(m_report.fgList().columnCount(), c.stores + 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SummaryOrientation, ::testing::Values(Backend::SQLite), testdb::paramName);

} // namespace

namespace
{

// SQLite plans without statistics: whatever indexes an installation has, the summaries read the
// day's deliveries by the date, never through an index on OrderNo or MatName that matches rows of
// every day.
TEST(SummaryQueryPlan, OnSqliteTheDeliveriesAreReadByTheDate)
{
    // The two Old_ indexes match rows of every day. The plan must still look rows up by OrderDate,
    // whether or not shift mode is on.
    Installation inst;
    TestDatabase db(Backend::SQLite);
    db.applySchema(QStringLiteral("main"));
    db.openDBConn();
    db.exec(QStringLiteral("CREATE INDEX Old_OrderNo ON MATORDER (OrderNo)"));
    db.exec(QStringLiteral("CREATE INDEX Old_MatName ON MATORDER (MatName)"));
    for (const bool shift : {false, true}) {
        Selection s;
        s.stores = QStringList{"S01", "S02"};
        if (shift) {
            s.shiftMatRpt = QStringLiteral("Y");
            s.shiftId = QStringLiteral("1");
        }
        const DeliveredQuantities delivered(s, QStringLiteral("2021/03/05"));
        auto rs = DBConn().openRecordSet(QStringLiteral("EXPLAIN QUERY PLAN ") + delivered.sql(DBConn()));
        QStringList plan;
        for (; !rs->eof(); rs->moveNext())
            plan << rs->text(3);
        const QString text = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("OrderDate=?"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Old_"))) << text.toStdString();
    }
}

} // namespace
