#include "app/Config.h"
#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "support/Installation.h"
#include "support/RecordingUi.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
    inst.writeIni(QStringLiteral("[PARAM]\nCustName=範例連鎖店\nCalendar=\nDateSep=-\nLogoFile=/opt/logo/公司.bmp\n"
                                 "DefUserID=%1\nLong=%2\n[OTHER]\nCustName=錯的\n")
                      .arg(QString(25, u'U'), QString(300, u'長')));
    InitGlobal();
    EXPECT_EQ(CustName, QStringLiteral("範例連鎖店"));
    EXPECT_EQ(Calendar, QStringLiteral("YYYY/MM/DD")) << "an empty key counts as missing";
    EXPECT_EQ(DateSep, QStringLiteral("-"));
    EXPECT_EQ(LogoFile, QStringLiteral("/opt/logo/公司.bmp"));
    EXPECT_EQ(UserID, QString(25, u'U')) << "an INI user id is taken whole";
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("param"), QStringLiteral("long")), QString(255, u'長'));
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("PARAM"), QStringLiteral("Nope")), QString());
    EXPECT_EQ(ReadIniKey(IniPath, QStringLiteral("NOSECTION"), QStringLiteral("CustName")), QString());
    EXPECT_EQ(ReadIniKey(inst.dat() + QStringLiteral("/none.ini"), QStringLiteral("PARAM"), QStringLiteral("x")),
              QString());
}

TEST(Config, InitGlobalTrimsOversizedLogsOnly)
{
    Installation inst;
    const QString log = inst.log() + QStringLiteral("/DPX703.LOG");
    const QString err = inst.log() + QStringLiteral("/DPX703.ERR");
    QFile a(log), b(err);
    a.open(QIODevice::WriteOnly);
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
    EXPECT_EQ(AddPathSep(QString(), QStringLiteral("/")), QString());
    EXPECT_EQ(AddPathSep(QStringLiteral("/a"), QStringLiteral("/")), QStringLiteral("/a/"));
    EXPECT_EQ(AddPathSep(QStringLiteral("/a/"), QStringLiteral("/")), QStringLiteral("/a/"));
}
