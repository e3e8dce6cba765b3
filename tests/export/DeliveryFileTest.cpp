#include "db/Connection.h"
#include "export/DeliveryFile.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "support/MainDatabaseTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DeliveryFileTest : public MainDatabaseTest {
protected:
    void SetUp() override
    {
        MainDatabaseTest::SetUp();
        sel.sendFileDir = out.path();
    }
    void line(const QString& store, const QString& orderNo, const QString& mat, double qty,
              const QString& date = QStringLiteral("2026/12/01"))
    {
        order(store, orderNo, mat, qty, date);
    }
    QString path() const { return out.path() + QStringLiteral("/MATORDER.txt"); }

    QTemporaryDir out;
};

TEST_P(DeliveryFileTest, OneLinePerStoreMaterialAndOrderNumberInBig5)
{
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1.5);
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    line(QStringLiteral("S01"), QStringLiteral("DPX1"), QStringLiteral("鮮奶"), 4);
    line(QStringLiteral("S01"), QStringLiteral("DPX2"), QStringLiteral("鮮奶"), -3);
    line(QStringLiteral("S04"), QStringLiteral("DPX"), QStringLiteral("O'Brien 起司"), 0);
    line(QStringLiteral("S02"), QStringLiteral("A001"), QStringLiteral("鮮奶"), 99);       // a store order
    line(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 7, QStringLiteral("2026/12/02"));

    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    ASSERT_EQ(notifier.messages, QStringList{QStringLiteral("已產生2026/12/01的配送檔")});
    EXPECT_EQ(notifier.busyDepth, 0);
    const QByteArray raw = bytesOf(path());
    EXPECT_TRUE(raw.endsWith("\r\n"));
    EXPECT_FALSE(raw.contains("\xef\xbb\xbf"));
    QStringList lines = readCp950(path()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.takeFirst().toLower(), QStringLiteral("storeid,orderdate,matname,tqty,orderno"));
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"'S01','2026/12/01 00:00:00','鮮奶',-3,'DPX2'",
                                  "'S01','2026/12/01 00:00:00','鮮奶',2.5,'DPX'",
                                  "'S01','2026/12/01 00:00:00','鮮奶',4,'DPX1'",
                                  "'S04','2026/12/01 00:00:00','O''Brien 起司',0,'DPX'"}));

    // A second run rewrites the file.
    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    EXPECT_EQ(bytesOf(path()), raw);
}

TEST_P(DeliveryFileTest, RefusalsLeaveAnEarlierFileAlone)
{
    QFile old(path());
    old.open(QIODevice::WriteOnly);
    old.write("old\r\n");
    old.close();

    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("沒有配送資料")});

    Selection badDir = sel;
    for (const QString& dir : {QString(), path(), out.path() + QStringLiteral("/none")}) {
        badDir.sendFileDir = dir;
        fmDPX0509_cmdGenSendFile_Click(badDir, notifier);
        EXPECT_EQ(notifier.statuses.last(), QStringLiteral("配送檔目錄設定錯誤"));
    }
    Selection badDate = sel;
    badDate.orderDate = QString();
    fmDPX0509_cmdGenSendFile_Click(badDate, notifier);
    EXPECT_EQ(notifier.statuses.last(), QStringLiteral("請輸入配送日期"));
    EXPECT_EQ(bytesOf(path()), QByteArray("old\r\n"));
    EXPECT_EQ(notifier.busyDepth, 0);

    // A trailing separator makes no difference to the path.
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    Selection slash = sel;
    slash.sendFileDir = out.path() + QLatin1Char('/');
    fmDPX0509_cmdGenSendFile_Click(slash, notifier);
    EXPECT_TRUE(readCp950(path()).contains(QStringLiteral("'鮮奶',1,'DPX'")));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("MATORDER.txt")});
}

TEST_P(DeliveryFileTest, WriterLeavesOutRnoAndAppendsOnRequest)
{
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 2);
    const QString file = out.path() + QStringLiteral("/x.txt");
    {
        auto rs = DBConn().openRecordSet(QStringLiteral("select RNo, StoreID, Qty, FileDate from MATORDER"));
        ASSERT_TRUE(SaveRST2CSV(*rs, file));
    }
    {
        auto rs = DBConn().openRecordSet(QStringLiteral("select RNo, StoreID, Qty, FileDate from MATORDER"));
        ASSERT_TRUE(SaveRST2CSV(*rs, file, true));
    }
    const QStringList lines = readCp950(file).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].toLower(), QStringLiteral("storeid,qty,filedate"));
    EXPECT_EQ(lines[1], QStringLiteral("'S01',2,NULL")) << "an empty date is NULL";
    EXPECT_EQ(lines[2].toLower(), lines[0].toLower());
    auto empty = DBConn().openRecordSet(QStringLiteral("select StoreID from MATORDER where 1 = 0"));
    EXPECT_FALSE(SaveRST2CSV(*empty, out.path() + QStringLiteral("/empty.txt")));
    EXPECT_FALSE(QFile::exists(out.path() + QStringLiteral("/empty.txt")));
}

INSTANTIATE_TEST_SUITE_P(Backends, DeliveryFileTest, ::testing::ValuesIn(testdb::allBackends()), testdb::paramName);
