#include "print/PrintCanvas.h"
#include "support/NumberedPages.h"
#include "support/RecordingUi.h"
#include "ui/CanvasPrinter.h"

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
    drawNumberedPages(canvas, 3);

    ScopedRecordingUi ui;
    CanvasPrinter printer(canvas);
    bool duplexHeld = false; // printing to a PDF file has no duplex to hold
    ui->onModal = [&](QDialog& dialog) {
        QPrinter* chosen = static_cast<QPrintDialog&>(dialog).printer();
        chosen->setOutputFileName(file);
        chosen->setCopyCount(2);
        chosen->setDuplex(QPrinter::DuplexLongSide);
        duplexHeld = chosen->duplex() == QPrinter::DuplexLongSide;
        chosen->setPrintRange(QPrinter::PageRange);
        chosen->setFromTo(2, 2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(printer.ShowPrinterDialog());
    EXPECT_EQ(printer.dialogPages(), (QPair<int, int>(2, 2)));
    ASSERT_EQ(printer.PrintDocument(false, printer.dialogPages().first, printer.dialogPages().second),
              CanvasPrinter::PrintResult::Printed);
    const QString second = pdfText(file);
    EXPECT_TRUE(second.contains(QStringLiteral("第2頁")));
    EXPECT_FALSE(second.contains(QStringLiteral("第1頁")));

    // "列印" later: all pages, on the setup the dialog left.
    ASSERT_EQ(printer.PrintDocument(), CanvasPrinter::PrintResult::Printed);
    const QString all = pdfText(file);
    for (const char* page : {"第1頁", "第2頁", "第3頁"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(page))) << page;
    EXPECT_EQ(printer.printerSetup().copyCount(), 2);
    if (duplexHeld)
        EXPECT_EQ(printer.printerSetup().duplex(), QPrinter::DuplexLongSide);
    EXPECT_EQ(printer.printerSetup().outputFileName(), file);
    EXPECT_EQ(ui->modalShows, 1);

    // A cancelled dialog prints nothing.
    ui->onModal = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(printer.ShowPrinterDialog());
}

} // namespace
