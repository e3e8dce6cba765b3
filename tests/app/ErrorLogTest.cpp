/*
 * Tests the error log and the trace log. They check the exact layout of an error record, the Cp950
 * bytes written, and the beep, box and pointer reset recorded through ScopedRecordingUi. They also
 * check the silent and reply variants, and that a missing folder or a read-only file makes no
 * write and no failure. The remaining tests cover the size limit and the routing of SQL driver
 * warnings from standard error into the trace log.
 */
#include "app/ErrorLog.h"
#include "app/globals.h"
#include "platform/Failure.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QFile>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(ErrorRecord, IsSixCrLfLinesWithReservedSignPosition)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9));
    // The record uses a two-digit year and ends every line with CRLF. The code field keeps a blank
    // where a minus sign would stand, so 5 prints after two spaces. The message is indented five
    // spaces, and an empty line closes the record.
    EXPECT_EQ(errlog::record(QStringLiteral("sub_Main"), 5, QStringLiteral("Invalid procedure call or argument"), when),
              QStringLiteral("**記錄時間 - 26/03/05, 07:08:09 \r\n"
                             "處理程序: (sub_Main)\r\n"
                             "執行錯誤, 代碼:  5\r\n"
                             "訊息: \r\n"
                             "     Invalid procedure call or argument\r\n"
                             "\r\n"));
    // A negative code fills the reserved sign position, leaving a single space after the colon.
    EXPECT_TRUE(errlog::boxText(QStringLiteral("x"), -2147467259, QStringLiteral("m"))
                    .contains(QStringLiteral("代碼: -2147467259\r\n")));
}

TEST(ErrorRecord, ErrLogWritesCp950BeepsShowsBoxAndResetsPointer)
{
    Installation inst;
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    ScopedRecordingUi ui;
    try {
        throw Failure(-2147217900, QStringLiteral("語法錯誤 near 'x'"));
    } catch (...) {
        // ErrLog called inside a catch takes the current Failure's number and text for the record.
        ErrLog(QStringLiteral("fmDPX0509_cmdSave_Click"));
    }
    const QByteArray raw = bytesOf(ErrPath);
    EXPECT_FALSE(raw.contains("\xef\xbb\xbf")) << "no byte-order mark";
    const QString text = readCp950(ErrPath);
    EXPECT_TRUE(text.startsWith(QStringLiteral("**記錄時間 - ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("處理程序: (fmDPX0509_cmdSave_Click)\r\n執行錯誤, 代碼: -2147217900\r\n"
                                             "訊息: \r\n     語法錯誤 near 'x'\r\n\r\n")));
    // Big5 bytes of 處理程序, not UTF-8.
    EXPECT_TRUE(raw.contains(QByteArray("\xB3\x42\xB2\x7A\xB5\x7B\xA7\xC7")));
    // One error gives one beep, one box titled for the program with the exclamation icon, and one
    // reset of the mouse pointer.
    EXPECT_EQ(ui->beeps, 1);
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_EQ(ui->boxes[0].title, QStringLiteral("總部配送作業"));
    EXPECT_EQ(ui->boxes[0].icon, UiServices::Icon::Exclamation);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("處理程序: (fmDPX0509_cmdSave_Click)\r\n")));
    EXPECT_EQ(ui->pointerResets, 1);
}

TEST(ErrorRecord, SilentAndReplyUseTheNumbersOwnText)
{
    Installation inst;
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    ScopedRecordingUi ui;
    try {
        // The record shows the text of the failure number itself, not the path passed to Failure.
        throw Failure(failure::FileNotFound, QStringLiteral("/x/y.txt"));
    } catch (...) {
        ErrLogSilent(QStringLiteral("getParamValue"));
        // Both calls write a record, but only the reply variant beeps and shows a box; it returns
        // the box's answer.
        EXPECT_EQ(ErrLogReply(QStringLiteral("frmPrint_cmdPrint_Click")), UiServices::Ok);
    }
    const QString text = readCp950(ErrPath);
    EXPECT_EQ(text.count(QStringLiteral("     File not found\r\n")), 2);
    EXPECT_EQ(ui->boxes.size(), 1) << "the silent logger shows nothing";
    EXPECT_EQ(ui->beeps, 1);
}

TEST(ErrorRecord, ProcedureNameWithCrLfBreaksTheSecondLine)
{
    const QString rec = errlog::boxText(QStringLiteral("basADOFG_LoadFG\r\npvSQL:SELECT 1"), 1, QStringLiteral("m"));
    // The procedure name is written as given, so its CRLF breaks the second line.
    EXPECT_TRUE(rec.startsWith(QStringLiteral("處理程序: (basADOFG_LoadFG\r\npvSQL:SELECT 1)\r\n")));
}

TEST(ErrorRecord, MissingLogFolderStillShowsTheBoxAndWritesNothing)
{
    // The installation is made without its log folder.
    Installation inst(false);
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    LogPath = inst.log() + QStringLiteral("/DPX703.LOG");
    ScopedRecordingUi ui;
    // Without a log folder the box still appears, neither log is created, and nothing throws.
    ErrLog(QStringLiteral("InitGlobal"), ErrorInfo{75, QStringLiteral("Path/File access error")});
    WriteLog(QStringLiteral("ConnectADO:1"));
    EXPECT_FALSE(QFile::exists(ErrPath));
    EXPECT_FALSE(QFile::exists(LogPath));
    ASSERT_EQ(ui->boxes.size(), 1);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("     Path/File access error\r\n")));
}

TEST(ErrorRecord, ReadOnlyLogIsLeftAloneAndNothingFails)
{
    Installation inst;
    ErrPath = inst.log() + QStringLiteral("/DPX703.ERR");
    QFile f(ErrPath);
    f.open(QIODevice::WriteOnly);
    f.write("old\r\n");
    f.close();
    // With a read-only log the box is shown and the old content stays.
    f.setPermissions(QFileDevice::ReadOwner);
    ScopedRecordingUi ui;
    ErrLog(QStringLiteral("x"), ErrorInfo{5, QStringLiteral("m")});
    EXPECT_EQ(ui->boxes.size(), 1);
    if (geteuid() != 0) // root writes through the read-only bit
        EXPECT_EQ(bytesOf(ErrPath), QByteArray("old\r\n"));
}

TEST(TraceLog, LineHasFourDigitYearAndArrow)
{
    // A trace line has a four-digit year, an arrow before the text, and a CRLF.
    EXPECT_EQ(errlog::traceLine(QStringLiteral("連線失敗"), QDateTime(QDate(2026, 12, 1), QTime(23, 4, 5))),
              QStringLiteral("2026-12-01 23:04:05 => 連線失敗\r\n"));
    Installation inst;
    LogPath = inst.log() + QStringLiteral("/DPX703.LOG");
    WriteLog(QStringLiteral("一"));
    // A line written to another path does not reach LogPath, so the default log holds one and
    // three in order. The split leaves an empty last piece after the final CRLF.
    WriteLog(QStringLiteral("二"), inst.log() + QStringLiteral("/OTHER.LOG"));
    WriteLog(QStringLiteral("三"));
    const QStringList lines = readCp950(LogPath).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" => 一")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" => 三")));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(TraceLog, LimitLogSizeKeepsExactlyTheLimit)
{
    Installation inst;
    struct Case {
        qint64 size;
        bool survives;
    };
    for (const Case c : {Case{1024000, true}, Case{1024001, false}, Case{0, true}}) {
        const QString path = inst.log() + QStringLiteral("/T.LOG");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(c.size, 'x'));
        f.close();
        // With 1000 as the limit, a file over 1024000 bytes is deleted, while exactly 1024000
        // bytes and an empty file stay.
        LimitLogSize(path, 1000);
        EXPECT_EQ(QFile::exists(path), c.survives) << c.size;
    }
    LimitLogSize(inst.log() + QStringLiteral("/missing.LOG"), 1000); // ignored
}

// The SQL drivers' own lines go to the trace log; standard error keeps everything else.
TEST(TraceLog, TakesTheDriversNoiseOffStandardError)
{
    Installation inst;
    LogPath = inst.log() + QStringLiteral("/DPX703.LOG");
    routeDriverNoiseToTraceLog();
    const QString errFile = inst.log() + QStringLiteral("/stderr.txt");
    // Flushing before redirecting and again before restoring keeps buffered output on the right
    // descriptor. The saved copy puts standard error back afterwards.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* capture = fopen(QFile::encodeName(errFile).constData(), "w");
    dup2(fileno(capture), STDERR_FILENO);
    qWarning("QPSQLDriver::rollbackTransaction: Database not open");
    qWarning("QSqlQuery::exec: database not open");
    qWarning("a warning of its own");
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    fclose(capture);
    const QByteArray err = bytesOf(errFile);
    // The driver lines leave standard error and appear in the trace log, while the program's own
    // warning stays on standard error.
    EXPECT_FALSE(err.contains("QPSQLDriver")) << err.constData();
    EXPECT_FALSE(err.contains("QSqlQuery")) << err.constData();
    EXPECT_TRUE(err.contains("a warning of its own")) << err.constData();
    const QString trace = readCp950(LogPath);
    EXPECT_TRUE(trace.contains(QStringLiteral("=> QPSQLDriver::rollbackTransaction: Database not open"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("QSqlQuery::exec: database not open")));
}
