/*
 * These tests run the batch tool through the fixture's `run()`. Each test first has `worksheet`
 * write a CSV for stores S01 and S02 on `Day`. It then parses that CSV with `CsvReader`, edits
 * cells by row and column index, writes the file back and runs `save` on it. Checks cover the exit
 * status, the exact stderr text and what `savedLines()` and `errorRecords()` report afterwards.
 * Row and column indices only make sense against the generated worksheet, so it must be produced
 * before any edit.
 */
#include "BatchFixture.h"

#include "batch/CsvReader.h"
#include "db/TypedDate.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

// What a scheduled job is handed is not always a worksheet file: a device, a pipe, a file far too
// large, a row of a million cells or cells with control characters. Each is refused with a message
// of bounded size that names it, and nothing is saved.

namespace
{

// The `ASSERT_*` calls here are fatal only to this helper: on failure it returns, and the calling
// test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Starts with a UTF-8 byte order mark, then writes each row as its cells joined by commas with no
// quoting, ending in CRLF.
QByteArray csvBytes(const QList<QStringList>& rows)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        bytes += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return bytes;
}

} // namespace

TEST_P(BatchTest, SaveReadsOnlyARegularFileWithinItsWorksheetsLimit)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    QList<QStringList> rows = CsvReader::parse(bytesOf(scratch("w.csv")));
    // The size limit depends only on the worksheet's row and column counts, so the padded copies
    // below are judged against the same limit.
    const qint64 limit = CsvReader::limitFor(rows.size(), rows.at(0).size());
    // S01 鮮奶 to 20, the cell padded with blanks (which the editing rule trims) up to the limit.
    rows[1][5] = QStringLiteral("20");
    // A space is one byte in UTF-8, so adding limit − unpadded spaces makes the file exactly
    // `limit` bytes. For example, 900 bytes against a limit of 1000 needs 100 spaces.
    const qsizetype unpadded = csvBytes(rows).size();
    rows[1][5] += QString(limit - unpadded, QLatin1Char(' '));
    writeBytes(scratch("at-limit.csv"), csvBytes(rows));
    // One more space puts this copy at limit + 1 bytes.
    rows[1][5] += QLatin1Char(' ');
    writeBytes(scratch("over-limit.csv"), csvBytes(rows));
    // Opening a FIFO for reading waits for a writer, so this case ends only if the file type is
    // checked before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(scratch("fifo.csv")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(scratch("folder.csv")));

    // Each entry pairs a path with the reason its error message must start with, after the path
    // and ": ".
    const struct {
        QString from;
        QString reason;
    } refused[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},
        {scratch("fifo.csv"), QStringLiteral("not a regular file")},
        {scratch("folder.csv"), QStringLiteral("not a regular file")},
        {scratch("over-limit.csv"), QStringLiteral("larger than %1 bytes").arg(limit)},
    };
    for (const auto& c : refused) {
        const BatchResult r = run({"save", "--from", c.from, "--stores", "S01,S02", "--date", Day});
        EXPECT_EQ(r.status, 1) << c.from.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.from + QStringLiteral(": ") + c.reason)) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("\nnothing saved\n"))) << r.err.toStdString();
    }
    // Checked after all four refusals: none of them may have saved lines or error records.
    EXPECT_TRUE(savedLines().isEmpty());
    EXPECT_EQ(errorRecords(), 0);

    // The file at exactly the limit is accepted; the padding is trimmed, so the saved quantity is
    // 20.
    const BatchResult r =
        run({"save", "--from", scratch("at-limit.csv"), "--stores", "S01,S02", "--date", Day});
    EXPECT_EQ(r.status, 0) << r.err.left(300).toStdString();
    EXPECT_TRUE(savedLines().contains(QStringLiteral("S01|DPX|鮮奶|20|45.5")))
        << savedLines().join(' ').toStdString();
}

TEST_P(BatchTest, AMillionBadCellsAreCountedNotListed)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    QList<QStringList> rows = CsvReader::parse(bytesOf(scratch("w.csv")));
    const qsizetype width = rows[1].size();
    rows[1] += QStringList(1000000, QStringLiteral("x"));
    writeBytes(scratch("wide.csv"), csvBytes(rows));

    const BatchResult r = run({"save", "--from", scratch("wide.csv"), "--stores", "S01,S02", "--date", Day});
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The output is the first 20 problems, one summary line and "nothing saved": 1000000 − 20
    // gives the 999980 on the summary line.
    ASSERT_EQ(lines.size(), 20 + 2) << r.err.left(2000).toStdString();
    const QString from = scratch("wide.csv") + QStringLiteral(": ");
    EXPECT_EQ(
        lines[0].toStdString(),
        (from + QStringLiteral("line 2, column %1 (): beyond the worksheet's last column").arg(width + 1))
            .toStdString());
    EXPECT_EQ(lines[20].toStdString(), (from + QStringLiteral("… and 999980 more problems")).toStdString());
    EXPECT_EQ(lines[21].toStdString(), "nothing saved");
    EXPECT_TRUE(savedLines().isEmpty());
}

TEST_P(BatchTest, ControlCharactersOfCellsAreShownWrittenOut)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    QList<QStringList> rows = CsvReader::parse(bytesOf(scratch("w.csv")));
    const struct {
        int row;
        QString cell;
        QString shown;
    } cases[] = {
        {1, QStringLiteral("1") + QChar(0) + QStringLiteral("2"), QStringLiteral(R"("1\x002")")},
        {2, QStringLiteral("3\t4"), QStringLiteral(R"("3\t4")")},
        {3, QStringLiteral("\x1b[2J5\x7f"), QStringLiteral(R"("\x1b[2J5\x7f")")},
        {4, QStringLiteral("6\u20287"), QStringLiteral(R"("6\u20287")")},
    };
    // Index 5 is column 6, the one named 配送 in the message. Row index r is reported as line r + 1.
    for (const auto& c : cases)
        rows[c.row][5] = c.cell;
    writeBytes(scratch("control.csv"), csvBytes(rows));

    const BatchResult r =
        run({"save", "--from", scratch("control.csv"), "--stores", "S01,S02", "--date", Day});
    EXPECT_EQ(r.status, 1);
    for (const auto& c : cases)
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("line %1, column 6 (配送): 必需為數字: ").arg(c.row + 1) + c.shown))
            << r.err.toStdString();
    // Apart from newlines, stderr must hold no control character and no U+2028, so no raw cell
    // content reaches the output unescaped.
    for (const QChar ch : r.err)
        EXPECT_TRUE(ch == QLatin1Char('\n') || (ch.category() != QChar::Other_Control && ch != QChar(0x2028)))
            << "raw U+" << std::hex << int(ch.unicode());
    EXPECT_TRUE(savedLines().isEmpty());
}

// Numbers the table holds exactly pass in every spelling a spreadsheet may give them.
TEST_P(BatchTest, QuantitiesAreTakenInEverySpellingOfTheirExactValue)
{
    ASSERT_EQ(run({"worksheet", "--stores", "S01,S02", "--date", Day, "--csv", scratch("w.csv")}).status, 0);
    QList<QStringList> rows = CsvReader::parse(bytesOf(scratch("w.csv")));
    rows[1][5] = QStringLiteral("1e3");       // S01 鮮奶
    rows[2][5] = QStringLiteral("12.500");    // S01 吐司
    rows[3][5] = QStringLiteral("25E-1");     // S01 雞蛋, as ordered
    rows[4][7] = QStringLiteral("+3.000000"); // S02 奶油, as ordered
    rows[1][6] = QStringLiteral("7.00");      // S02 ordered 鮮奶: unchanged
    writeBytes(scratch("spelled.csv"), csvBytes(rows));
    const BatchResult r =
        run({"save", "--from", scratch("spelled.csv"), "--stores", "S01,S02", "--date", Day});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each quantity is saved in its plain form: 1e3 becomes 1000, 12.500 becomes 12.5, 25E-1
    // becomes 2.5 and +3.000000 becomes 3.
    EXPECT_EQ(savedLines(),
              (QStringList{"S01|DPX|吐司|12.5|32", "S01|DPX|雞蛋|2.5|60", "S01|DPX|鮮奶|1000|45.5",
                           "S02|DPX|奶油|3|85.25", "S02|DPX|鮮奶|7|45.5"}));
}

// The ROC calendar has no year 0 and no negative year, however it is spelled.
TEST_P(BatchTest, DatesBeforeTheFirstRocYearAreRefused)
{
    // With the CC/MM/DD calendar, the year in `--date` is read as an ROC year.
    m_installation->writeIni(QStringLiteral("[PARAM]\r\nCalendar=CC/MM/DD\r\n"));
    for (const QString& date :
         {QStringLiteral("-0/01/01"), QStringLiteral("0/01/01"), QStringLiteral("-1/01/01")}) {
        const BatchResult r =
            run({"worksheet", "--stores", "S01", "--date", date, "--csv", scratch("w.csv")});
        EXPECT_EQ(r.status, 1) << date.toStdString();
        // Each message must start with the DPX703 code, the option name and the date exactly as
        // given, inside 「.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("DPX703: --date: 「") + date)) << r.err.toStdString();
    }
    // No CSV may be written for any of the refused dates.
    EXPECT_FALSE(QFile::exists(scratch("w.csv")));
}
