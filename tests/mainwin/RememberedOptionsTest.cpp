/*
 * Tests how RememberedOptions saves and loads the window's options through the settings store. The
 * values live under section DPX and key group DPX703: chkCheckSCQty is written as Y or N, the
 * other boxes as 1 or 0. The tests also cover which values survive a renamed program, malformed
 * values that read back as absent or unticked, the default delivery folder that is shown but never
 * stored, and the width-x-height-plus-position text used for the window geometry.
 */
#include "mainwin/RememberedOptions.h"

#include "SettingsFixture.h"
#include "app/globals.h"
#include "platform/SettingsStore.h"
#include "support/Installation.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(RememberedOptions, RoundTripThroughTheSettingsStore)
{
    // Each test gets its own installation and settings directory, so nothing remembered leaks
    // between tests.
    Installation installation;
    ScopedSettingsDir dir;
    RememberedOptions::saveMatType(QStringLiteral("'A','O''Neil'"));
    RememberedOptions::saveM1Printer(QStringLiteral("EPSON LQ-690"));
    RememberedOptions::saveCheckSCQty(true);
    RememberedOptions::savePrintOrderNoAmt(true);
    RememberedOptions::saveSelectAll(false);
    RememberedOptions::savePrintDMatRemark(true);
    RememberedOptions::saveSendFileDir(QStringLiteral("/srv/ftp/update"));

    const RememberedOptions o = RememberedOptions::load();
    EXPECT_EQ(o.matType, QStringLiteral("'A','O''Neil'"));
    EXPECT_EQ(o.m1Printer, QStringLiteral("EPSON LQ-690"));
    EXPECT_TRUE(o.checkSCQty);
    EXPECT_TRUE(o.printOrderNoAmt);
    EXPECT_FALSE(o.selectAll);
    EXPECT_TRUE(o.printDMatRemark);
    EXPECT_EQ(o.sendFileDir, QStringLiteral("/srv/ftp/update"));

    // Sections, keys and value texts as the other programs of the suite read them.
    const QString a = QStringLiteral("DPX");
    EXPECT_EQ(settings::get(a, QStringLiteral("DPX703"), QStringLiteral("MatType")),
              QStringLiteral("'A','O''Neil'"));
    EXPECT_EQ(settings::get(a, QStringLiteral("DPX703"), QStringLiteral("chkCheckSCQty")),
              QStringLiteral("Y"));
    EXPECT_EQ(settings::get(a, QStringLiteral("DPX703"), QStringLiteral("chkPrintOrderNoAmt")),
              QStringLiteral("1"));
    EXPECT_EQ(settings::get(a, QStringLiteral("DPX703"), QStringLiteral("chkSelectAll")),
              QStringLiteral("0"));
    // Saving false for the stock check writes N, not 0.
    RememberedOptions::saveCheckSCQty(false);
    EXPECT_EQ(settings::get(a, QStringLiteral("DPX703"), QStringLiteral("chkCheckSCQty")),
              QStringLiteral("N"));
}

TEST(RememberedOptions, RenamedProgramKeepsOnlyTheFixedSection)
{
    Installation installation(true, QStringLiteral("DPX703"));
    ScopedSettingsDir dir;
    RememberedOptions::saveMatType(QStringLiteral("'A'"));
    RememberedOptions::saveSelectAll(true);
    RememberedOptions::saveM1Printer(QStringLiteral("P1"));
    RememberedOptions::saveCheckSCQty(true);

    // After the program is renamed DPX703B, matType and selectAll come back empty or false while
    // m1Printer and checkSCQty are still found, so only the latter two are read from the fixed
    // section.
    app::setProgram(installation.bin(), QStringLiteral("DPX703B"));
    const RememberedOptions o = RememberedOptions::load();
    EXPECT_EQ(o.matType, QString());
    EXPECT_FALSE(o.selectAll);
    EXPECT_EQ(o.m1Printer, QStringLiteral("P1"));
    EXPECT_TRUE(o.checkSCQty);
}

TEST(RememberedOptions, TamperedValuesReadAsAbsent)
{
    Installation installation;
    ScopedSettingsDir dir;
    const QString a = QStringLiteral("DPX");
    const QString s = QStringLiteral("DPX703");
    settings::save(a, s, QStringLiteral("MatType"), QStringLiteral("'A') or 1=1; delete from MATORDER --"));
    settings::save(a, s, QStringLiteral("chkSelectAll"), QStringLiteral("yes"));
    settings::save(a, s, QStringLiteral("chkPrintOrderNoAmt"), QStringLiteral(" 1 "));
    settings::save(a, s, QStringLiteral("chkPrintD_MatRemark"), QStringLiteral("0"));
    settings::save(a, s, QStringLiteral("chkCheckSCQty"), QStringLiteral("1"));

    // "yes", "0" and "1" for the stock check all read as unticked, while " 1 " with spaces still
    // ticks chkPrintOrderNoAmt.
    const RememberedOptions o = RememberedOptions::load();
    EXPECT_EQ(o.matType, QString());
    EXPECT_FALSE(o.selectAll);
    EXPECT_TRUE(o.printOrderNoAmt);
    EXPECT_FALSE(o.printDMatRemark);
    EXPECT_FALSE(o.checkSCQty); // only "Y" ticks it
}

TEST(RememberedOptions, DeliveryFolderDefaultIsShownNotStored)
{
    Installation installation;
    ScopedSettingsDir dir;
    const RememberedOptions o = RememberedOptions::load();
    EXPECT_EQ(o.sendFileDir, QString());
#ifdef Q_OS_WIN
    EXPECT_EQ(RememberedOptions::defaultSendFileDir(), QStringLiteral("D:\\FTPDIR\\Update"));
#else
    EXPECT_EQ(RememberedOptions::defaultSendFileDir(), QDir::homePath() + QStringLiteral("/FTPDIR/Update"));
#endif
    // Text of spaces only falls back to the default, while a folder that does not exist is
    // returned as given.
    EXPECT_EQ(RememberedOptions::sendFileDirOrDefault(QStringLiteral("   ")),
              RememberedOptions::defaultSendFileDir());
    EXPECT_EQ(RememberedOptions::sendFileDirOrDefault(QStringLiteral("/gone/away")),
              QStringLiteral("/gone/away"));
    // Asking for the default does not store it.
    EXPECT_EQ(RememberedOptions::load().sendFileDir, QString());
}

TEST(RememberedOptions, WindowPlacementReadsBackAndNonsenseIsAbsent)
{
    Installation installation;
    ScopedSettingsDir dir;
    EXPECT_FALSE(RememberedOptions::load().windowGeometry.isValid());
    // With nothing stored, the geometry is invalid and the window counts as maximised.
    EXPECT_TRUE(RememberedOptions::load().windowMaximized) << "the first start opens maximised";
    RememberedOptions::saveWindowPlacement(QRect(-8, 30, 1200, 900), false);
    // The rectangle is written as width x height followed by signed x and y: QRect(-8, 30, 1200,
    // 900) becomes 1200x900-8+30.
    EXPECT_EQ(settings::get(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("WindowGeometry")),
              QStringLiteral("1200x900-8+30"));
    const RememberedOptions o = RememberedOptions::load();
    EXPECT_EQ(o.windowGeometry, QRect(-8, 30, 1200, 900));
    EXPECT_FALSE(o.windowMaximized);
    // Each text lacks a part, uses the wrong separators or has a zero width, so each reads as an
    // invalid rectangle.
    for (const char* stored : {"", "1200x900", "0x900+0+0", "big", "1200,900,0,0"})
        EXPECT_FALSE(RememberedOptions::geometryFromText(QString::fromLatin1(stored)).isValid()) << stored;
}
