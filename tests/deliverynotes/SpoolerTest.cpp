/*
 * Prints a two-store M1 note through a real print queue and checks that each spooled page looks
 * like the preview page it should match. When missing() reports a reason, the test is skipped.
 * Otherwise the preview is saved to PDF once and rendered as the reference images. Each case then
 * prints through a fresh CanvasPrinter with its own copy count and page range. The new file the
 * queue wrote is found by comparing the folder's PDF files before and after the print.
 */
#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"
#include "print/PrintCanvas.h"
#include "support/SpooledPrint.h"
#include "ui/CanvasPrinter.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace
{

using namespace spooledprint;

// One print request and the pages it must give back; each entry of expected indexes the preview
// images, so it must lie within 1 to 4.
struct SpoolCase {
    const char* name;
    int copies;
    int firstPage;       // 0: from the first
    int lastPage;        // 0: to the last
    QList<int> expected; // the preview's pages (1-based) in the order the queue must give them
};

// 列印 goes through a real spooler: a two-store M1 note printed to the CUPS PDF queue comes back
// with the preview's pages, in the copies and the page range the clerk chose.
TEST(Spooler, AnM1NotePrintedThroughCupsMatchesThePreview)
{
    const QString why = missing();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    NotesFixture f{Backend::SQLite};
    // Twelve materials ordered by both stores make the note run to four pages, which the cases'
    // page ranges rely on.
    for (int i = 1; i <= 12; ++i) {
        const QString no = QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
        f.material(no, QStringLiteral("品") + no, QStringLiteral("01"), QStringLiteral("個"), 10);
        for (const char* store : {"S01", "S02"})
            f.order(QString::fromLatin1(store), QStringLiteral("品") + no, i, QStringLiteral("DPX"), no);
    }
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);
    PrintCanvas& canvas = f.canvas();
    ASSERT_EQ(canvas.pageCount(), 4);

    QTemporaryDir dir;
    const QString preview = dir.filePath(QStringLiteral("preview.pdf"));
    canvas.SavePdf(preview);
    const QList<QImage> shown = pageImages(preview, dir.filePath(QStringLiteral("preview")));
    ASSERT_EQ(shown.size(), 4);

    // With two collated copies of pages 2 to 3, the whole range repeats once per copy, giving 2,
    // 3, 2, 3 rather than 2, 2, 3, 3.
    const SpoolCase cases[] = {
        {"every page once", 1, 0, 0, {1, 2, 3, 4}},
        {"pages 2 to 3, two collated copies", 2, 2, 3, {2, 3, 2, 3}},
        {"the last page alone", 1, 4, 4, {4}},
    };
    canvas.setPrinterName(queue());
    for (const SpoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasPrinter printer(canvas);
        printer.printerSetup().setCopyCount(c.copies);
        printer.printerSetup().setCollateCopies(true);
        // Taken afresh for each case so spooledFile can tell the file this print made from older
        // ones.
        const QSet<QString> before = pdfFiles();
        ASSERT_EQ(printer.PrintDocument(false, c.firstPage, c.lastPage), CanvasPrinter::PrintResult::Printed);
        const QString spooled = spooledFile(before);
        ASSERT_FALSE(spooled.isEmpty())
            << "nothing came out of " << queue().toStdString() << " into " << folder().toStdString();
        const QList<QImage> printed =
            pageImages(spooled, dir.filePath(QStringLiteral("spooled-%1").arg(c.copies * 10 + c.firstPage)));
        QFile::remove(spooled);
        ASSERT_EQ(printed.size(), c.expected.size()) << "the spooler printed another number of pages";
        // unlike gives an empty text for matching images; expected is 1-based, hence the - 1.
        for (qsizetype i = 0; i < printed.size(); ++i)
            EXPECT_EQ(unlike(printed[i], shown[c.expected[i] - 1]).toStdString(), "")
                << "spooled page " << i + 1 << " against the preview's page " << c.expected[i];
    }
}

} // namespace
