/*
 * Prints the store summary and category summary reports, saves them as XLSX or CSV, and reads the
 * files back to compare every shown cell. Cells are checked as numbers or texts, along with bold
 * cells, the frozen pane and column widths. The fixture adds a material with an all-digit code and
 * an order for it in store S02. Each export takes its target path from m_ui->saveAnswers, which
 * must hold the answer before the save command runs, and collects any dialog text in m_sures. A
 * last test drives the XLSX button of the preview window itself.
 */
#include "ReportFixture.h"

#include "dialogs/frmPrint.h"
#include "platform/FileReplace.h"
#include "reports/ReportExport.h"
#include "support/WorkbookReaders.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <cerrno>

namespace
{

// Looks the button up by object name in the frmPrint singleton, so a wrong name gives a null
// pointer.
QPushButton* windowButton(const char* name)
{
    return frmPrint::instance().findChild<QPushButton*>(QString::fromLatin1(name));
}

class SummaryXlsx : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Stops when the base setup failed or skipped, since m_db cannot be relied on then.
        if (HasFatalFailure() || IsSkipped())
            return;
        // A material whose code is all digits with a leading zero: it must stay a text.
        m_db->insert(QStringLiteral("MatList"), {{"MatNo", "0071"},
                                                 {"MatName", "紅茶包"},
                                                 {"MatType", "A"},
                                                 {"MatUnit", "盒"},
                                                 {"MatPrice", 12.5}});
        // This order gives the 0071 row a quantity of 2.25 under S02 and nothing under S01.
        m_db->insert(QStringLiteral("MATORDER"), {{"StoreID", "S02"},
                                                  {"OrderDate", QDate(2021, 3, 5)},
                                                  {"OrderNo", "DPX"},
                                                  {"MatNo", "0071"},
                                                  {"MatName", "紅茶包"},
                                                  {"Qty", 2.25}});
    }

    /** The report's .xlsx copy as "存檔XLSX" writes it, read back by openpyxl. */
    QJsonObject exported(const QString& name)
    {
        // The path is queued as the answer to the save dialog that cmdSaveXLSX opens, so it has to
        // be pushed before the call.
        const QString path = m_inst->root() + QLatin1Char('/') + name;
        m_ui->saveAnswers << path;
        // The lambda receives each message that would go to a confirmation dialog; a successful
        // export leaves m_sures empty.
        ReportExport::cmdSaveXLSX(m_report, [this](const QString& text) { m_sures << text; });
        EXPECT_TRUE(m_sures.isEmpty());
        QString error;
        const QJsonDocument book = readXlsx(path, &error);
        EXPECT_FALSE(book.isNull()) << error.toStdString();
        // The export writes exactly one sheet, and its name is checked by the lookup below.
        EXPECT_EQ(book.object().value("sheets").toArray().size(), 1);
        return sheetNamed(book, QStringLiteral("REPORT"));
    }

    // Collects the messages of the confirmation-dialog callback, for the tests to compare.
    QStringList m_sures;
};

TEST_P(SummaryXlsx, StoreSummaryKeepsQuantitiesAsNumbersAndCodesAsTexts)
{
    ASSERT_TRUE(printB(selection({"S01", "S02"})));
    const QJsonObject sheet = exported(QStringLiteral("store.xlsx"));
    // A "<n:…>" cell is read back as a number and "<empty>" as an empty cell; the rest are texts,
    // so 0071 keeps its leading zero.
    const QList<QStringList> expected{
        {"分店配送統計表"},
        {"訂貨日期：", "2021/03/05"},
        {"分店：", "S01,S02"},
        {"料號", "物料品稱", "總計", "單位", "S01", "S02"},
        {"0071", "紅茶包", "<n:2.25>", "盒", "<empty>", "<n:2.25>"},
        {"M001", "鮮奶", "<n:17>", "瓶", "<n:12>", "<n:5>"},
        {"M002", "吐司", "<n:0>", "條"},
        {"M003", "雞蛋", "<n:4.5>", "盒", "<n:4.5>"},
        {"M005", "鮮奶", "<n:17>", "瓶", "<n:12>", "<n:5>"},
        {"M006", oddName(), "<n:1>", "包", "<n:1>"},
        {"總金額:2,242"},
    };
    EXPECT_EQ(shownRows(sheet), expected);
    // Freezing at A5 keeps the first four rows in view: the title, date, store and column-title
    // rows.
    EXPECT_EQ(sheet.value("frozen").toString(), QStringLiteral("A5")) << "the column titles stay in view";
    // Zero-based positions: the title cell at (0,0) and the six column titles in row 3.
    QJsonArray bold{QJsonArray{0, 0}};
    for (int c = 0; c < 6; ++c)
        bold.append(QJsonArray{3, c});
    EXPECT_EQ(sheet.value("bold").toArray(), bold);
    const QJsonObject widths = sheet.value("widths").toObject();
    // About two width units per CJK character: three for the name, five for the date label.
    EXPECT_GE(widths.value("B").toDouble(), 2 * 3) << "the name column fits 紅茶包";
    EXPECT_GE(widths.value("A").toDouble(), 2 * 5) << "the first column fits 訂貨日期：";

    // The spreadsheet program clerks use reads the same cells.
    ASSERT_TRUE(officeInstalled()) << "LibreOffice Calc is missing: scripts/install-deps.sh installs it";
    QString error;
    // LibreOffice must see the same rows as openpyxl, numbers and texts alike.
    const QJsonDocument office = readWithOffice(m_inst->root() + QStringLiteral("/store.xlsx"), &error);
    ASSERT_FALSE(office.isNull()) << error.toStdString();
    EXPECT_EQ(shownRows(sheetNamed(office, QStringLiteral("REPORT"))), expected);
}

TEST_P(SummaryXlsx, OneStoreAddsPriceAndAmountAsNumbers)
{
    ASSERT_TRUE(printB(selection({"S02"})));
    const QList<QStringList> rows = shownRows(exported(QStringLiteral("one.xlsx")));
    // Needs the title row at index 3 and the first two material rows after it.
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows.at(3), (QStringList{"料號", "物料品稱", "總計", "單位", "S02", "單價", "總價"}));
    // The amount is quantity times price: 2.25 × 12.5 = 28.125, and 5 × 45.5 = 227.5 on the next
    // row.
    EXPECT_EQ(rows.at(4), (QStringList{"0071", "紅茶包", "<n:2.25>", "盒", "<n:2.25>", "<n:12.5>", "<n:28.125>"}));
    EXPECT_EQ(rows.at(5), (QStringList{"M001", "鮮奶", "<n:5>", "瓶", "<n:5>", "<n:45.5>", "<n:227.5>"}));
}

TEST_P(SummaryXlsx, CategorySummaryCopiesCarryTitleDateStoresAndTypesWithZerosAsNumbers)
{
    Selection s = selection({"S01", "S02"});
    // The type filter uses the quoted-list form that MatTypeLiterals parses.
    s.matTypes = QStringLiteral("'A','B'");
    ASSERT_TRUE(printC(s));
    const QJsonObject sheet = exported(QStringLiteral("category.xlsx"));
    // Unlike the store summary, each store cell holds a number even when it is zero. Each type
    // starts under its own "類別：" heading row.
    const QList<QStringList> expected{
        {"分店配送表-2021/03/05"},
        {"訂貨日期：", "2021/03/05"},
        {"分店：", "S01,S02"},
        {"料號", "物料品稱", "總計", "單位", "S01", "S02"},
        {"類別：", "A"},
        {"0071", "紅茶包", "<n:2.25>", "盒", "<n:0>", "<n:2.25>"},
        {"M001", "鮮奶", "<n:17>", "瓶", "<n:12>", "<n:5>"},
        {"M002", "吐司", "<n:0>", "條", "<n:0>", "<n:0>"},
        {"M006", oddName(), "<n:1>", "包", "<n:1>", "<n:0>"},
        {"類別：", "B"},
        {"M003", "雞蛋", "<n:4.5>", "盒", "<n:4.5>", "<n:0>"},
    };
    EXPECT_EQ(shownRows(sheet), expected);
    EXPECT_EQ(sheet.value("frozen").toString(), QStringLiteral("A5")) << "the column titles stay in view";
    QJsonArray bold{QJsonArray{0, 0}};
    for (int c = 0; c < 6; ++c)
        bold.append(QJsonArray{3, c});
    // The two type-heading rows are bold in both their cells.
    for (const int row : {4, 9})
        bold << QJsonArray{row, 0} << QJsonArray{row, 1};
    EXPECT_EQ(sheet.value("bold").toArray(), bold);

    // The CSV copy carries the same labels, each line all its n + 4 cells.
    const QString csv = m_inst->root() + QStringLiteral("/category.csv");
    m_ui->saveAnswers << csv;
    // The save command returns the path it wrote, which must be the queued answer.
    ASSERT_EQ(ReportExport::cmdSaveDoc(m_report), csv);
    ReportExport::written(QString());
    QString error;
    const auto lines = readCsv(csv, &error);
    ASSERT_TRUE(lines) << error.toStdString();
    // The CSV has one line for each row of the workbook, eleven here.
    ASSERT_EQ(lines->size(), expected.size());
    // Every line is padded to n + 4 cells; with two stores that is six, even for one- or two-cell
    // label rows.
    const QList<QStringList> labels{{"分店配送表-2021/03/05", "", "", "", "", ""},
                                    {"訂貨日期：", "2021/03/05", "", "", "", ""},
                                    {"分店：", "S01,S02", "", "", "", ""},
                                    {"料號", "物料品稱", "總計", "單位", "S01", "S02"},
                                    {"類別：", "A", "", "", "", ""}};
    EXPECT_EQ(lines->mid(0, 5), labels);
    EXPECT_EQ(lines->at(9), (QStringList{"類別：", "B", "", "", "", ""}));
    // In CSV, numbers are plain text without any type marker.
    EXPECT_EQ(lines->at(10), (QStringList{"M003", "雞蛋", "4.5", "盒", "4.5", "0"}));
}

TEST_P(SummaryXlsx, TargetThatCannotBeWrittenGivesTheCannotOpenDialog)
{
    ASSERT_TRUE(printB(selection({"S01"})));
    // The folder does not exist, so opening the file fails with ENOENT.
    const QString nowhere = m_inst->root() + QStringLiteral("/no/such/folder/out.xlsx");
    m_ui->saveAnswers << nowhere;
    ReportExport::cmdSaveXLSX(m_report, [this](const QString& text) { m_sures << text; });
    // The message is the cannot-open text and the path, then CRLF, then the system's reason for
    // ENOENT.
    EXPECT_EQ(m_sures, QStringList{QStringLiteral("無法開啟輸出檔:") + nowhere + QStringLiteral("\r\n") +
                                   fileWriteReason(ENOENT)});
    // Nothing is created at the target, and no error log is written.
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(ErrPath));
}

// This suite runs only on the SQLite backend.
INSTANTIATE_TEST_SUITE_P(Backends, SummaryXlsx, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST(PreviewWindowXlsx, ButtonShowsWithTheOtherExportsAndWritesTheWorkbook)
{
    Installation inst;
    // Points the error log into this installation, so the last check can see whether anything was
    // logged.
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    ScopedRecordingUi ui;
    ReportPreview& report = frmPrint::instance().report();
    report.ResetPage();
    // ResetPage with no argument leaves the report without export columns, which hides the XLSX
    // button; ResetPage(2) shows it.
    EXPECT_TRUE(windowButton("cmdSaveXLSX")->isHidden()) << "a report without export columns";
    report.ResetPage(2);
    EXPECT_FALSE(windowButton("cmdSaveXLSX")->isHidden());
    EXPECT_EQ(windowButton("cmdSaveXLSX")->text(), QStringLiteral("存檔XLSX"));
    EXPECT_EQ(windowButton("cmdSaveXLS")->text(), QStringLiteral("存檔XLS"));
    // With these separators, "|" splits cells and ";" ends a row, so the next line is one row of
    // two cells.
    report.vsp().setTableSeparators(QStringLiteral("|;"));
    report.AddFGLine(QStringLiteral("總金額:|1,936;"));
    // The header becomes the file name the save dialog proposes.
    report.fvHeader = QStringLiteral("分店配送統計表");

    // The dialog appends the suffix it is given, so the answer is the whole name.
    ui->saveAnswers << inst.root() + QStringLiteral("/out.xlsx");
    windowButton("cmdSaveXLSX")->click();
    // The proposal is the header plus the .xlsx suffix, and the suffix is handed to the dialog on
    // its own.
    EXPECT_EQ(QFileInfo(ui->saveProposals.last()).fileName(), QStringLiteral("分店配送統計表.xlsx"));
    EXPECT_EQ(ui->saveSuffixes.last(), QStringLiteral("xlsx"));
    const QJsonDocument book = readXlsx(inst.root() + QStringLiteral("/out.xlsx"));
    EXPECT_EQ(shownRows(sheetNamed(book, QStringLiteral("REPORT"))), (QList<QStringList>{{"總金額:", "1,936"}}));
    EXPECT_TRUE(ui->boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(ErrPath));
}

} // namespace
