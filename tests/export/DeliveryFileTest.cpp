/*
 * Tests the delivery-file export fmDPX0509_cmdGenSendFile_Click and its CSV writer SaveRST2CSV
 * once for every database backend from testdb::allBackends. The base fixture and support headers
 * supply sel, notifier, ui, order, bytesOf and readCp950. SetUp points the selection's send folder
 * at a fresh temporary directory. The tests read the written file back as cp950 and check the
 * notifier's messages, statuses, boxes and busy depth. They also check that refusals and write
 * failures leave an existing MATORDER.txt byte for byte as it was.
 */
#include "db/Connection.h"
#include "export/DeliveryFile.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "support/FailingFolder.h"
#include "support/MainDatabaseTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DeliveryFileTest : public MainDatabaseTest {
protected:
    void SetUp() override
    {
        MainDatabaseTest::SetUp();
        // Every test writes into its own temporary folder, which QTemporaryDir removes when the
        // fixture is destroyed.
        sel.sendFileDir = out.path();
    }
    // Adds one order line through order, with a default date so most calls name only store, order
    // number, material and quantity.
    void line(const QString& store, const QString& orderNo, const QString& mat, double qty,
              const QString& date = QStringLiteral("2026/12/01"))
    {
        order(store, orderNo, mat, qty, date);
    }
    // The export always writes MATORDER.txt inside the send folder.
    QString path() const { return out.path() + QStringLiteral("/MATORDER.txt"); }

    QTemporaryDir out;
};

// Lines with the same store, order number and material add up: S01 DPX has 1.5 + 1 = 2.5. The
// store order A001 and the S02 line on another date are left out. Negative and zero quantities are
// kept, and a quote inside a value is doubled, as in O''Brien.
TEST_P(DeliveryFileTest, OneLinePerStoreMaterialAndOrderNumberInBig5)
{
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1.5);
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 1);
    line(QStringLiteral("S01"), QStringLiteral("DPX1"), QStringLiteral("鮮奶"), 4);
    line(QStringLiteral("S01"), QStringLiteral("DPX2"), QStringLiteral("鮮奶"), -3);
    line(QStringLiteral("S04"), QStringLiteral("DPX"), QStringLiteral("O'Brien 起司"), 0);
    line(QStringLiteral("S02"), QStringLiteral("A001"), QStringLiteral("鮮奶"), 99);       // a store order
    line(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 7, QStringLiteral("2026/12/02"));

    // The status set here must be cleared by the successful run that follows.
    notifier.dispElaMsg(QStringLiteral("配送檔目錄設定錯誤"));
    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    ASSERT_EQ(notifier.messages, QStringList{QStringLiteral("已產生2026/12/01的配送檔\r\n") + path()});
    EXPECT_EQ(notifier.status, QString()) << "an earlier refusal no longer stands";
    EXPECT_EQ(notifier.busyDepth, 0);
    const QByteArray raw = bytesOf(path());
    EXPECT_TRUE(raw.endsWith("\r\n"));
    EXPECT_FALSE(raw.contains("\xef\xbb\xbf"));
    QStringList lines = readCp950(path()).split(QStringLiteral("\r\n"));
    // The file ends with CRLF, so splitting leaves one empty last element.
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.takeFirst().toLower(), QStringLiteral("storeid,orderdate,matname,tqty,orderno"));
    // The lines are sorted so the check does not depend on the order the query returns.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"'S01','2026/12/01 00:00:00','鮮奶',-3,'DPX2'",
                                  "'S01','2026/12/01 00:00:00','鮮奶',2.5,'DPX'",
                                  "'S01','2026/12/01 00:00:00','鮮奶',4,'DPX1'",
                                  "'S04','2026/12/01 00:00:00','O''Brien 起司',0,'DPX'"}));

    // A second run rewrites the file.
    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    // Identical bytes after a second run show the file was replaced, not appended to.
    EXPECT_EQ(bytesOf(path()), raw);
}

// Starts with an old file and no order lines, so the first run refuses with "no data". Each bad
// folder and the empty date must then refuse with its own status, while the old bytes and the busy
// depth stay unchanged.
TEST_P(DeliveryFileTest, RefusalsLeaveAnEarlierFileAlone)
{
    QFile old(path());
    old.open(QIODevice::WriteOnly);
    old.write("old\r\n");
    old.close();

    fmDPX0509_cmdGenSendFile_Click(sel, notifier);
    EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("沒有配送資料")});

    // Each refusal names the folder; a missing one is offered to be made, and the clerk says no.
    const QString missing = out.path() + QStringLiteral("/none");
    const QList<QPair<QString, QString>> folders{
        {QString(), QStringLiteral("配送檔目錄設定錯誤")},
        {path(), QStringLiteral("配送檔目錄設定錯誤: ") + path() + QStringLiteral(" 不是目錄")},
        {missing, QStringLiteral("配送檔目錄設定錯誤: ") + missing + QStringLiteral(" 不存在")}};
    // Working on a copy keeps the fixture's selection pointing at the real folder for the last
    // part of the test.
    Selection badDir = sel;
    notifier.boxAnswer = UiServices::No;
    for (const auto& [dir, said] : folders) {
        badDir.sendFileDir = dir;
        fmDPX0509_cmdGenSendFile_Click(badDir, notifier);
        EXPECT_EQ(notifier.statuses.last(), said);
    }
    // Only the missing folder asks a question; the empty path and the file path are refused
    // without a box.
    EXPECT_EQ(notifier.boxes, QStringList{QStringLiteral("配送檔目錄不存在:\r\n") + missing +
                                          QStringLiteral("\r\n要建立這個目錄嗎?")});
    EXPECT_FALSE(QFileInfo::exists(missing));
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

// RNo is dropped from the output. Appending writes the header again, so the two runs give header,
// row, header, row and the empty element after the final CRLF, five in all. An empty record set
// returns false and creates no file.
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

// A missing nested folder is created when the box is answered Yes. The file then lands in it, and
// the message names the full path.
TEST_P(DeliveryFileTest, AMissingFolderIsMadeWhenTheClerkSaysSo)
{
    line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 2);
    sel.sendFileDir = out.path() + QStringLiteral("/FTPDIR/Update");
    notifier.boxAnswer = UiServices::Yes;
    ASSERT_TRUE(fmDPX0509_cmdGenSendFile_Click(sel, notifier));
    EXPECT_EQ(notifier.boxes.size(), 1);
    EXPECT_EQ(notifier.messages.last(), QStringLiteral("已產生2026/12/01的配送檔\r\n") + sel.sendFileDir +
                                            QStringLiteral("/MATORDER.txt"));
    EXPECT_TRUE(readCp950(sel.sendFileDir + QStringLiteral("/MATORDER.txt"))
                    .contains(QStringLiteral("'鮮奶',2,'DPX'")));
}

TEST_P(DeliveryFileTest, AFullOrReadOnlyFolderIsNamedWithItsReasonAndTheOldFileStays)
{
    for (int i = 0; i < 40; ++i)
        line(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶%1").arg(i), i);
    // Both kinds run against the same forty lines, each in its own subfolder.
    for (const auto kind : {FailingFolder::Full, FailingFolder::ReadOnly}) {
        sel.sendFileDir =
            out.path() + (kind == FailingFolder::Full ? QStringLiteral("/full") : QStringLiteral("/ro"));
        const QString file = sel.sendFileDir + QStringLiteral("/MATORDER.txt");
        const QByteArray old("old\r\n");
        QStringList entries;
        QString reason;
        {
            FailingFolder folder(kind, sel.sendFileDir, QStringLiteral("MATORDER.txt"), old);
            reason = folder.reason();
            // The box count is taken before the call so the assertion counts only the box this run
            // adds.
            const int records = ui->boxes.size();
            EXPECT_FALSE(fmDPX0509_cmdGenSendFile_Click(sel, notifier));
            // The entries are read while the folder is still failing, before it goes out of scope.
            entries = folder.entries();
            EXPECT_EQ(bytesOf(file), old) << reason.toStdString();
            ASSERT_EQ(ui->boxes.size(), records + 1);
            EXPECT_TRUE(ui->boxes.last().text.startsWith(QStringLiteral("處理程序: (SaveRST2CSV)")));
        }
        // The reason comes from the folder itself, so the message must carry the system's real
        // cause and not "Unknown error".
        const QString told = QStringLiteral("無法寫入 ") + file + QStringLiteral(": ") + reason;
        EXPECT_TRUE(notifier.messages.last().startsWith(QStringLiteral("配送檔轉出錯誤\r\n") + told))
            << notifier.messages.last().toStdString();
        EXPECT_TRUE(ui->boxes.last().text.contains(told)) << ui->boxes.last().text.toStdString();
        EXPECT_FALSE(notifier.messages.last().contains(QStringLiteral("Unknown error")));
        EXPECT_EQ(entries, QStringList{QStringLiteral("MATORDER.txt")}) << "no half-written file is left";
    }
}

// paramName turns each backend into the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, DeliveryFileTest, ::testing::ValuesIn(testdb::allBackends()), testdb::paramName);
