#include "platform/SqliteRowReader.h"
#include "app/NumberText.h"
#include "platform/DbConnection.h"
#include "platform/Failure.h"
#include "platform/RowStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace
{

// A column without affinity keeps each value in the storage class it was written in.
const char* const Values[] = {"NULL",      "42",     "-7.5",      "1e20",      "0.1",
                              "' 12.50 '", "'0012'", "'鮮奶'",    "'鮮奶 '",   "'Ａｂ'",
                              "''",        "'1e3'",  "'x1'",      "X'414243'", "X'E9AEAE'",
                              "'42'",      "3.0",    "-0.000001", "'-7.5'",    "123456789012345678"};

// An empty file is an empty SQLite database; the connection opens only a file that is there.
void openEmpty(DbConnection& db, const QTemporaryDir& dir)
{
    const QString path = dir.filePath("rows.db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    db.setConnectionString("Provider=SQLite;Data Source=" + path);
    db.open();
}

} // namespace

// Every storage class SQLite may hand back reads as the record sets read it: the same text, the
// same worth as a number, and equal keys exactly for equal texts.
TEST(SqliteRowReader, ReadsEveryValueAsTheRecordSetsDo)
{
    QTemporaryDir dir;
    DbConnection db;
    openEmpty(db, dir);
    db.execute("CREATE TABLE t (n INTEGER PRIMARY KEY, v)");
    for (const char* value : Values)
        db.execute(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(QString::fromUtf8(value)));
    const QString sql = QStringLiteral("SELECT v, n FROM t ORDER BY n");

    QStringList texts;
    QList<double> numbers;
    {
        RowStream rows(db, sql);
        while (rows.next()) {
            texts << rows.text(0);
            numbers << NumVal(rows.value(0));
        }
    }
    ASSERT_EQ(texts.size(), std::size(Values));
    QList<QByteArray> keys;
    SqliteRowReader rows(db, sql);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(rows.next());
        const QByteArray key = rows.key(0);
        keys << QByteArray(key.constData(), key.size());
        EXPECT_EQ(rows.text(0), texts[i]) << Values[i];
        double number = 0;
        EXPECT_EQ(rows.number(0, number) ? number : NumVal(rows.text(0)), numbers[i]) << Values[i];
    }
    EXPECT_FALSE(rows.next());
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = 0; j < keys.size(); ++j)
            EXPECT_EQ(keys[i] == keys[j], texts[i] == texts[j]) << Values[i] << " / " << Values[j];
}

TEST(SqliteRowReader, FailsAsTheConnectionsStatementsFail)
{
    QTemporaryDir dir;
    DbConnection db;
    openEmpty(db, dir);
    std::optional<long> streamed;
    try {
        RowStream rows(db, "SELECT x FROM missing");
    } catch (const Failure& failure) {
        streamed = failure.number();
    }
    ASSERT_TRUE(streamed);
    try {
        SqliteRowReader rows(db, "SELECT x FROM missing");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), *streamed);
    }
}
