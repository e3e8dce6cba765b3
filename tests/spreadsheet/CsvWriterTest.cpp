#include "PythonReader.h"

#include "spreadsheet/CsvWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const char* csvScript = R"PY(
import sys, csv, json
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f))))
)PY";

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

    const QJsonDocument back = runPython(QString::fromUtf8(csvScript), {path}, &error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    const QJsonArray rows = back.array();
    ASSERT_EQ(rows.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        QStringList cells;
        for (const QJsonValue& v : rows.at(r).toArray())
            cells << v.toString();
        EXPECT_EQ(cells, expected[r]) << "row " << r;
    }
}

TEST(CsvWriter, EmptyGridHasNoLinesAndAFailedWriteSaysWhy)
{
    EXPECT_EQ(CsvWriter::toBytes({}, 4), QByteArray("\xEF\xBB\xBF"));
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(CsvWriter::write(dir.filePath(QStringLiteral("no/folder/x.csv")), {{"a"}}, 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
