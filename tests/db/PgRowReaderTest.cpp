/*
 * Compares PgRowReader with RowStream, the driver's statement path, running the same query on a
 * PostgreSQL connection. The fixture sets up a private environment and the shared DBConn, and
 * requires the reader to report itself available. The first test reads every row through
 * RowStream, then through PgRowReader, and compares texts, null-ness, numbers and column keys. The
 * second test checks that failures match the driver's, and that a reader left unfinished or
 * failing mid-stream still leaves DBConn usable.
 */
#include "platform/PgRowReader.h"
#include "BackendFixture.h"
#include "app/NumberText.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "platform/RowStream.h"

#include <optional>

namespace
{

class PgRowReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend check comes before any environment or database is built.
        DPX_REQUIRE_BACKEND(Backend::PostgreSQL);
        env = std::make_unique<DbTestEnvironment>();
        db = std::make_unique<TestDatabase>(Backend::PostgreSQL);
        db->openDBConn();
        ASSERT_TRUE(PgRowReader::available(DBConn()));
    }

    std::unique_ptr<DbTestEnvironment> env;
    std::unique_ptr<TestDatabase> db;
};

// Texts with COPY's own marks, blank-padded codes, characters beyond the basic plane, nulls and
// numbers of every column type read as the driver's statement reads them; equal keys exactly for
// equal texts.
TEST_F(PgRowReaderTest, ReadsEveryValueAsTheDriverDoes)
{
    // The rows mix backslashes, tabs, newlines, a literal \N and \., blank-padded char(6) codes, a
    // character beyond the basic plane, nulls, NaN, Infinity and integer extremes.
    DBConn().execute(QStringLiteral("CREATE TABLE t (n serial PRIMARY KEY, code char(6), name varchar(40), "
                                    "note text, qty numeric(12,3), price double precision, k integer)"));
    const QStringList rows = {
        QStringLiteral("'S01', '鮮奶', NULL, 12.5, 35.5, 1"),
        QStringLiteral("'S01  ', '鮮奶 ', '', 0, 0.1, 0"),
        QStringLiteral("'S\\1', E'tab\\there\\nnew\\rline', E'\\\\N', -1.25, 1e20, -7"),
        QStringLiteral("NULL, E'\\\\. \\\\\\\\ \\b\\f\\v', E'\\\\', NULL, NULL, NULL"),
        QStringLiteral("'Ａｂ', '𠀀 O''Neil \"q\"', 'x1', 123456789.125, -0.000001, 2147483647"),
        QStringLiteral("'', '', ' ', 0.001, 'NaN', 0"),
        QStringLiteral("'S02', 'a', 'b', 999999999.999, 0.3, -2147483648"),
        QStringLiteral("'S03', 'c', 'd', -0.5, 12345678901234567, 100"),
        QStringLiteral("'S04', 'e', 'f', 0.007, 'Infinity', 7"),
        QStringLiteral("'S05', 'g', 'h', 123456.789, 1234567890.12345, 0"),
    };
    for (const QString& row : rows)
        DBConn().execute(QStringLiteral("INSERT INTO t (code, name, note, qty, price, k) VALUES (") + row +
                         QLatin1Char(')'));
    const QString sql = QStringLiteral("SELECT code, name, note, qty, price, k FROM t ORDER BY n");

    QList<QStringList> texts;
    QList<QList<double>> numbers;
    {
        // The stream is closed when its block ends, before the reader runs, so the connection
        // carries one query at a time.
        RowStream stream(DBConn(), sql);
        while (stream.next()) {
            texts << QStringList{stream.text(0), stream.text(1), stream.text(2)};
            numbers << QList<double>{NumVal(stream.value(3)), NumVal(stream.value(4)),
                                     NumVal(stream.value(5))};
        }
    }
    ASSERT_EQ(texts.size(), rows.size());
    QList<QByteArray> keys;
    QStringList keyTexts;
    {
        PgRowReader reader(DBConn(), sql);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(reader.next());
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(reader.text(c), texts[i][c]) << rows[i].toStdString() << " column " << c;
                // Null-ness is compared separately because a null and an empty QString compare
                // equal.
                EXPECT_EQ(reader.text(c).isNull(), texts[i][c].isNull()) << rows[i].toStdString();
                const QByteArray key = reader.key(c);
                // The copy from raw data and size keeps each stored key apart from the reader
                // after later next() calls.
                keys << QByteArray(key.constData(), key.size());
                keyTexts << texts[i][c];
            }
            for (int c = 0; c < 3; ++c) {
                const double expected = numbers[i][c];
                // NaN never equals itself, so NaN is checked with isnan.
                if (std::isnan(expected))
                    EXPECT_TRUE(std::isnan(reader.number(3 + c))) << rows[i].toStdString();
                else
                    EXPECT_EQ(reader.number(3 + c), expected) << rows[i].toStdString() << " column " << 3 + c;
            }
        }
        EXPECT_FALSE(reader.next());
        EXPECT_FALSE(reader.next()) << "the end stays the end";
    }
    // Every pair of keys, across rows and columns, must be equal exactly when their texts are.
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = 0; j < keys.size(); ++j)
            EXPECT_EQ(keys[i] == keys[j], keyTexts[i] == keyTexts[j])
                << keyTexts[i].toStdString() << " / " << keyTexts[j].toStdString();
    // The connection is free again for the driver.
    EXPECT_EQ(DBConn().openRecordSet(QStringLiteral("SELECT count(*) FROM t"))->text(0),
              QStringLiteral("10"));
}

// A refused query fails as the driver's statement fails; rows left unread, in a transaction or a
// failure in the middle of the rows leave a connection the driver can go on with.
TEST_F(PgRowReaderTest, FailuresAndRowsLeftUnreadFreeTheConnection)
{
    std::optional<Failure> streamed;
    try {
        RowStream rows(DBConn(), QStringLiteral("SELECT x FROM missing"));
    } catch (const Failure& failure) {
        // The driver path's failure is kept to compare number and native code with the reader's.
        streamed = failure;
    }
    ASSERT_TRUE(streamed);
    try {
        PgRowReader rows(DBConn(), QStringLiteral("SELECT x FROM missing"));
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), streamed->number());
        EXPECT_EQ(failure.nativeCode(), streamed->nativeCode());
        EXPECT_TRUE(failure.message().contains(QStringLiteral("missing"))) << failure.message().toStdString();
    }

    // Inside a transaction, the reader reads two of 50,000 rows and is then destroyed; the
    // availability check, the count and the commit show that the connection was released.
    DBConn().beginTrans();
    DBConn().execute(QStringLiteral("CREATE TABLE big AS SELECT g AS n FROM generate_series(1, 50000) g"));
    {
        PgRowReader rows(DBConn(), QStringLiteral("SELECT n FROM big ORDER BY n"));
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.number(0), 1);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.text(0), QStringLiteral("2"));
    }
    ASSERT_TRUE(PgRowReader::available(DBConn()));
    EXPECT_EQ(DBConn().openRecordSet(QStringLiteral("SELECT count(*) FROM big"))->text(0),
              QStringLiteral("50000"));
    DBConn().commitTrans();

    // The server fails at row 40,000: rows came, then the failure, never an early end.
    long read = 0;
    try {
        // 1 / (40000 - n) divides by zero at n = 40000, so earlier rows arrive and then next()
        // throws instead of returning false.
        PgRowReader rows(DBConn(), QStringLiteral("SELECT 1 / (40000 - n) FROM big ORDER BY n"));
        while (rows.next())
            ++read;
        FAIL() << "the rows ended without the failure";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.message().contains(QStringLiteral("division")))
            << failure.message().toStdString();
    }
    // Row 40,000 is the one that fails, so fewer than 40,000 rows are counted.
    EXPECT_LT(read, 40000);
    // After the failure, the driver can still query the table.
    EXPECT_EQ(DBConn().openRecordSet(QStringLiteral("SELECT count(*) FROM big"))->text(0),
              QStringLiteral("50000"));
}

} // namespace
