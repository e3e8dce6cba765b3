/*
 * Runs the batch commands end to end on SQLite and PostgreSQL through the BatchTest fixture. Each
 * output is compared with what the matching window command produces for the same selection:
 * send-file bytes, worksheet cells, summary and category CSV, PDF text and workbook contents.
 * Other tests pin the exit status and the exact standard error: 0 for done, 1 for a refusal by a
 * rule of the data or command line, 2 for a failure. The save tests round-trip a worksheet CSV
 * edited as a spreadsheet would, covering bad cells, damaged base columns, lines others changed
 * since the file was written, and stock allocation.
 */
#include "BatchFixture.h"

#include "db/TypedDate.h"

#include "app/Selection.h"
#include "app/globals.h"
#include "batch/CsvReader.h"
#include "db/Connection.h"
#include "db/TypedDate.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "export/DeliveryFile.h"
#include "mainwin/StoreList.h"
#include "mainwin/StoreListLoader.h"
#include "platform/SingleInstance.h"
#include "print/PrintCanvas.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "support/WorkbookReaders.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{

// Truncates, so a file rewritten in a loop never keeps the tail of a longer earlier version.
// ASSERT here only leaves this helper.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QList<QStringList> csvRows(const QString& path)
{
    return CsvReader::parse(bytesOf(path));
}

// Writes a BOM and CRLF rows as a spreadsheet's UTF-8 CSV would. Cells are joined without quoting,
// so the rows given must hold no comma, quote or line break.
QByteArray csvBytes(const QList<QStringList>& rows)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        bytes += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return bytes;
}

std::vector<Backend> sqliteAndPostgres()
{
    return {Backend::SQLite, Backend::PostgreSQL};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, BatchTest, ::testing::ValuesIn(sqliteAndPostgres()), testdb::paramName);

TEST_P(BatchTest, SendFileIsTheWindowsDeliveryFile)
{
    // A saved delivery order first, so the day has something to send.
    savedDelivery(QStringLiteral("S01"), QStringLiteral("M001"), QStringLiteral("鮮奶"), 11, 45.5);
    const QString batchDir = scratch(QStringLiteral("batch"));
    const QString windowDir = scratch(QStringLiteral("window"));
    QDir().mkpath(batchDir);
    QDir().mkpath(windowDir);

    // Batch and window write to separate folders so the two MATORDER.txt files can be compared
    // byte for byte.
    const BatchResult r = run({"sendfile", "--dir", batchDir, "--date", Day});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("已產生2024/05/17的配送檔\n") + batchDir + QStringLiteral("/MATORDER.txt\n"));

    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    Selection s = windowSelection({});
    s.sendFileDir = windowDir;
    // Runs on the same database after the batch run, so both read the one saved delivery inserted
    // above.
    fmDPX0509_cmdGenSendFile_Click(s, notifier);
    EXPECT_EQ(bytesOf(batchDir + "/MATORDER.txt"), bytesOf(windowDir + "/MATORDER.txt"));
}

TEST_P(BatchTest, SendFileRefusalsAndTheirStatus)
{
    QDir().mkpath(scratch(QStringLiteral("out")));
    // The first case has only store orders and no DPX line, so there is nothing to send.
    struct Case {
        QStringList arguments;
        int status;
        QString said;
    } cases[] = {
        {{"sendfile", "--dir", scratch("out"), "--date", Day}, 1, "沒有配送資料\n"},
        {{"sendfile", "--dir", scratch("out/file.txt"), "--date", Day},
         1,
         "配送檔目錄設定錯誤: " + scratch("out/file.txt") + " 不是目錄\n"},
        // Nobody answers a scheduled job's question: it takes the answer that lets it go on.
        {{"sendfile", "--dir", scratch("missing"), "--date", Day},
         1,
         "配送檔目錄不存在:\n" + scratch("missing") + "\n要建立這個目錄嗎?\n沒有配送資料\n"},
        // Refused in the order-date field's own words (read once the installation's Calendar is).
        {{"sendfile", "--dir", scratch("out"), "--date", "2024/02/30"}, 1, QString()},
    };
    // Written before any run, so the second case finds a file where a folder is expected.
    writeBytes(scratch("out/file.txt"), "x");
    for (const Case& c : cases) {
        const BatchResult r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString();
        // A null said marks the date case. Its text comes from TypedDate, so it follows the
        // field's own message, with the program name in front.
        EXPECT_EQ(r.err, c.said.isNull() ? "DPX703: --date: " + TypedDate::read(c.arguments.last()).message() + "\n"
                                         : c.said);
    }
    EXPECT_FALSE(QFile::exists(scratch("out/MATORDER.txt")));
    // Refusals add no error-log records.
    EXPECT_EQ(errorRecords(), 0);
}

TEST_P(BatchTest, DatesAreCheckedAsTheWindowChecksThemAndMeanOneDayEverywhere)
{
    savedDelivery(QStringLiteral("S01"), QStringLiteral("M001"), QStringLiteral("鮮奶"), 11, 45.5);
    for (const QString& date : {QStringLiteral("2021/02/30"), QStringLiteral("17/05/2024"), QStringLiteral("abc")}) {
        const BatchResult r =
            run({"worksheet", "--stores", "S01", "--date", date, "--csv", scratch("w.csv")});
        EXPECT_EQ(r.status, 1) << date.toStdString();
        const TypedDate typed = TypedDate::read(date);
        EXPECT_FALSE(typed.message().isEmpty());
        EXPECT_EQ(r.err, "DPX703: --date: " + typed.message() + "\n");
    }
    // The same day as the field takes it typed: every command reads it as the day itself.
    const QStringList forms{Day, QString(Day).replace('/', '-'), QStringLiteral("2024/5/17"), QStringLiteral("20240517")};
    QList<QByteArray> sendFiles;
    QList<QByteArray> worksheets;
    QList<QByteArray> summaries;
    // Each form must run all three commands with status 0. A form with slashes becomes nested
    // folders, and mkpath also creates the parent folder that the .csv names need, so no run
    // overwrites another's output.
    for (const QString& date : forms) {
        QDir().mkpath(scratch(date));
        ASSERT_EQ(run({"sendfile", "--dir", scratch(date), "--date", date}).status, 0) << date.toStdString();
        ASSERT_EQ(
            run({"worksheet", "--stores", "S01", "--date", date, "--csv", scratch(date + ".csv")}).status, 0);
        ASSERT_EQ(
            run({"summary", "--stores", "S01", "--date", date, "--csv", scratch(date + "-s.csv")}).status, 0);
        sendFiles << bytesOf(scratch(date + "/MATORDER.txt"));
        worksheets << bytesOf(scratch(date + ".csv"));
        summaries << bytesOf(scratch(date + "-s.csv"));
    }
    // Whatever form was typed, the send file stores the day as a midnight timestamp.
    EXPECT_TRUE(sendFiles[0].contains("'S01','2024/05/17 00:00:00'"));
    EXPECT_EQ(sendFiles[1], sendFiles[0]);
    EXPECT_EQ(worksheets[1], worksheets[0]);
    EXPECT_EQ(summaries[1], summaries[0]);
}

TEST_P(BatchTest, SummaryCopiesAreTheWindowsReport)
{
    // The batch gets S02,S01 while the window gets S01,S02, and the outputs must still match. So
    // the report follows the store list's order, not the typed order.
    const BatchResult r = run({"summary", "--stores", "S02,S01", "--date", Day, "--pdf", scratch("b.pdf"),
                               "--csv", scratch("b.csv"), "--xls", scratch("b.xls"), "--xlsx", scratch("b.xlsx")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // The window's command on the same selection (stores in list order), its copies as its buttons make them.
    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    ReportPreview report;
    report.Load();
    SummaryPreview preview{[&report]() -> ReportPreview& { return report; }, [] {}};
    ASSERT_TRUE(fmDPX0509_PrintB(windowSelection({"S01", "S02"}), notifier, preview, DBConn()));
    report.vsp().SavePdf(scratch("w.pdf"));
    // The recording UI hands these names to the save dialogs in turn: first cmdSaveDoc's, then
    // cmdSaveXLSX's.
    ui->saveAnswers << scratch("w.csv") << scratch("w.xlsx");
    ReportExport::cmdSaveDoc(report);
    ReportExport::cmdSaveXLSX(report, {});

    EXPECT_EQ(bytesOf(scratch("b.csv")), bytesOf(scratch("w.csv")));
    const QString text = pdfText(scratch("b.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("分店配送統計表")));
    EXPECT_EQ(text, pdfText(scratch("w.pdf")));
    // The .xls is checked only by its leading bytes. The .xlsx is compared as parsed content
    // rather than as bytes.
    EXPECT_TRUE(bytesOf(scratch("b.xls")).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    const QJsonDocument xlsx = readXlsx(scratch("b.xlsx"));
    EXPECT_FALSE(sheetNamed(xlsx, QStringLiteral("REPORT")).isEmpty());
    EXPECT_EQ(xlsx, readXlsx(scratch("w.xlsx")));
}

TEST_P(BatchTest, CategorySummaryAndItsRefusals)
{
    // --stores all must select the same three stores the window gets.
    BatchResult r = run({"category", "--stores", "all", "--date", Day, "--csv", scratch("c.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    ReportPreview report;
    report.Load();
    SummaryPreview preview{[&report]() -> ReportPreview& { return report; }, [] {}};
    ASSERT_TRUE(fmDPX703_PrintC(windowSelection({"S01", "S02", "S03"}), notifier, preview, DBConn()));
    ui->saveAnswers << scratch("w.csv");
    ReportExport::cmdSaveDoc(report);
    EXPECT_EQ(bytesOf(scratch("c.csv")), bytesOf(scratch("w.csv")));

    r = run({"category", "--date", Day, "--csv", scratch("none.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("請選擇分店\n"));
    EXPECT_FALSE(QFile::exists(scratch("none.csv")));
}

TEST_P(BatchTest, A4NotesAreTheWindowsDocument)
{
    // The notes print the saved delivery orders.
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    // The unedited worksheet file is saved, so the ordered quantities become the delivery lines
    // the notes print.
    ASSERT_EQ(run({"save", "--from", scratch("w.csv"), "--stores", "S01,S02", "--date", Day}).status, 0);
    const BatchResult r =
        run({"notes", "a4", "--stores", "S01,S02", "--date", Day, "--no-amount", "--pdf", scratch("a4.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    ScopedRecordingUi ui;
    RecordingNotifier notifier;
    auto canvas = std::make_shared<PrintCanvas>();
    // Gives the window's preview a shared canvas and a show that does nothing, so the pages stay
    // reachable after the window command returns.
    struct Kept : NotePreview {
        std::shared_ptr<PrintCanvas> canvas;
        PrintCanvas& vsp() override { return *canvas; }
        void show() override {}
    };
    // The factory is global. The previous one is put back right after the window command, so later
    // code gets its usual previews.
    const NotePreviewFactory previous = notePreviewFactory();
    notePreviewFactory() = [canvas] {
        auto kept = std::make_unique<Kept>();
        kept->canvas = canvas;
        return std::unique_ptr<NotePreview>(std::move(kept));
    };
    Selection s = windowSelection({"S01", "S02"});
    s.printOrderNoAmt = true;
    fmDPX703_cmdPrintD_Click(s, notifier);
    notePreviewFactory() = previous;
    ASSERT_EQ(canvas->pageCount(), 2);
    canvas->SavePdf(scratch("w.pdf"));
    const QString text = pdfText(scratch("a4.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("鮮奶")));
    EXPECT_EQ(text, pdfText(scratch("w.pdf")));
}

TEST_P(BatchTest, NotesWithNothingToPrintWriteNoFile)
{
    // No delivery row is negative, so there is no return note; no store gives no note at all.
    for (const QStringList& args :
         {QStringList{"notes", "return", "--stores", "all"}, QStringList{"notes", "a4"}}) {
        const BatchResult r = run(args + QStringList{"--date", Day, "--pdf", scratch("n.pdf")});
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("no notes to print"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(scratch("n.pdf")));
    }
}

TEST_P(BatchTest, WorksheetCsvHoldsTheWindowsWorksheet)
{
    const BatchResult r = run({"worksheet", "--stores", "S01", "--date", Day, "--csv", scratch("w.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    RecordingNotifier notifier;
    WorksheetModel sheet;
    // The CSV must hold the model's cells row by row. The header's ninth and tenth cells carry the
    // save stamp and the S01 base column.
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(windowSelection({"S01"}), sheet, notifier));
    const QList<QStringList> rows = csvRows(scratch("w.csv"));
    ASSERT_EQ(rows.size(), sheet.lastRow() + 1);
    EXPECT_EQ(rows[0].mid(0, 8), (QStringList{"編號", "名稱", "單位", "合計", "S01", "配送", "單價", "備註"}));
    for (int row = 0; row <= sheet.lastRow(); ++row)
        for (int col = 0; col < sheet.cols(); ++col)
            EXPECT_EQ(rows[row].value(col), sheet.text(row, col)) << row << "," << col;
    // S01 ordered 12, and the delivery cell is prefilled with 12. The last two cells are empty
    // because no delivery line is saved yet, so S01 has no base.
    EXPECT_EQ(rows[1], (QStringList{"M001", "鮮奶", "瓶", "12", "12", "12", "45.5", "早上送", "", ""}));
    // Then what it was built from: no delivery line stored yet.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^存檔基準 2024/05/17 DPX [0-9A-F]{8}$")).match(rows[0][8]).hasMatch())
        << rows[0][8].toStdString();
    EXPECT_EQ(rows[0][9], QStringLiteral("S01 基準"));
}

TEST_P(BatchTest, SaveRoundTripWithWorksheetCsv)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    QList<QStringList> rows = csvRows(scratch("w.csv"));
    ASSERT_EQ(rows[2][1], QStringLiteral("吐司"));
    rows[2][5] = QStringLiteral(" 6 "); // S01 吐司: ordered 5, deliver 6
    rows[1][7] = QStringLiteral("0");   // S02 鮮奶: ordered 7, deliver none
    rows[1][6] = QStringLiteral("7.0"); // the same ordered quantity in a spreadsheet's own form
    writeBytes(scratch("edited.csv"), csvBytes(rows));

    const BatchResult r =
        run({"save", "--from", scratch("edited.csv"), "--stores", "S01,S02", "--date", Day});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("存檔完成\n"));
    // The zero of a line never stored is not stored.
    EXPECT_EQ(savedLines(), (QStringList{"S01|DPX|吐司|6|32", "S01|DPX|雞蛋|2.5|60", "S01|DPX|鮮奶|12|45.5",
                                         "S02|DPX|奶油|3|85.25"}));

    // Built again, the worksheet shows the saved quantities.
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("again.csv")}).status,
              0);
    const QList<QStringList> again = csvRows(scratch("again.csv"));
    EXPECT_EQ(again[2][5], QStringLiteral("6"));
    EXPECT_EQ(again[1][7], QString());
    // The total 12 is S01's delivered 12 plus nothing for S02, so the column sums delivery cells,
    // not orders, which would give 19.
    EXPECT_EQ(again[1][3], QStringLiteral("12"));
}

TEST_P(BatchTest, BadCellsAreNamedAndNothingIsSaved)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    const QList<QStringList> good = csvRows(scratch("w.csv"));
    struct Case {
        int row, col;
        QString text;
        QString said;
    } cases[] = {
        {2, 5, "abc", "line 3, column 6 (配送): 必需為數字: \"abc\""},
        {1, 5, "", "line 2, column 6 (配送): 必需為數字: \"\""},
        {1, 4, "13", "line 2, column 5 (S01): cannot be edited"},
        {3, 8, "99", "line 4, column 9 (單價): cannot be edited"},
        {4, 1, "奶油X", "line 5, column 2 (名稱): cannot be edited"},
        {2, 7, "NaN", "line 3, column 8 (配送): 必需為數字: \"NaN\""},
        {2, 7, "∞", "line 3, column 8 (配送): 必需為數字: \"∞\""},
        {2, 7, "1e400", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"1e400\""},
        {2, 7, "1e15", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"1e15\""},
        {2, 7, "1.23456789", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"1.23456789\""},
        // Judged on the digits written, not on the double they become (0, 0 and 12).
        {2, 7, "1e-400", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"1e-400\""},
        {2, 7, "-1e-400", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"-1e-400\""},
        {2, 7, "12.00000000000000001",
         "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"12.00000000000000001\""},
        {2, 7, "12.0001", "line 3, column 8 (配送): 超出可存範圍(整數最多 11 位, 小數最多 3 位): \"12.0001\""},
        {1, 6, "7.00000000000000001", "line 2, column 7 (S02): cannot be edited"},
    };
    for (const Case& c : cases) {
        QList<QStringList> rows = good;
        rows[1][5] = QStringLiteral("20"); // a good edit beside the bad one is not saved either
        rows[c.row][c.col] = c.text;
        writeBytes(scratch("bad.csv"), csvBytes(rows));
        const BatchResult r =
            run({"save", "--from", scratch("bad.csv"), "--stores", "S01,S02", "--date", Day});
        EXPECT_EQ(r.status, 1) << c.said.toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("nothing saved\n")));
    }
    // A worksheet of other stores does not take the file at all.
    const BatchResult r = run({"save", "--from", scratch("w.csv"), "--stores", "S01", "--date", Day});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 1: the header is not the worksheet's")))
        << r.err.toStdString();
    EXPECT_TRUE(savedLines().isEmpty());
    // A bad file is a refusal, not a failure, so nothing reaches the error log.
    EXPECT_EQ(errorRecords(), 0);
}

TEST_P(BatchTest, RefusedSignInSaysWhyAndRunsNothing)
{
    // Clearing RFlag on every row of ID_Right is what makes sign-in refuse the clerk's group.
    m_menu->exec(QStringLiteral("UPDATE ID_Right SET RFlag = 'N'"));
    QDir().mkpath(scratch("out"));
    const BatchResult r = run({"worksheet", "--stores", "S01", "--date", Day, "--csv", scratch("w.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("使用者群組沒有執行本程式的權限!\n程式停止執行!\n"));
    EXPECT_FALSE(QFile::exists(scratch("w.csv")));
}

TEST_P(BatchTest, FailureIsStatusTwoAndInTheErrorLog)
{
    // A PDF path in a folder that does not exist makes the write fail rather than be refused. The
    // result is status 2, the failing routine's name in the text, and one error-log record.
    const BatchResult r =
        run({"summary", "--stores", "S01", "--date", Day, "--pdf", scratch("no/such/folder/s.pdf")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("DPX703_Batch_SavePdf"))) << r.err.toStdString();
    EXPECT_EQ(errorRecords(), 1);
}

TEST_P(BatchTest, AllStoresAreTheStoreListsWithSelectAll)
{
    // The fixture's stores fall into two zones: the window's list is grouped.
    ASSERT_EQ(run({"worksheet", "--stores", "all", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    StoreList list;
    // The window's store list, loaded as the window loads it, gives the order and grouping
    // --stores all must reproduce. From column 4 on, each store code is followed by its delivery
    // column.
    frmMenu_LoadStoreList(list);
    ASSERT_TRUE(list.outline());
    QStringList header;
    for (const QString& store : list.SelectedStores(true))
        header << store << QStringLiteral("配送");
    EXPECT_EQ(csvRows(scratch("w.csv")).value(0).mid(4, header.size()), header);

    const BatchResult r = run({"worksheet", "--stores", "S01,S04", "--date", Day, "--csv", scratch("x.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("DPX703: not in the store list: S04\n"));
}

TEST_P(BatchTest, ExpectedConditionsOfTheWorksheet)
{
    // "--types Z" and "--shift 1" come back with the DPX703 prefix. The conditions the window also
    // reports are printed bare.
    struct Case {
        QStringList arguments;
        QString said;
    } cases[] = {
        {{"--date", Day}, "請選擇要配送的分店\n"},
        {{"--date", "", "--stores", "S01"}, "請輸入訂貨日期\n請輸入訂貨日期\n"},
        {{"--date", Day, "--stores", "S01", "--types", "Z"}, "DPX703: unknown material type Z\n"},
        {{"--date", Day, "--stores", "S01", "--shift", "1"},
         "DPX703: this installation does not work per shift: --shift 1\n"},
    };
    for (const Case& c : cases) {
        const BatchResult r = run(QStringList{"worksheet", "--csv", scratch("w.csv")} + c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.err, c.said);
    }
    EXPECT_FALSE(QFile::exists(scratch("w.csv")));
}

TEST_P(BatchTest, AListCutShortByItsLoaderStopsTheJob)
{
    const struct {
        const char* list;
        QStringList breaks;
        QStringList mends;
        QStringList arguments;
        QString loggedAs;
    } cases[] = {
        {"stores",
         {"update Store set ZoneNo = 'A1' where ZoneNo <> 'XXX'",
          "ALTER TABLE Store RENAME COLUMN StoreName TO Shop"},
         {"ALTER TABLE Store RENAME COLUMN Shop TO StoreName"},
         {"--stores", "all"},
         "LoadFG\npvSQL:Select StoreID"},
        {"shifts",
         {"update xxPARAM set ParamValue = 'Y' where ParamID = 'ShiftMatRpt'",
          "ALTER TABLE shift RENAME COLUMN shiftname TO label"},
         {"update xxPARAM set ParamValue = 'N' where ParamID = 'ShiftMatRpt'",
          "ALTER TABLE shift RENAME COLUMN label TO shiftname"},
         {"--stores", "S01", "--shift", "1"},
         "FGLoad\npvSQL:Select shiftid"},
        {"types",
         {"ALTER TABLE MatList RENAME COLUMN MatType TO Kind"},
         {"ALTER TABLE MatList RENAME COLUMN Kind TO MatType"},
         {"--stores", "S01", "--types", "A"},
         "LoadFG\npvSQL:Select distinct MatType"},
    };
    int records = 0;
    // Each case breaks one loader's query, runs the worksheet, then mends it, so the next case
    // starts from a working database.
    for (const auto& c : cases) {
        for (const QString& statement : c.breaks)
            m_main->exec(statement);
        const BatchResult r =
            run(QStringList{"worksheet", "--date", Day, "--csv", scratch("w.csv")} + c.arguments);
        EXPECT_EQ(r.status, 2) << c.list << ": " << r.err.toStdString();
        // Carriage returns are removed because the logged query text uses CRLF, while loggedAs is
        // written with plain line breaks.
        EXPECT_TRUE(QString(r.err).remove(QLatin1Char('\r')).contains(c.loggedAs))
            << c.list << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("unknown")))
            << c.list << ": nothing refused on a cut list";
        EXPECT_FALSE(QFile::exists(scratch("w.csv"))) << c.list;
        // The error log is not cleared between cases, so records counts the running total.
        EXPECT_EQ(errorRecords(), ++records) << c.list << ": logged once, by the loader";
        for (const QString& statement : c.mends)
            m_main->exec(statement);
    }
}

TEST_P(BatchTest, RunsBesideAnOpenWindow)
{
    // The window holds its single-instance lock; a batch run does not need it.
    // Held by this test, or by a window already running for this user: held either way.
    SingleInstance window(app::programName() + QLatin1Char('-') + qEnvironmentVariable("USER"));
    window.acquire();
    // If the batch run took the same lock, it would find it held. Status 0 shows the run goes on
    // without it.
    const BatchResult r = run({"worksheet", "--stores", "S03", "--date", Day, "--csv", scratch("w.csv")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

TEST_P(BatchTest, OtherNoteLayoutsAndTheirHeadings)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    ASSERT_EQ(run({"save", "--from", scratch("w.csv"), "--stores", "S01", "--date", Day}).status, 0);
    struct Case {
        QStringList arguments;
        QString printed;
    } cases[] = {
        {{"notes", "letter"}, "鮮奶"},
        {{"notes", "m1", "--heading", " 總部M1 "}, "總部M1"},
        {{"notes", "hqm"}, "銷貨單"},
    };
    for (const Case& c : cases) {
        // The layout word at index 1 names each PDF, so the cases do not overwrite each other.
        const QString pdf = scratch(c.arguments.at(1) + QStringLiteral(".pdf"));
        const BatchResult r = run(c.arguments + QStringList{"--stores", "S01", "--date", Day, "--pdf", pdf});
        EXPECT_EQ(r.status, 0) << c.arguments.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains(c.printed)) << c.arguments.join(' ').toStdString();
    }
}

// A worksheet file saved after someone else saved some of its lines: each such line is named and
// nothing is saved, unless the command line says which values win; even then only a cell the file
// changed overwrites theirs. A file that lost its base columns is saved against the worksheet as
// built then, as a file without them always was.
TEST_P(BatchTest, AStaleWorksheetFileNamesTheLinesOthersChanged)
{
    // %1 is the file's own S01 鮮奶 value. An untouched cell is named with its base value and the
    // untouched marker.
    const QString milk = QStringLiteral("第 2 行, 第 6 欄 (S01 配送) 鮮奶: 建立時 12, 現在 15, 本檔 %1\n");
    enum Other { Nobody, ChangesMilk, AddsToast }; // S01 鮮奶 saved as 15, S01 吐司 as 4
    // Worked case: the base is 12 and the table now holds 15. A file left at 12 conflicts, and a
    // file at 15 agrees with the table and saves. A file at 20 conflicts unless --overwrite is
    // given. --overwrite on an untouched cell still keeps 15.
    const struct {
        const char* name;
        const char* edit;   // S01 鮮奶 in the file, nullptr: as written
        Other other;        // after the file was written
        const char* option; // --overwrite, --keep-theirs or nothing
        bool withoutBase;
        int status;
        QString said;       // a part of standard error
        QString s01;        // S01 鮮奶 afterwards
        int lines;          // delivery lines afterwards
    } cases[] = {
        {"untouched, unchanged", nullptr, Nobody, nullptr, false, 0, "存檔完成", "12", 3},
        {"edited, unchanged", "20", Nobody, nullptr, false, 0, "存檔完成", "20", 3},
        {"untouched, changed", nullptr, ChangesMilk, nullptr, false, 1, "衝突: " + milk.arg("12 (未修改)"),
         "15", 1},
        {"edited, changed", "20", ChangesMilk, nullptr, false, 1, "衝突: " + milk.arg(20), "15", 1},
        {"edited to theirs, changed", "15", ChangesMilk, nullptr, false, 0, "存檔完成", "15", 3},
        {"untouched, changed, keep theirs", nullptr, ChangesMilk, "--keep-theirs", false, 0,
         "保留對方: " + milk.arg("12 (未修改)") + "存檔完成", "15", 3},
        {"edited, changed, overwrite", "20", ChangesMilk, "--overwrite", false, 0,
         "以本檔覆蓋: " + milk.arg(20) + "存檔完成", "20", 3},
        {"untouched, changed, overwrite", nullptr, ChangesMilk, "--overwrite", false, 0,
         "保留對方: " + milk.arg("12 (未修改)") + "存檔完成", "15", 3},
        {"empty, line added, overwrite", nullptr, AddsToast, "--overwrite", false, 0,
         "保留對方: 第 3 行, 第 6 欄 (S01 配送) 吐司: 建立時 (無), 現在 4, 本檔 0 (未修改)\n存檔完成", "12",
         4},
        {"base removed, changed", nullptr, ChangesMilk, nullptr, true, 0, "存檔完成", "12", 3},
    };
    // A refused save leaves only the one line inserted at the start of the case, hence 1 line in
    // those cases.
    for (const auto& c : cases) {
        // Each case starts from a single saved S01 鮮奶 line of 12, so its base is 12 and no case
        // sees another's saves.
        m_main->exec(QStringLiteral("delete from MATORDER where OrderNo = 'DPX'"));
        m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", "S01"},
                                                    {"OrderDate", QDate(2024, 5, 17)},
                                                    {"OrderNo", "DPX"},
                                                    {"MatNo", "M001"},
                                                    {"MatName", "鮮奶"},
                                                    {"Qty", 12},
                                                    {"MatPrice", 0}});
        ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
        QList<QStringList> rows = csvRows(scratch("w.csv"));
        ASSERT_EQ(rows[1][5], QStringLiteral("12")) << c.name;
        ASSERT_EQ(rows[1][10], QStringLiteral("12")) << c.name << ": the base of S01 鮮奶";
        if (c.edit)
            rows[1][5] = QString::fromUtf8(c.edit);
        if (c.withoutBase)
            for (QStringList& row : rows)
                row = row.mid(0, 9);
        writeBytes(scratch("stale.csv"), csvBytes(rows));
        // The other user's change comes after the file is written, so the file's base no longer
        // matches the table.
        if (c.other == ChangesMilk)
            m_main->exec(QStringLiteral("update MATORDER set Qty = 15 where OrderNo = 'DPX'"));
        // The file's base has no toast line and the file leaves its cell at 0. Even with
        // --overwrite, theirs is kept because the file did not change that cell.
        if (c.other == AddsToast)
            m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", "S01"},
                                                        {"OrderDate", QDate(2024, 5, 17)},
                                                        {"OrderNo", "DPX"},
                                                        {"MatName", "吐司"},
                                                        {"Qty", 4},
                                                        {"MatPrice", 0}});

        QStringList arguments{"save", "--from", scratch("stale.csv"), "--stores", "S01,S02", "--date", Day};
        if (c.option)
            arguments << QString::fromUtf8(c.option);
        const BatchResult r = run(arguments);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << c.name << "\n" << r.err.toStdString();
        const QStringList lines = savedLines();
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_TRUE(lines.contains(QStringLiteral("S01|DPX|鮮奶|") + c.s01 + QStringLiteral("|45.5")) ||
                    lines.contains(QStringLiteral("S01|DPX|鮮奶|") + c.s01 + QStringLiteral("|0")))
            << c.name << "\n" << lines.join('\n').toStdString();
        if (c.other == AddsToast)
            EXPECT_TRUE(lines.contains(QStringLiteral("S01|DPX|吐司|4|0"))) << c.name << ": theirs kept";
        EXPECT_EQ(errorRecords(), 0) << c.name;
    }
}

// The base columns must be whole: a damaged stamp or base is refused, naming where.
TEST_P(BatchTest, ADamagedBaseIsRefused)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    const QList<QStringList> good = csvRows(scratch("w.csv"));
    // In turn: a base cell that no longer fits the stamp, a base cell that is not a number, and a
    // base header naming the wrong store. Then a stamp missing its last part, and a stamp for
    // another day.
    const struct {
        int row, col;
        const char* text;
        const char* said;
    } cases[] = {
        {1, 10, "3", "line 1, column 10: the base stamp does not match the base columns (damaged)"},
        {2, 11, "x", "line 3, column 12: not a quantity (base stamp damaged): \"x\""},
        {0, 11, "S03 基準", "line 1, column 12: the base column of S02 is missing or out of place"},
        {0, 9, "存檔基準 2024/05/17 DPX", "line 1, column 10: the base stamp is damaged"},
        {0, 9, "存檔基準 2024/05/18 DPX 00000000", "line 1, column 10: the file was built for 2024/05/18 DPX, this "
                                                  "save is for 2024/05/17 DPX"},
    };
    for (const auto& c : cases) {
        QList<QStringList> rows = good;
        rows[c.row][c.col] = QString::fromUtf8(c.text);
        writeBytes(scratch("damaged.csv"), csvBytes(rows));
        const BatchResult r = run({"save", "--from", scratch("damaged.csv"), "--stores", "S01,S02", "--date", Day});
        EXPECT_EQ(r.status, 1) << c.said;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("nothing saved\n"))) << r.err.toStdString();
    }
    EXPECT_TRUE(savedLines().isEmpty());
}

// The server goes away in the middle of a batch save: status 2, "存檔失敗", the table as it was.
TEST_P(BatchTest, ServerLostInTheMiddleOfABatchSave)
{
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "a file database cannot go away mid-statement";
    // A line saved beforehand makes the save update an existing row, which is what fires the
    // BEFORE UPDATE trigger below.
    m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", "S01"}, {"OrderDate", QDate(2024, 5, 17)},
                                                {"OrderNo", "DPX"}, {"MatName", "鮮奶"}, {"Qty", 1}});
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    // The trigger ends the save's own server session on its first UPDATE of MATORDER. The table
    // must still hold only the original line with quantity 1.
    m_main->exec(QStringLiteral("CREATE FUNCTION lose() RETURNS trigger AS $$ BEGIN "
                                "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql"));
    m_main->exec(QStringLiteral("CREATE TRIGGER lose BEFORE UPDATE ON MATORDER FOR EACH ROW EXECUTE FUNCTION lose()"));
    QList<QStringList> rows = csvRows(scratch("w.csv"));
    rows[1][5] = QStringLiteral("9");
    writeBytes(scratch("edited.csv"), csvBytes(rows));
    const BatchResult r = run({"save", "--from", scratch("edited.csv"), "--stores", "S01,S02", "--date", Day});
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("存檔失敗"))) << r.err.toStdString();
    EXPECT_EQ(savedLines(), QStringList{"S01|DPX|鮮奶|1|0"});
}

TEST_P(BatchTest, WorksheetAllocatesShortStockIntoTheFileThatSaveTakes)
{
    // 鮮奶: 30 counted the day before, 20 kept as safety stock; S01 ordered 12, S02 7.
    m_main->insert(QStringLiteral("matrpt"),
                   {{"storeid", "DPX"}, {"matname", "鮮奶"}, {"SCDate", QDate(2024, 5, 16)}, {"SCQty", 30}});
    // With --dip-safety-stock the 20 held back may be used too, so 30 covers 12 + 7 = 19 and
    // nothing is short. Without it only 10 is free, so 鮮奶 is short and allocated.
    BatchResult r = run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("a.csv"),
                         "--allocate", "--dip-safety-stock"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("庫存不足 0 項物料"))) << r.err.toStdString();
    r = run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("a.csv"), "--allocate"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("庫存不足 1 項物料, 已分配 1 項"))) << r.err.toStdString();
    // --dip-safety-stock without --allocate is refused with status 1, as parse refuses it.
    EXPECT_EQ(run({"worksheet", "--dip-safety-stock", "--csv", scratch("b.csv")}).status, 1);

    // The allocated file is saved like any other worksheet file.
    ASSERT_EQ(run({"save", "--from", scratch("a.csv"), "--stores", "S01,S02", "--date", Day}).status, 0);
    QStringList milk;
    for (const QString& line : savedLines())
        if (line.contains(QStringLiteral("|鮮奶|")))
            milk << line.section(QLatin1Char('|'), 0, 3);
    // 10 shared 12:7, whole units, the unit left over to the larger remainder.
    EXPECT_EQ(milk, (QStringList{"S01|DPX|鮮奶|6", "S02|DPX|鮮奶|4"}));
}
