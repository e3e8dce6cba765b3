/*
 * Writes a grid with CsvWriter to a temporary file and checks the raw bytes for a UTF-8 byte-order
 * mark and CRLF line ends. It then reads the file back with readCsv and compares it cell by cell.
 * A second test covers an empty grid and a write into a missing folder.
 */
#include "support/WorkbookReaders.h"

#include "spreadsheet/CsvWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(CsvWriter, SpreadsheetReaderGetsEveryCellBackAsItWas)
{
    const QList<QStringList> grid{
        {QStringLiteral("分店配送統計表"), QStringLiteral("  spaced  "), QStringLiteral("O'Brien")},
        {QStringLiteral("麵粉, 25kg"), QStringLiteral("say \"hi\""),
         QStringLiteral("line\r\nbreak\nand\rmore")},
        {QStringLiteral("short")},
        {},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("beyond")},
    };
    // With a column count of 3, short and empty rows come back padded with empty cells, and the
    // fourth cell of the last row is dropped.
    const QList<QStringList> expected{
        grid[0],
        grid[1],
        {QStringLiteral("short"), QString(), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QString error;
    ASSERT_TRUE(CsvWriter::write(path, grid, 3, &error)) << error.toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\r\nshort,,\r\n,,\r\na,b,c\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    const auto rows = readCsv(path, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(rows->at(r), expected[r]) << "row " << r;
}

TEST(CsvWriter, EmptyGridHasNoLinesAndAFailedWriteSaysWhy)
{
    EXPECT_EQ(CsvWriter::toBytes({}, 4), QByteArray("\xEF\xBB\xBF"));
    QTemporaryDir dir;
    QString error;
    // The parent folder does not exist, so opening fails and write must fill in error.
    EXPECT_FALSE(CsvWriter::write(dir.filePath(QStringLiteral("no/folder/x.csv")), {{"a"}}, 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
