/*
 * Drives the frmPrint preview window through a recording UI. The export test checks that the save
 * buttons write files from the window's report and report success through the notice callback and
 * label. It also checks that an unreadable workbook template goes to an error box and that an
 * unopenable target gets a modal frmSure. The second test installs the summary preview window,
 * runs the category summary into it and checks its grid and export buttons before closing it.
 */
#include "ReportFixture.h"
#include "support/WorkbookReaders.h"

#include "dialogs/SummaryPreviewWindow.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmSure.h"
#include "reports/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace
{

// Looks the button up by object name among the singleton window's children.
QPushButton* button(const char* name)
{
    return frmPrint::instance().findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(PreviewWindowExport, ButtonsWriteTheWindowsGridAndTellOfAWorkbookThatCannotBeOpened)
{
    Installation inst;
    // Points the error log into this installation's log folder.
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    ScopedRecordingUi ui;
    QString sureText;
    // Accepts every modal dialog and keeps a frmSure's message text for the later check.
    ui->onModal = [&](QDialog& d) {
        if (auto* sure = qobject_cast<frmSure*>(&d))
            sureText = sure->elaMsg()->text();
        return int(QDialog::Accepted);
    };
    ReportPreview& report = frmPrint::instance().report();
    report.ResetPage(2);
    // "|" separates cells and ";" rows, so the following line is one row of two cells.
    report.vsp().setTableSeparators(QStringLiteral("|;"));
    report.AddFGLine(QStringLiteral("總金額:|1,936;"));
    report.fvHeader = QStringLiteral("分店配送統計表");

    QStringList notices;
    frmPrint::instance().setWrittenNotice([&](const QString& text) { notices << text; });
    const QString csv = inst.root() + QStringLiteral("/out.csv");
    // Queues the path the recording UI hands back to the next save dialog.
    ui->saveAnswers << csv;
    button("cmdSaveDoc")->click();
    // The proposed file name comes from fvHeader plus ".csv".
    EXPECT_EQ(QFileInfo(ui->saveProposals.last()).fileName(), QStringLiteral("分店配送統計表.csv"));
    // The file holds three bytes beyond the single line; the second cell is quoted because it
    // contains a comma.
    EXPECT_EQ(QFile(csv).size(), 3 + QByteArray("總金額:,\"1,936\"\r\n").size());
    // The window and the main window's status panel name the file written.
    EXPECT_EQ(notices, QStringList{QStringLiteral("報表已存檔: ") + csv});
    EXPECT_TRUE(frmPrint::instance().findChild<QLabel*>(QStringLiteral("lblNotice"))->text().endsWith(csv));

    // Junk at the template path makes reading the template fail during the workbook export.
    QFile bad(ReportExport::templatePath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    const QString xls = inst.root() + QStringLiteral("/out.xls");
    ui->saveAnswers << xls;
    button("cmdSaveXLS")->click();
    // The broken template is named, in the error logger's box, not taken for the target's fault.
    EXPECT_EQ(ui->modalShows, 0);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_TRUE(ui->boxes.first().text.contains(QStringLiteral("範本檔 ") + ReportExport::templatePath() +
                                                QStringLiteral(" 無法讀取: ")))
        << ui->boxes.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(xls));
    EXPECT_EQ(notices.size(), 1); // nothing written, nothing told

    // With the template removed, a directory as the target fails at opening the output, which is
    // shown as a modal frmSure rather than an error box.
    QFile::remove(ReportExport::templatePath());
    const QString folder = inst.root() + QStringLiteral("/folder.xls");
    ASSERT_TRUE(QDir().mkpath(folder));
    ui->saveAnswers << folder;
    button("cmdSaveXLS")->click();
    EXPECT_EQ(ui->modalShows, 1);
    EXPECT_TRUE(sureText.startsWith(QStringLiteral("無法開啟輸出檔:") + folder)) << sureText.toStdString();
    EXPECT_EQ(notices.size(), 1);

    // A regular file path now succeeds; the notice names it and no further error box appears.
    ui->saveAnswers << xls;
    button("cmdSaveXLS")->click();
    EXPECT_FALSE(readWorkbook(xls).isNull());
    EXPECT_EQ(notices.last(), QStringLiteral("報表已存檔: ") + xls);
    EXPECT_EQ(ui->boxes.size(), 1);
    // Clears the notice callback and the written state so this singleton window does not carry
    // them into other tests.
    frmPrint::instance().setWrittenNotice({});
    ReportExport::written(QString());
}

class PreviewWindowReport : public ReportFixture
{
};

TEST_P(PreviewWindowReport, TheInstalledWindowShowsTheSummaryWithItsExportButtons)
{
    // The preview setting is saved and put back so the installed window does not affect later
    // tests.
    const SummaryPreview saved = summaryPreview();
    installSummaryPreviewWindow();
    fmDPX703_cmdPrintC_Click(selection({"S01", "S02"}), m_notifier);
    summaryPreview() = saved;
    frmPrint& window = frmPrint::instance();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.report().fvHeader, QStringLiteral("分店配送表-2021/03/05"));
    // Title, date, stores and column titles, a heading for each of the five types, five materials.
    EXPECT_EQ(window.fgList().rowCount(), 14);
    EXPECT_FALSE(button("cmdSaveDoc")->isHidden());
    EXPECT_FALSE(button("cmdSaveXLS")->isHidden());
    window.cmdExit_Click();
    EXPECT_FALSE(window.isVisible());
}

// This window test runs on the SQLite backend only.
INSTANTIATE_TEST_SUITE_P(Backends, PreviewWindowReport, ::testing::Values(Backend::SQLite),
                         testdb::paramName);

} // namespace
