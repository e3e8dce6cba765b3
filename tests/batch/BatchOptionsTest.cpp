/*
 * Tests the batch command line without a database. BatchOptions::parse either takes the arguments
 * or refuses them with one message. CsvReader::parse reads the bytes spreadsheets save. orderDate
 * turns the --date text into the form the order-date field shows for the installation's Calendar
 * and DateSep. Parse receives a working folder, and relative file options come back resolved
 * against it. The date tests write an ini and call InitGlobal before parsing, since the calendar
 * form comes from the configuration.
 */
#include "app/Config.h"
#include "batch/BatchOptions.h"
#include "batch/CsvReader.h"
#include "db/Literals.h"
#include "db/TypedDate.h"
#include "platform/Codepage.h"
#include "support/Installation.h"

#include <QDate>

#include <gtest/gtest.h>

namespace
{
// An empty error means parse must return true and also leave the error text empty.
struct ParseCase {
    const char* name;
    QStringList arguments;
    QString error; // "" when the arguments are taken
};
} // namespace

TEST(BatchOptions, RefusedCommandLinesNameTheirFault)
{
    // Both "--opt value" and "--opt=value" are taken, as the taken notes case with --pdf=a.pdf
    // shows. A flag written with "=" is refused, as --landscape=1 shows.
    const ParseCase cases[] = {
        {"no batch flag", {"sendfile"}, "the first argument must be --batch"},
        {"no command", {"--batch"}, "no command given (see --batch --help)"},
        {"unknown command", {"--batch", "print"}, "unknown command print"},
        {"unknown option", {"--batch", "sendfile", "--dir", "x", "--folder", "y"}, "unknown option --folder"},
        {"missing value", {"--batch", "sendfile", "--dir"}, "option --dir needs a value"},
        {"twice", {"--batch", "sendfile", "--dir", "a", "--dir", "b"}, "option --dir given twice"},
        {"flag with value",
         {"--batch", "summary", "--pdf", "a", "--landscape=1"},
         "option --landscape takes no value"},
        {"missing output", {"--batch", "summary", "--landscape"}, "summary needs --pdf, --csv, --xls, --xlsx"},
        {"output of another command",
         {"--batch", "sendfile", "--dir", "a", "--pdf", "b"},
         "sendfile takes no option --pdf"},
        {"empty file name", {"--batch", "worksheet", "--csv", ""}, "option --csv needs a file name"},
        {"notes without layout",
         {"--batch", "notes", "--pdf", "a"},
         "notes needs a layout: a4, letter, m1, return or hqm"},
        {"unknown layout", {"--batch", "notes", "a5", "--pdf", "a"}, "unknown note layout a5"},
        {"extra argument", {"--batch", "worksheet", "extra", "--csv", "a"}, "unexpected argument extra"},
        {"taken", {"--batch", "notes", "m1", "--pdf=a.pdf", "--date", "113/05/17"}, ""},
        {"both decisions", {"--batch", "save", "--from", "a", "--overwrite", "--keep-theirs"},
         "--overwrite and --keep-theirs exclude each other"},
        {"decision elsewhere", {"--batch", "worksheet", "--csv", "a", "--overwrite"}, "worksheet takes no option --overwrite"},
        {"allocation elsewhere", {"--batch", "save", "--from", "a", "--allocate"}, "save takes no option --allocate"},
        {"dipping without allocating", {"--batch", "worksheet", "--csv", "a", "--dip-safety-stock"},
         "--dip-safety-stock goes with --allocate"},
        {"allocating", {"--batch", "worksheet", "--csv", "a", "--allocate", "--dip-safety-stock"}, ""},
    };
    for (const ParseCase& c : cases) {
        BatchOptions options;
        QString error;
        // A fresh BatchOptions per case, so an option from a previous case cannot cause "given
        // twice".
        const bool taken = options.parse(c.arguments, QStringLiteral("/work/here"), &error);
        EXPECT_EQ(taken, c.error.isEmpty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(BatchOptions, SelectionOptionsMirrorTheWindowsFields)
{
    BatchOptions o;
    QString error;
    // The --types text shows trimming and dropping of empty items: " A, O'B ,," gives A and O'B,
    // quote kept. --heading, by contrast, keeps its spaces exactly.
    ASSERT_TRUE(o.parse({"--batch", "notes", "letter", "--pdf", "out/n.pdf", "--date", "113/05/17", "--types",
                         " A, O'B ,,", "--exclude-types", "--stores", "S01, S02", "--print-qty0",
                         "--no-amount", "--heading", "  總部 ", "--printer", "HP LaserJet"},
                        QStringLiteral("/work/here"), &error))
        << error.toStdString();
    EXPECT_EQ(o.command, BatchOptions::Command::Notes);
    EXPECT_EQ(o.layout, BatchOptions::NoteLayout::Letter);
    // The relative out/n.pdf is made absolute against the /work/here folder passed to parse.
    EXPECT_EQ(o.pdf, QStringLiteral("/work/here/out/n.pdf"));
    EXPECT_EQ(o.date, QStringLiteral("113/05/17"));
    EXPECT_EQ(o.types, (QStringList{"A", "O'B"}));
    EXPECT_TRUE(o.excludeTypes);
    EXPECT_FALSE(o.allStores);
    EXPECT_EQ(o.stores, (QStringList{"S01", "S02"}));
    EXPECT_TRUE(o.printQty0);
    EXPECT_TRUE(o.noAmount);
    EXPECT_FALSE(o.landscape);
    EXPECT_FALSE(o.updatePrice);
    EXPECT_EQ(o.heading, QStringLiteral("  總部 "));
    EXPECT_EQ(o.printer, QStringLiteral("HP LaserJet"));

    // The same object is parsed again. Options absent from this command line must come back unset,
    // so parse resets everything the first line set.
    ASSERT_TRUE(o.parse({"--batch", "save", "--from", "/tmp/q.csv", "--stores", "all", "--update-price"},
                        QStringLiteral("/work/here"), &error));
    EXPECT_TRUE(o.allStores);
    EXPECT_TRUE(o.updatePrice);
    EXPECT_FALSE(o.date.has_value()) << "absent: today, as the window starts";
    EXPECT_FALSE(o.heading.has_value());
    EXPECT_EQ(o.from, QStringLiteral("/tmp/q.csv"));
    EXPECT_FALSE(o.overwrite || o.keepTheirs);
    ASSERT_TRUE(o.parse({"--batch", "save", "--from", "q.csv", "--keep-theirs"}, QStringLiteral("/w"), &error));
    EXPECT_TRUE(o.keepTheirs);
    EXPECT_FALSE(o.overwrite);

    // Help is recognised as --help, as the word help, and as --help after another command.
    for (const QStringList& help : {QStringList{"--batch", "--help"}, QStringList{"--batch", "help"},
                                    QStringList{"--batch", "sendfile", "--help"}}) {
        ASSERT_TRUE(o.parse(help, QStringLiteral("/"), &error));
        EXPECT_EQ(o.command, BatchOptions::Command::Help);
    }
    EXPECT_TRUE(BatchOptions::usage().contains(QStringLiteral("notes a4|letter|m1|return|hqm --pdf F")));
}

TEST(BatchOptions, CsvReaderTakesWhatSpreadsheetsWrite)
{
    // A UTF-8 BOM is dropped, and a doubled quote inside a quoted cell becomes one. A quoted cell
    // may hold a line break. Big5 (CP950) bytes without a BOM are decoded. A quote inside an
    // unquoted cell is kept as written. Empty input gives no rows.
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QStringList> rows;
    } cases[] = {
        {"bom, crlf, quotes",
         "\xEF\xBB\xBF"
         "a,\"b,\"\"c\"\"\",\r\n1,,2\r\n",
         {{"a", "b,\"c\"", ""}, {"1", "", "2"}}},
        {"lf, no last break", "x,y\n\"line\nbreak\",z", {{"x", "y"}, {"line\nbreak", "z"}}},
        {"big5",
         cp950::encode(QStringLiteral("編號,名稱\r\nM001,鮮奶\r\n")),
         {{"編號", "名稱"}, {"M001", "鮮奶"}}},
        {"quote inside an unquoted cell", "12\" pie,3\r\n", {{"12\" pie", "3"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvReader::parse(c.bytes), c.rows) << c.name;
}

namespace
{
// In the cases below, shown and stored differ only under CC/MM/DD, where the stored day has the
// Gregorian year.
struct DateCase {
    const char* name;
    const char* calendar; // IDPARAM.INI's Calendar and DateSep
    const char* dateSep;
    const char* typed;    // --date
    const char* shown;    // what the window's field shows once it takes the text; "" when it refuses it
    const char* stored;   // the day the commands read it as
};

// Gives GoogleTest a readable name for a failing case instead of a dump of the struct's bytes.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.calendar << " [" << c.typed << "]";
}

class BatchOrderDate : public ::testing::TestWithParam<DateCase>
{
};

/** An installation with \a calendar, its configuration read as a run reads it on start-up. */
std::unique_ptr<Installation> installationWith(const QString& calendar, const QString& dateSep)
{
    auto installation = std::make_unique<Installation>();
    installation->writeIni(QStringLiteral("[PARAM]\r\nCalendar=") + calendar + QStringLiteral("\r\nDateSep=") +
                           dateSep + QStringLiteral("\r\n"));
    // InitGlobal reads the ini just written, so it must come after writeIni. The Installation is
    // returned so the caller keeps it alive while the test runs.
    InitGlobal();
    return installation;
}
} // namespace

TEST_P(BatchOrderDate, DateIsTakenOrRefusedAsTheWindowsFieldTakesIt)
{
    const DateCase& c = GetParam();
    const auto installation = installationWith(QString::fromLatin1(c.calendar), QString::fromLatin1(c.dateSep));
    const QString typed = QString::fromUtf8(c.typed);
    BatchOptions options;
    QString error;
    ASSERT_TRUE(options.parse({"--batch", "worksheet", "--csv", "w.csv", "--date", typed}, QStringLiteral("/w"),
                              &error))
        << error.toStdString();

    QString shown;
    // Refusal is a false return with the message in error. On success, shown holds the field's
    // display text.
    const bool taken = options.orderDate(&shown, &error);
    const QString expected = QString::fromUtf8(c.shown);
    ASSERT_EQ(taken, !expected.isEmpty()) << error.toStdString();
    if (!taken) {
        // The field's own words, with the option they are about.
        EXPECT_EQ(error, QStringLiteral("--date: ") + TypedDate::read(typed).message());
        // Beside the exact message, this checks that it starts by quoting the typed text in 「」
        // after the option name.
        EXPECT_TRUE(error.startsWith(QStringLiteral("--date: 「") + typed + QStringLiteral("」不是正確的日期")))
            << error.toStdString();
        return;
    }
    EXPECT_EQ(shown, expected);
    // The commands store the display form as the day and show it back unchanged.
    EXPECT_EQ(DBDateSave(shown), QString::fromLatin1(c.stored));
    EXPECT_EQ(DBDateDisp(DBDateSave(shown)), shown);
}

// Short month and day are zero-padded. Eight or seven plain digits are split by the calendar.
// Dashes are read under a "/" DateSep. DateSep "-" changes the shown form. A day that does not
// exist, or a year in the other calendar's form, is refused.
INSTANTIATE_TEST_SUITE_P(
    Calendars, BatchOrderDate,
    ::testing::Values(
        DateCase{"Gregorian", "YYYY/MM/DD", "/", "2024/05/17", "2024/05/17", "2024/05/17"},
        DateCase{"GregorianShort", "YYYY/MM/DD", "/", "2021/3/5", "2021/03/05", "2021/03/05"},
        DateCase{"GregorianDigits", "YYYY/MM/DD", "/", "20210305", "2021/03/05", "2021/03/05"},
        DateCase{"GregorianDashes", "YYYY/MM/DD", "/", "2021-03-05", "2021/03/05", "2021/03/05"},
        DateCase{"GregorianDashSeparator", "YYYY/MM/DD", "-", "2021/3/5", "2021-03-05", "2021-03-05"},
        DateCase{"GregorianNoSuchDay", "YYYY/MM/DD", "/", "2021/02/30", "", ""},
        DateCase{"GregorianRocYear", "YYYY/MM/DD", "/", "110/3/5", "", ""},
        DateCase{"Roc", "CC/MM/DD", "/", "113/05/17", "113/05/17", "2024/05/17"},
        DateCase{"RocShort", "CC/MM/DD", "/", "110/3/5", "110/03/05", "2021/03/05"},
        DateCase{"RocDigits", "CC/MM/DD", "/", "1100305", "110/03/05", "2021/03/05"},
        DateCase{"RocNoSuchDay", "CC/MM/DD", "/", "110/02/30", "", ""}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(BatchOptions, OrderDateWithoutATypedDayIsTheWindowsStartOrBlank)
{
    const auto installation = installationWith(QStringLiteral("CC/MM/DD"), QStringLiteral("/"));
    BatchOptions options;
    QString shown;
    QString error;
    ASSERT_TRUE(options.parse({"--batch", "sendfile", "--dir", "d"}, QStringLiteral("/w"), &error));
    ASSERT_TRUE(options.orderDate(&shown, &error));
    EXPECT_EQ(shown, DBDateDisp(QDate::currentDate())) << "today, in the installation's form";

    // Blank stays blank: each command then says the date is missing, as in the window.
    ASSERT_TRUE(options.parse({"--batch", "sendfile", "--dir", "d", "--date", " "}, QStringLiteral("/w"), &error));
    ASSERT_TRUE(options.orderDate(&shown, &error));
    EXPECT_EQ(shown, QStringLiteral(" "));
    // A blank date is not an error here: error stays empty and the space passes through untrimmed.
    EXPECT_TRUE(error.isEmpty());
}
