/*
 * Tests how InitGlobal reads IDPARAM.INI into the program's globals. It covers the defaults when
 * the file is missing, unusual values, and files that are not ordinary INI files. It also checks
 * log trimming at start and the path helpers. Each test makes its own Installation.
 */
#include "app/Config.h"
#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "platform/IniDocument.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Without an INI every setting takes its default, the paths hang off the bin folder, and the
// working folder becomes bin. The user id is the login name cut to 20 characters.
TEST(Config, NoIniGivesTheDefaultsAndThePaths)
{
    Installation inst;
    InitGlobal();
    EXPECT_EQ(Calendar, QStringLiteral("YYYY/MM/DD"));
    EXPECT_EQ(DateSep, QStringLiteral("/"));
    EXPECT_EQ(UserID, GetWinUserName().left(20));
    EXPECT_TRUE(CustName.isEmpty());
    EXPECT_TRUE(LogoFile.isEmpty());
    EXPECT_EQ(DateQuote, QStringLiteral("'"));
    EXPECT_EQ(IniPath, inst.bin() + QStringLiteral("/../DAT/IDPARAM.INI"));
    EXPECT_EQ(LogPath, inst.bin() + QStringLiteral("/../LOG/DPX703.LOG"));
    EXPECT_EQ(ErrPath, inst.bin() + QStringLiteral("/../LOG/DPX703.ERR"));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(inst.bin()).canonicalPath());
}

TEST(Config, ChineseValuesLongKeysAndEmptyCalendar)
{
    Installation inst;
    // A 25-character user id, a 300-character value, and a second section repeating CustName show
    // what is kept. Only [PARAM] is read.
    inst.writeIni(QStringLiteral("[PARAM]\nCustName=範例連鎖店\nCalendar=\nDateSep=-\nLogoFile=/opt/logo/公司.bmp\n"
                                 "DefUserID=%1\nLong=%2\n[OTHER]\nCustName=錯的\n")
                      .arg(QString(25, u'U'), QString(300, u'長')));
    InitGlobal();
    EXPECT_EQ(CustName, QStringLiteral("範例連鎖店"));
    EXPECT_EQ(Calendar, QStringLiteral("YYYY/MM/DD")) << "an empty key counts as missing";
    EXPECT_EQ(DateSep, QStringLiteral("-"));
    EXPECT_EQ(LogoFile, QStringLiteral("/opt/logo/公司.bmp"));
    EXPECT_EQ(UserID, QString(25, u'U')) << "an INI user id is taken whole";
    // Section and key match regardless of case, and the 300-character value comes back cut to 255.
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("param"), QStringLiteral("long")), QString(255, u'長'));
    // A missing key, a missing section, and a missing file each give an empty string.
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("PARAM"), QStringLiteral("Nope")), QString());
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("NOSECTION"), QStringLiteral("CustName")), QString());
    EXPECT_EQ(ReadIniKey(inst.dat() + QStringLiteral("/none.ini"), QStringLiteral("PARAM"), QStringLiteral("x")),
              QString());
}

// An IDPARAM.INI that is no INI file (a pipe, a device, a folder, megabytes) would hold the start
// forever or fill memory: it is read as a missing one, and the error log says why.
TEST(Config, AnIniThatIsNoIniFileIsLoggedAndReadAsMissing)
{
    const QByteArray settings = "[PARAM]\r\nCustName=ABC\r\nCalendar=CC/MM/DD\r\n";
    // The settings, then one comment line up to \a size bytes.
    const auto write = [&settings](const QString& path, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is the settings, a ';', padding and CRLF, which is three bytes beyond the
        // padding. So the padding is size minus the settings minus 3, and the file is exactly size
        // bytes.
        f.write(settings + ';' + QByteArray(size - settings.size() - 3, 'x') + "\r\n");
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        // Only the file at exactly FileLimit is taken; one byte more is refused like the pipe, the
        // device and the folder.
        bool taken;
    } cases[] = {
        {"at the limit", [&](const QString& p) { write(p, IniDocument::FileLimit); }, true},
        {"over the limit", [&](const QString& p) { write(p, IniDocument::FileLimit + 1); }, false},
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, false},
        {"a device", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }, false},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, false},
    };
    for (const auto& c : cases) {
        Installation inst;
        ScopedRecordingUi ui;
        const QString ini = inst.dat() + QStringLiteral("/IDPARAM.INI");
        c.make(ini);
        InitGlobal();
        // A refused file reads as missing: no customer name, the default calendar, and ReadIniKey
        // agrees with the global.
        EXPECT_EQ(CustName, c.taken ? QStringLiteral("ABC") : QString()) << c.what;
        EXPECT_EQ(Calendar, c.taken ? QStringLiteral("CC/MM/DD") : QStringLiteral("YYYY/MM/DD")) << c.what;
        EXPECT_EQ(ReadIniKey(ini, QStringLiteral("PARAM"), QStringLiteral("CustName")), CustName) << c.what;
        const QString log = readCp950(ErrPath);
        // Each refused file leaves one log line naming IniPath and shows one message box; a taken
        // file leaves neither.
        EXPECT_EQ(log.contains(QStringLiteral("設定檔 ") + IniPath + QStringLiteral(" 無法讀取: ")), !c.taken)
            << c.what << "\n" << log.toStdString();
        EXPECT_EQ(ui->boxes.size(), c.taken ? 0 : 1) << c.what;
    }
    Calendar = QStringLiteral("YYYY/MM/DD");
}

TEST(Config, InitGlobalTrimsOversizedLogsOnly)
{
    Installation inst;
    const QString log = inst.log() + QStringLiteral("/DPX703.LOG");
    const QString err = inst.log() + QStringLiteral("/DPX703.ERR");
    QFile a(log), b(err);
    a.open(QIODevice::WriteOnly);
    // The log is one byte over 1024000 and is removed; the error log is exactly 1024000 and stays.
    a.write(QByteArray(1024001, 'x'));
    a.close();
    b.open(QIODevice::WriteOnly);
    b.write(QByteArray(1024000, 'x'));
    b.close();
    InitGlobal();
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(err));
}

TEST(Utilities, PathsAndSeparators)
{
    Installation inst;
    EXPECT_TRUE(IsDir(inst.dat()));
    EXPECT_FALSE(IsFile(inst.dat()));
    EXPECT_FALSE(IsDir(inst.dat() + QStringLiteral("/none")));
    EXPECT_FALSE(IsFile(QString()));
    inst.writeIni(QStringLiteral("[PARAM]\n"));
    EXPECT_TRUE(IsFile(inst.dat() + QStringLiteral("/IDPARAM.INI")));
    // AddPathSep appends the separator only when the path lacks it, and leaves an empty path
    // empty.
    EXPECT_EQ(AddPathSep(QString(), QStringLiteral("/")), QString());
    EXPECT_EQ(AddPathSep(QStringLiteral("/a"), QStringLiteral("/")), QStringLiteral("/a/"));
    EXPECT_EQ(AddPathSep(QStringLiteral("/a/"), QStringLiteral("/")), QStringLiteral("/a/"));
}
