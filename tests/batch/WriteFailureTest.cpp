#include "BatchFixture.h"

#include "support/FailingFolder.h"

#include <QDir>

namespace
{

/** A command that writes one file: its arguments up to the file's path, and the file's name. */
struct Writer {
    const char* name;
    QStringList arguments;
    QString file;
    bool takesFolder = false; // the delivery file: the command is given its folder
};

const Writer writers[] = {
    {"SummaryCsv", {"summary", "--stores", "S01,S02", "--csv"}, "s.csv"},
    {"SummaryXls", {"summary", "--stores", "S01,S02", "--xls"}, "s.xls"},
    {"SummaryXlsx", {"summary", "--stores", "S01,S02", "--xlsx"}, "s.xlsx"},
    {"SummaryPdf", {"summary", "--stores", "S01,S02", "--pdf"}, "s.pdf"},
    {"CategoryXlsx", {"category", "--stores", "all", "--xlsx"}, "c.xlsx"},
    {"WorksheetCsv", {"worksheet", "--stores", "S01,S02", "--csv"}, "w.csv"},
    {"NotesPdf", {"notes", "a4", "--stores", "S01,S02", "--pdf"}, "n.pdf"},
    {"DeliveryFile", {"sendfile", "--dir"}, "MATORDER.txt", true},
};

class WriteFailureTest : public BatchBase,
                         public ::testing::WithParamInterface<std::tuple<Writer, FailingFolder::Kind>>
{
protected:
    void SetUp() override { setUpOn(Backend::SQLite); }
};

} // namespace

// Whatever the command, a file that cannot be written whole is not written at all: the run fails,
// says which file and why, the error log keeps it, and an earlier good copy stays as it was.
TEST_P(WriteFailureTest, TheRunFailsNamingTheFileAndTheOldCopyStays)
{
    const auto& [writer, kind] = GetParam();
    // The notes and the delivery file are made of saved deliveries.
    savedDelivery(QStringLiteral("S01"), QStringLiteral("M001"), QStringLiteral("鮮奶"), 11, 45.5);
    savedDelivery(QStringLiteral("S02"), QStringLiteral("M004"), QStringLiteral("奶油"), 3, 20);
    const QString folder = scratch(QStringLiteral("out"));
    const QString file = folder + QLatin1Char('/') + writer.file;
    const QByteArray old("an earlier good copy\r\n");
    BatchResult r;
    QString reason;
    QStringList entries;
    {
        FailingFolder failing(kind, folder, writer.file, old);
        if (!failing.confined())
            GTEST_SKIP() << "no file system can be mounted here for this failure alone";
        reason = failing.reason();
        r = run(writer.arguments + QStringList{writer.takesFolder ? folder : file, QStringLiteral("--date"), Day});
        EXPECT_EQ(bytesOf(file), old);
        entries = failing.entries();
    }
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_EQ(errorRecords(), 1);
    EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
    EXPECT_EQ(entries, QStringList{writer.file}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteFailureTest,
    ::testing::Combine(::testing::ValuesIn(writers), ::testing::Values(FailingFolder::Full, FailingFolder::ReadOnly)),
    [](const ::testing::TestParamInfo<WriteFailureTest::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == FailingFolder::Full ? "_FullDisk" : "_ReadOnlyFolder");
    });
