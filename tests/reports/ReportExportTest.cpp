/*
 * Tests how ReportExport writes a ReportPreview's grid to a CSV file or an XLS workbook, with the
 * save dialog, message boxes and the "sure" dialog replaced by recordings. SetUp builds a
 * four-column grid from five lines split on "|" and ";", and resets ReportExport::written so each
 * test's first dialog proposes a name in the home folder. The tests queue dialog answers in m_ui
 * and then check several things: the proposed names, the bytes written, the workbook read back as
 * JSON, and the messages recorded in m_ui->boxes or m_sures. The failure cases also read back the
 * DPX703.ERR log in the installation's log folder.
 */
#include "support/WorkbookReaders.h"

#include "app/globals.h"
#include "platform/FileReplace.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreview.h"
#include "spreadsheet/XlsTemplateAppender.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

/**
 * Makes \a path a target that cannot be written: a read-only file holding "keep", or where
 * permissions do not bind (running as root) a folder of that name.
 */
void lock(const QString& path)
{
    // As root a read-only mode does not stop a write, so a directory takes the file's place.
    // Opening it then fails with EISDIR, which the unwritable-target test expects in that case.
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    }
    writeBytes(path, "keep");
    // Owner-read only, so opening the file for writing fails with EACCES for an ordinary user.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
}

bool untouched(const QString& path)
{
    // Holds for both forms lock() can leave: the root's directory, or the file still holding
    // exactly "keep".
    return QFileInfo(path).isDir() || bytesOf(path) == QByteArray("keep");
}

class ReportExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The export's failure paths log here, and the tests read the file back with readCp950.
        ErrPath = m_inst.log() + QStringLiteral("/DPX703.ERR");
        m_report.vsp().setTableSeparators(QStringLiteral("|;"));
        // The argument is the column count: ResetPage(3) later gives the name row F0, F1, F2.
        m_report.ResetPage(4);
        // Set again after ResetPage, so that AddFGLine splits on "|" and ";" whatever ResetPage
        // left behind.
        m_report.vsp().setTableSeparators(QStringLiteral("|;"));
        // The slashes matter: the proposed file name turns "2021/03/05" into "2021-03-05".
        m_report.fvHeader = QStringLiteral("分店配送表-2021/03/05");
        for (const QString& line : lines())
            m_report.AddFGLine(line);
        // Records the text instead of showing a dialog. The unwritable-target test expects its
        // message here and not in m_ui->boxes.
        m_sure = [this](const QString& text) { m_sures << text; };
        ReportExport::written(QString()); // no export yet: the dialogs start at home
    }
    void TearDown() override { ReportExport::written(QString()); }

    static QStringList lines()
    {
        // The lines cover five cases: a line with no separator, the header, a cell with a quote,
        // comma and line break, a cell padded with spaces and no closing ";", and a total that
        // holds a comma.
        return {QStringLiteral("分店配送統計表"), QStringLiteral("料號|物料品稱|總計|單位;"),
                QStringLiteral("M006|Joe's \"Best\", tea\nnew|1|包;"), QStringLiteral(" M001 |鮮奶|17|瓶"),
                QStringLiteral("總金額:2,214")};
    }
    /** The grid as the spreadsheet holds it: every cell trimmed. */
    static QList<QStringList> trimmedRows()
    {
        // Lines with a single cell are padded with empty cells up to the four columns.
        return {{"分店配送統計表", "", "", ""},
                {"料號", "物料品稱", "總計", "單位"},
                {"M006", "Joe's \"Best\", tea\nnew", "1", "包"},
                {"M001", "鮮奶", "17", "瓶"},
                {"總金額:2,214", "", "", ""}};
    }
    QString out(const QString& name) const { return m_inst.root() + QLatin1Char('/') + name; }
    void useTemplate(const QString& fixture)
    {
        // The template sits where ReportExport looks for it, so the XLS export appends to a copy
        // of it.
        ASSERT_TRUE(QFile::copy(xlsData(fixture), ReportExport::templatePath()));
    }

    Installation m_inst;
    // Serves queued saveAnswers. An empty answer acts as a cancel. It records every proposed name
    // and suffix and every message box.
    ScopedRecordingUi m_ui;
    ReportPreview m_report;
    QStringList m_sures;
    ReportExport::SureDialog m_sure;
};

TEST_F(ReportExportTest, ProposesTheTitleWithItsSlashesReplacedOrTheProgramName)
{
    // No answers are queued, so both dialogs are cancelled. Once the header is cleared, the XLS
    // proposal falls back to the program's name.
    ReportExport::cmdSaveDoc(m_report);
    m_report.fvHeader.clear();
    ReportExport::cmdSaveXLS(m_report, m_sure);
    const QString home = QDir::homePath() + QLatin1Char('/');
    EXPECT_EQ(m_ui->saveProposals,
              (QStringList{home + "分店配送表-2021-03-05.csv", home + "DPX703報表輸出.xls"}));
    EXPECT_EQ(m_ui->saveSuffixes, (QStringList{"csv", "xls"}));
    // Cancelled both times: nothing written, nothing said.
    EXPECT_TRUE(m_ui->boxes.isEmpty());
    EXPECT_TRUE(m_sures.isEmpty());
    EXPECT_FALSE(QFile::exists(ErrPath));
    // The export does not fill the header back in after using the fallback name.
    EXPECT_EQ(m_report.fvHeader, QString());
}

TEST_F(ReportExportTest, CsvHoldsEveryRowWithAllCellsAsTheyWere)
{
    // The old content proves the file is truncated and replaced, not appended to.
    writeBytes(out("report.csv"), "old content");
    m_ui->saveAnswers << out("report.csv");
    EXPECT_EQ(ReportExport::cmdSaveDoc(m_report), out("report.csv"));
    const QByteArray bytes = bytesOf(out("report.csv"));
    // A UTF-8 byte-order mark comes before the first row.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QList<QStringList> expected = trimmedRows();
    expected[3][0] = QStringLiteral(" M001 "); // the CSV keeps spaces
    EXPECT_EQ(readCsv(out("report.csv")), expected);
    // A field holding a quote, a comma or a line break is quoted as a whole, with its inner quotes
    // doubled.
    EXPECT_TRUE(bytes.contains("\"Joe's \"\"Best\"\", tea\nnew\""));
    // The one-cell total row is padded to four fields and ends with CRLF. It is quoted because it
    // holds a comma.
    EXPECT_TRUE(bytes.endsWith("\"總金額:2,214\",,,\r\n"));
    EXPECT_TRUE(m_ui->boxes.isEmpty());
}

// The dialog is given the suffix, so the name it asked about before replacing a file is the name
// returned; the export writes exactly that name and adds nothing behind the dialog's back.
TEST_F(ReportExportTest, TheNameTheDialogReturnsIsTheNameWrittenAndTheNextDialogStartsBesideIt)
{
    // If ".csv" were added to the answer, this file would be overwritten without the dialog ever
    // asking about it.
    writeBytes(out("x.csv"), "keep");
    m_ui->saveAnswers << out("x");
    EXPECT_EQ(ReportExport::cmdSaveDoc(m_report), out("x"));
    EXPECT_TRUE(QFile::exists(out("x")));
    EXPECT_EQ(bytesOf(out("x.csv")), QByteArray("keep"));

    // The next export starts in the folder of the last file written, a folder that has vanished
    // sends it home again, and a cancelled dialog writes nothing and tells of nothing.
    const QString sub = out("exports");
    ASSERT_TRUE(QDir().mkpath(sub));
    // The answers trace as follows. The first is a cancel, and the proposal sits beside x in root.
    // Next r.xls is written, still proposed in root. Another cancel follows, now proposed in sub.
    // The last cancel comes after sub is removed, and that proposal falls back to home.
    m_ui->saveAnswers << QString() << sub + QStringLiteral("/r.xls") << QString() << QString();
    ReportExport::cmdSaveDoc(m_report);
    EXPECT_EQ(ReportExport::cmdSaveXLS(m_report, m_sure), sub + QStringLiteral("/r.xls"));
    EXPECT_EQ(ReportExport::cmdSaveXLS(m_report, m_sure), QString());
    ASSERT_TRUE(QDir(sub).removeRecursively());
    ReportExport::cmdSaveDoc(m_report);
    EXPECT_EQ(m_ui->saveProposals,
              (QStringList{QDir::homePath() + "/分店配送表-2021-03-05.csv",
                           m_inst.root() + "/分店配送表-2021-03-05.csv",
                           m_inst.root() + "/分店配送表-2021-03-05.xls", sub + "/分店配送表-2021-03-05.xls",
                           QDir::homePath() + "/分店配送表-2021-03-05.csv"}));
}

TEST_F(ReportExportTest, CsvThatCannotBeWrittenIsLoggedAndLeftAlone)
{
    lock(out("locked.csv"));
    m_ui->saveAnswers << out("locked.csv");
    ReportExport::cmdSaveDoc(m_report);
    EXPECT_TRUE(untouched(out("locked.csv")));
    // Exactly one message box is shown, and the log names the handler that failed.
    EXPECT_EQ(m_ui->boxes.size(), 1);
    EXPECT_TRUE(readCp950(ErrPath).contains(QStringLiteral("frmPrint_cmdSaveDoc_Click")));
}

TEST_F(ReportExportTest, NewWorkbookHasTheNameRowAndTrimmedTexts)
{
    writeBytes(out("report.xls"), "old content");
    m_ui->saveAnswers << out("report.xls");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    QString error;
    const QJsonDocument book = readWorkbook(out("report.xls"), &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    ASSERT_EQ(book.object().value("sheets").toArray().size(), 1);
    // A new workbook starts with a name row F0..F3 above the trimmed cells, unlike the CSV.
    QList<QStringList> expected{{"F0", "F1", "F2", "F3"}};
    expected += trimmedRows();
    EXPECT_EQ(sheetTexts(sheetNamed(book, "REPORT")), expected);
    EXPECT_TRUE(m_sures.isEmpty());
}

TEST_F(ReportExportTest, EmptyGridGivesNameRowOnlyAndAnEmptyCsv)
{
    // Three columns and no lines: the CSV gets only the byte-order mark, and the workbook gets
    // only the name row.
    m_report.ResetPage(3);
    m_ui->saveAnswers << out("empty.xls") << out("empty.csv");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    ReportExport::cmdSaveDoc(m_report);
    const QJsonDocument book = readWorkbook(out("empty.xls"));
    EXPECT_EQ(sheetTexts(sheetNamed(book, "REPORT")), (QList<QStringList>{{"F0", "F1", "F2"}}));
    EXPECT_EQ(bytesOf(out("empty.csv")), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(ReportExportTest, TemplateCopyGetsTheRowsBelowItsOwnAndKeepsTheRest)
{
    useTemplate(QStringLiteral("Report.xls"));
    const QByteArray templateBytes = bytesOf(ReportExport::templatePath());
    writeBytes(out("fromtemplate.xls"), "old content");
    m_ui->saveAnswers << out("fromtemplate.xls");
    ReportExport::cmdSaveXLS(m_report, m_sure);
    // The export writes into a copy, so the template's bytes stay the same.
    EXPECT_EQ(bytesOf(ReportExport::templatePath()), templateBytes);

    QString error;
    const QJsonDocument book = readWorkbook(out("fromtemplate.xls"), &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonObject report = sheetNamed(book, "REPORT");
    const QList<QStringList> rows = sheetTexts(report);
    // The template's own two rows come first, then the report's five rows. The bold on cell (0,0)
    // and the 說明 sheet are kept as well.
    ASSERT_EQ(rows.size(), 2 + 5);
    EXPECT_EQ(rows.at(0).at(0), QStringLiteral("分店配送統計表"));
    EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{"公司：", "範例連鎖店"}));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(rows.at(2 + r).mid(0, 4), trimmedRows().at(r)) << "row " << r;
    EXPECT_TRUE(report.value("bold").toArray().contains(QJsonArray{0, 0}));
    EXPECT_FALSE(sheetNamed(book, QStringLiteral("說明")).isEmpty());
    EXPECT_TRUE(m_sures.isEmpty());
}

// A template copied from a Windows installation keeps its name's case there: it is found all the same.
TEST_F(ReportExportTest, TemplateIsFoundWhateverTheCaseOfItsName)
{
    // Only the upper-case name exists in the template's folder, and templatePath() returns it.
    const QString upper =
        QFileInfo(ReportExport::templatePath()).absolutePath() + QStringLiteral("/REPORT.XLS");
    ASSERT_TRUE(QFile::copy(xlsData(QStringLiteral("Report.xls")), upper));
    EXPECT_EQ(ReportExport::templatePath(), upper);
    m_ui->saveAnswers << out("upper.xls");
    EXPECT_EQ(ReportExport::cmdSaveXLS(m_report, m_sure), out("upper.xls"));
    const QList<QStringList> rows = sheetTexts(sheetNamed(readWorkbook(out("upper.xls")), "REPORT"));
    ASSERT_EQ(rows.size(), 2 + 5);
    EXPECT_EQ(rows.at(1).mid(0, 2), (QStringList{"公司：", "範例連鎖店"}));
}

TEST_F(ReportExportTest, UnwritableTargetGivesTheCannotOpenDialogAndWritesNothing)
{
    // One round has no template and one has a template. The target is t0.xls, then t10.xls, from
    // the length of "Report.xls".
    for (const QString& templateFixture : {QString(), QStringLiteral("Report.xls")}) {
        SCOPED_TRACE(templateFixture.toStdString());
        // Clears the template left by the previous round.
        QFile::remove(ReportExport::templatePath());
        if (!templateFixture.isEmpty())
            useTemplate(templateFixture);
        const QString target = out(QStringLiteral("t%1.xls").arg(templateFixture.size()));
        lock(target);
        m_sures.clear();
        m_ui->saveAnswers << target;
        ReportExport::cmdSaveXLS(m_report, m_sure);
        // lock() leaves a folder of that name for root, whom a file's mode does not stop.
        EXPECT_EQ(m_sures, QStringList{QStringLiteral("無法開啟輸出檔:") + target + QStringLiteral("\r\n") +
                                       fileWriteReason(::geteuid() == 0 ? EISDIR : EACCES)});
        EXPECT_TRUE(untouched(target));
    }
    // An unwritable target goes only to the sure dialog; no message box is shown.
    EXPECT_TRUE(m_ui->boxes.isEmpty());
}

// A template that cannot serve is the installation's to mend: the message names the template,
// not the file the clerk chose, and the error log keeps it.
TEST_F(ReportExportTest, ABrokenTemplateIsNamedAndLoggedAndNothingIsWritten)
{
    const QByteArray whole = bytesOf(xlsData(QStringLiteral("Report.xls")));
    // Same size as the fixture, filled from an arithmetic sequence, so it has a plausible length
    // but no workbook inside.
    QByteArray noise(whole.size(), '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    // Each case builds a broken template and gives a part of the expected message. An empty reason
    // checks only the common part of the message.
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        const char* reason; // a part of the message after the template's name
    } cases[] = {
        {"empty", [](const QString& p) { writeBytes(p, QByteArray()); }, "empty"},
        {"truncated", [&](const QString& p) { writeBytes(p, whole.left(3000)); }, ""},
        {"random bytes", [&](const QString& p) { writeBytes(p, noise); }, ""},
        {"no REPORT sheet",
         [](const QString& p) { QFile::copy(xlsData(QStringLiteral("NoReportSheet.xls")), p); }, "REPORT"},
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         "not a regular file"},
        {"a device", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); },
         "not a regular file"},
        {"over the limit",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             // One byte over XlsTemplateAppender's limit, so the size check rejects the file
             // before any of it is read.
             f.resize(XlsTemplateAppender::TemplateFileLimit + 1);
         },
         "larger than"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString templ = ReportExport::templatePath();
        QFile::remove(templ);
        c.make(templ);
        // exists() follows the link to /dev/zero. isSymLink() is a fallback check that the case's
        // file was made.
        ASSERT_TRUE(QFileInfo(templ).exists() || QFileInfo(templ).isSymLink());
        // Targets are b0.xls, b1.xls and so on, one per case.
        const QString target = out(QStringLiteral("b%1.xls").arg(i++));
        m_ui->boxes.clear();
        m_sures.clear();
        m_ui->saveAnswers << target;
        ReportExport::cmdSaveXLS(m_report, m_sure);
        // Unlike an unwritable target, a broken template goes to a message box and not to the sure
        // dialog.
        EXPECT_TRUE(m_sures.isEmpty());
        ASSERT_EQ(m_ui->boxes.size(), 1);
        const QString said = QStringLiteral("範本檔 ") + templ + QStringLiteral(" 無法讀取: ");
        EXPECT_TRUE(m_ui->boxes.first().text.contains(said)) << m_ui->boxes.first().text.toStdString();
        EXPECT_TRUE(m_ui->boxes.first().text.contains(QString::fromUtf8(c.reason)))
            << m_ui->boxes.first().text.toStdString();
        // The chosen file is never created.
        EXPECT_FALSE(QFile::exists(target));
    }
    const QString log = readCp950(ErrPath);
    // Each case leaves one log entry, counted both by the handler name and by the template's path.
    EXPECT_EQ(log.count(QStringLiteral("Save2SampleXLS")), i);
    EXPECT_EQ(log.count(QStringLiteral("範本檔 ") + ReportExport::templatePath()), i);
}

} // namespace
