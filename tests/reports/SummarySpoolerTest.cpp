#include "ReportFixture.h"

#include "print/PrintCanvas.h"
#include "support/SpooledPrint.h"
#include "ui/CanvasPrinter.h"

#include <QTemporaryDir>

namespace
{

using namespace spooledprint;

class SummarySpooler : public ReportFixture
{
};

// 列印 of a summary goes through the spooler like a note: the CUPS PDF queue gives back the
// preview's pages. The summary's small type on a mostly white page leaves more of its anti-aliasing
// in the mean grey difference than a note's.
TEST_P(SummarySpooler, AStoreSummaryPrintedThroughCupsMatchesThePreview)
{
    const QString why = missing();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    ASSERT_TRUE(printB(selection({"S01", "S02"})));
    PrintCanvas& canvas = m_report.vsp();
    ASSERT_GE(canvas.pageCount(), 1);

    QTemporaryDir dir;
    const QString preview = dir.filePath(QStringLiteral("preview.pdf"));
    canvas.SavePdf(preview);
    const QList<QImage> shown = pageImages(preview, dir.filePath(QStringLiteral("preview")));
    ASSERT_EQ(shown.size(), canvas.pageCount());

    canvas.setPrinterName(queue());
    CanvasPrinter printer(canvas);
    const QSet<QString> before = pdfFiles();
    ASSERT_EQ(printer.PrintDocument(), CanvasPrinter::PrintResult::Printed);
    const QString spooled = spooledFile(before);
    ASSERT_FALSE(spooled.isEmpty()) << "nothing came out of " << queue().toStdString();
    const QList<QImage> printed = pageImages(spooled, dir.filePath(QStringLiteral("spooled")));
    QFile::remove(spooled);
    ASSERT_EQ(printed.size(), shown.size()) << "the spooler printed another number of pages";
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(unlike(printed[i], shown[i], 5.0).toStdString(), "") << "page " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Backends, SummarySpooler, ::testing::Values(Backend::SQLite), testdb::paramName);

} // namespace
