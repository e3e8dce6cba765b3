#include "ReportFixture.h"

namespace
{

const QString Title2 = QStringLiteral("料號|物料品稱|總計|單位|S01|S02");

class CategorySummary : public ReportFixture
{
};

/** \a cells as a grid row of \a columns cells. */
QStringList padded(QStringList cells, int columns)
{
    while (cells.size() < columns)
        cells << QString();
    return cells;
}

/** The texts of page \a i that are not page decoration. */
QStringList bodyTexts(const PrintDocumentModel& doc, int i)
{
    QStringList texts;
    for (const PrintText& t : doc.page(i).texts)
        if (!t.overlay)
            texts << t.text;
    return texts;
}

TEST_P(CategorySummary, EachTypeOnItsOwnPageWithZerosForStoresWithoutDelivery)
{
    Selection s = selection({"S01", "S02"});
    s.matTypes = QStringLiteral("'A','B','D'");
    s.notPrintMatType = true; // not used by this report: the listed types are printed
    ASSERT_TRUE(printC(s));
    EXPECT_EQ(m_shows, 1);
    EXPECT_EQ(m_report.fvHeader, QStringLiteral("分店配送表-2021/03/05"));
    EXPECT_EQ(m_report.fvProgID, QStringLiteral("DPX703(A)"));
    EXPECT_EQ(m_report.fgList().columnCount(), 6);

    ASSERT_EQ(doc().pageCount(), 3);
    const QStringList headings{"類別: A  訂貨日期：2021/03/05", "類別: B  訂貨日期：2021/03/05",
                               "類別: D  訂貨日期：2021/03/05"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bodyTexts(doc(), i), QStringList{headings.at(i)}) << "page " << i + 1;
    EXPECT_EQ(tableRows(), (QStringList{Title2, QStringLiteral("M001|鮮奶|17|瓶|12|5"),
                                        QStringLiteral("M002|吐司|0|條|0|0"),
                                        QStringLiteral("M006|") + oddName() + QStringLiteral("|1|包|1|0"),
                                        Title2, QStringLiteral("M003|雞蛋|4.5|盒|4.5|0"), Title2}));
    // Each page's table begins with the shaded title row; D has nothing delivered.
    for (int i = 0; i < 3; ++i) {
        const PrintRow& first = doc().page(i).rows.front();
        EXPECT_EQ(first.shade, QColor(255, 255, 0));
        EXPECT_EQ(first.cells.front().text, QStringLiteral("料號"));
        EXPECT_DOUBLE_EQ(first.cells.back().rect.width(), 1050);
    }
    EXPECT_EQ(doc().page(2).rows.size(), 1u);

    // The grid says what the pages say: the title, the date and stores the pages leave to their
    // headings, the column titles once, each type's heading over its materials; no closing amount.
    const QList<QStringList> expected{padded({"分店配送表-2021/03/05"}, 6),
                                      padded({"訂貨日期：", "2021/03/05"}, 6),
                                      padded({"分店：", "S01,S02"}, 6),
                                      {"料號", "物料品稱", "總計", "單位", "S01", "S02"},
                                      padded({"類別：", "A"}, 6),
                                      {"M001", "鮮奶", "17", "瓶", "12", "5"},
                                      {"M002", "吐司", "0", "條", "0", "0"},
                                      {"M006", oddName(), "1", "包", "1", "0"},
                                      padded({"類別：", "B"}, 6),
                                      {"M003", "雞蛋", "4.5", "盒", "4.5", "0"},
                                      padded({"類別：", "D"}, 6)};
    EXPECT_EQ(grid(), expected);
    using Kind = ExportGrid::RowKind;
    const QList<Kind> kinds{Kind::Title, Kind::Line,    Kind::Line,    Kind::ColumnTitles,
                            Kind::Title, Kind::Figures, Kind::Figures, Kind::Figures,
                            Kind::Title, Kind::Figures, Kind::Title};
    for (int r = 0; r < kinds.size(); ++r)
        EXPECT_EQ(m_report.fgList().rowKind(r), kinds.at(r)) << "row " << r;
    EXPECT_TRUE(m_notifier.statuses.isEmpty());
}

TEST_P(CategorySummary, SingleStoreHasNoPriceColumnsAndTheShiftLineJoinsTheGridsHeading)
{
    Selection s = selection({"S01"});
    s.matTypes = QStringLiteral("'B'");
    s.shiftMatRpt = QStringLiteral("Y");
    s.shiftId = QStringLiteral("1");
    s.shiftName = QStringLiteral("早班");
    ASSERT_TRUE(printC(s));
    EXPECT_EQ(bodyTexts(doc(), 0), (QStringList{"班別：早班", "類別: B  訂貨日期：2021/03/05"}));
    const QList<QStringList> expected{padded({"分店配送表-2021/03/05"}, 5),
                                      padded({"訂貨日期：", "2021/03/05"}, 5),
                                      padded({"分店：", "S01"}, 5),
                                      padded({"班別：", "早班"}, 5),
                                      {"料號", "物料品稱", "總計", "單位", "S01"},
                                      padded({"類別：", "B"}, 5),
                                      {"M003", "雞蛋", "100", "盒", "100"}};
    EXPECT_EQ(grid(), expected);
}

TEST_P(CategorySummary, ATypeWithoutMaterialsIsReportedAndTheReportGoesOn)
{
    // All types: the material without a type gives a type with no materials of its own.
    ASSERT_TRUE(printC(selection({"S01", "S02"})));
    EXPECT_EQ(m_notifier.statuses, QStringList{"物料檔沒有此類別資料"});
    EXPECT_EQ(doc().pageCount(), 5); // A, B, C, D and the empty type
    EXPECT_EQ(grid().size(), 4 + 5 + 5); // heading lines, a heading per type, five materials
    EXPECT_TRUE(grid().contains(padded({"類別：", ""}, 6))) << "the empty type has its heading too";
    EXPECT_EQ(m_notifier.percents.last(), 0);
}

TEST_P(CategorySummary, NoTypeGivesAnEmptyDocumentShownAtOnce)
{
    Selection s = selection({"S01"});
    s.matTypes = QStringLiteral("'Z'");
    ASSERT_TRUE(printC(s));
    EXPECT_EQ(m_shows, 1);
    // What was asked for, and no table: no column titles.
    EXPECT_EQ(grid(),
              (QList<QStringList>{padded({"分店配送表-2021/03/05"}, 5),
                                  padded({"訂貨日期：", "2021/03/05"}, 5), padded({"分店：", "S01"}, 5)}));
    EXPECT_TRUE(m_notifier.statuses.isEmpty());
}

TEST_P(CategorySummary, ChecksAsTheStoreSummary)
{
    EXPECT_FALSE(printC(selection({})));
    EXPECT_EQ(m_notifier.statuses, QStringList{"請選擇分店"});
    m_conn->execute(QStringLiteral("DROP TABLE MATORDER"));
    Selection s = selection({"S01"});
    s.matTypes = QStringLiteral("'A'");
    EXPECT_FALSE(printC(s));
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("fmDPX703_cmdPrintC_Click")));
    EXPECT_EQ(m_notifier.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, CategorySummary, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

} // namespace
