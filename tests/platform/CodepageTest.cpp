/*
 * Tests the cp950 helpers, which turn text into the Big5 code page and back. Also tests
 * SingleInstance, which grants a named lock in a folder to one live holder at a time and treats a
 * stale or unreadable lock file as free.
 */
#include "platform/Codepage.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Codepage, RoundTripsBig5AndReplacesWhatItCannotHold)
{
    const QString text = QStringLiteral("總部配送作業 A1\r\n");
    const QByteArray bytes = cp950::encode(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\xC1\x60\xB3\xA1"));
    EXPECT_EQ(cp950::decode(bytes), text);
    // Each character the code page lacks becomes a single "?", the emoji included, even though it
    // takes two UTF-16 units.
    EXPECT_EQ(cp950::encode(QStringLiteral("a😀b€")), QByteArray("a?b\xA3\xE1"));
    EXPECT_EQ(cp950::encode(QStringLiteral("한")), QByteArray("?"));
    // Width in bytes: two double-byte characters and one ASCII letter give 2 + 2 + 1 = 5.
    EXPECT_EQ(cp950::byteWidth(QStringLiteral("麵粉x")), 5);
    EXPECT_EQ(cp950::decode(QByteArray("a\xC1")), QStringLiteral("a\uFFFD")) << "half a character at the end";
}

TEST(SingleInstanceLock, SecondHolderIsRefusedAndADeadHoldersLockIsNot)
{
    QTemporaryDir dir;
    {
        // The same name and folder make both objects compete for one lock file, and the end of the
        // scope releases the first.
        SingleInstance first(QStringLiteral("DPX703"), dir.path());
        ASSERT_TRUE(first.acquire());
        SingleInstance second(QStringLiteral("DPX703"), dir.path());
        EXPECT_FALSE(second.acquire()) << "a live holder keeps the lock";
    }
    // A lock file left by a process that no longer runs: write one with a dead pid.
    QFile stale(dir.path() + QStringLiteral("/DPX703.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nDPX703\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstance again(QStringLiteral("DPX703"), dir.path());
    EXPECT_TRUE(again.acquire());
}

// What a crash or a power cut leaves in the lock file is no lock.
TEST(SingleInstanceLock, AnEmptyOrGarbledFileIsNoLock)
{
    for (const QByteArray& left : {QByteArray(), QByteArray("\xff\xfe garbage\n\n", 12), QByteArray("12")}) {
        QTemporaryDir dir;
        QFile file(dir.path() + QStringLiteral("/DPX703.lock"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(left);
        file.close();
        SingleInstance instance(QStringLiteral("DPX703"), dir.path());
        EXPECT_TRUE(instance.acquire()) << left.toHex().constData();
    }
}
