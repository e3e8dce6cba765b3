#include "print/PrintCanvas.h"
#include "support/RecordingUi.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the clerk chose in the printer dialog (copies, duplex, the printer or a file) stays the
// setup of the canvas's later prints; the page range chosen holds for the print that follows it.
TEST(PrinterSetup, TheDialogsChoicesAreKeptForTheLaterPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    PrintCanvas canvas;
    canvas.StartDocument();
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            canvas.BreakPage();
        canvas.AddParagraph(QStringLiteral("第%1頁").arg(p));
    }
    canvas.EndDocument();

    ScopedRecordingUi ui;
    bool duplexHeld = false; // printing to a PDF file has no duplex to hold
    ui->onModal = [&](QDialog& dialog) {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFileName(file);
        printer->setCopyCount(2);
        printer->setDuplex(QPrinter::DuplexLongSide);
        duplexHeld = printer->duplex() == QPrinter::DuplexLongSide;
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(canvas.ShowPrinterDialog());
    EXPECT_EQ(canvas.dialogPages(), (QPair<int, int>(2, 2)));
    ASSERT_EQ(canvas.PrintDocument(false, canvas.dialogPages().first, canvas.dialogPages().second),
              PrintCanvas::PrintResult::Printed);
    const QString second = pdfText(file);
    EXPECT_TRUE(second.contains(QStringLiteral("第2頁")));
    EXPECT_FALSE(second.contains(QStringLiteral("第1頁")));

    // "列印" later: all pages, on the setup the dialog left.
    ASSERT_EQ(canvas.PrintDocument(), PrintCanvas::PrintResult::Printed);
    const QString all = pdfText(file);
    for (const char* page : {"第1頁", "第2頁", "第3頁"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(page))) << page;
    EXPECT_EQ(canvas.printerSetup().copyCount(), 2);
    if (duplexHeld)
        EXPECT_EQ(canvas.printerSetup().duplex(), QPrinter::DuplexLongSide);
    EXPECT_EQ(canvas.printerSetup().outputFileName(), file);
    EXPECT_EQ(ui->modalShows, 1);

    // A cancelled dialog prints nothing.
    ui->onModal = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(canvas.ShowPrinterDialog());
}

} // namespace
