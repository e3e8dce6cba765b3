#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"
#include "print/PrintCanvas.h"
#include "ui/CanvasPrinter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

namespace
{

// The pages of \a pdf rendered in grey at 40 dpi. cups-pdf distils the job again through
// PostScript, which keeps the drawing but not the text mapping of embedded CJK fonts, so the spooled
// file is compared page by page as it looks rather than by its extracted text.
QList<QImage> pageImages(const QString& pdf, const QString& prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), pdf, prefix});
    p.waitForFinished(60000);
    QList<QImage> pages;
    const QFileInfo base(prefix);
    QStringList files =
        QDir(base.absolutePath()).entryList({base.fileName() + QStringLiteral("-*.pgm")}, QDir::Files);
    files.sort();
    for (const QString& file : files)
        pages << QImage(base.absolutePath() + QLatin1Char('/') + file)
                     .convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// Mean difference of the grey levels (0..255) of two pages of the same size; 255 when the sizes differ.
double difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    return sum / (double(a.width()) * a.height());
}

QSet<QString> pdfFiles(const QString& folder)
{
    QSet<QString> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(info.absoluteFilePath());
    return files;
}

// The file the queue wrote after \a before was taken, once it has stopped growing; "" on time-out.
QString spooledFile(const QString& folder, const QSet<QString>& before)
{
    QDeadlineTimer deadline(60000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QSet<QString> added = pdfFiles(folder) - before;
        if (!added.isEmpty()) {
            const QString file = *added.begin();
            const qint64 size = QFileInfo(file).size();
            if (size > 0 && size == lastSize)
                return file;
            lastSize = size;
        }
        QThread::msleep(250);
    }
    return QString();
}

// 列印 goes through a real spooler: a two-store M1 note printed to the CUPS PDF queue comes back
// with the preview's pages.
TEST(Spooler, AnM1NotePrintedThroughCupsMatchesThePreview)
{
    const QString queue = qEnvironmentVariable("DPX_PDF_QUEUE");
    const QString folder = qEnvironmentVariable("DPX_PDF_QUEUE_DIR");
    if (queue.isEmpty() || folder.isEmpty())
        GTEST_SKIP() << "no CUPS PDF queue (scripts/pdf-print-queue.sh names one)";
    if (!CanvasPrinter::installedPrinters().contains(queue))
        GTEST_SKIP() << "the queue " << queue.toStdString() << " is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";

    NotesFixture f{Backend::SQLite};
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

    canvas.setPrinterName(queue);
    CanvasPrinter printer(canvas);
    const QSet<QString> before = pdfFiles(folder);
    ASSERT_EQ(printer.PrintDocument(), CanvasPrinter::PrintResult::Printed);
    const QString spooled = spooledFile(folder, before);
    ASSERT_FALSE(spooled.isEmpty()) << "nothing came out of " << queue.toStdString() << " into "
                                    << folder.toStdString();

    const QList<QImage> printed = pageImages(spooled, dir.filePath(QStringLiteral("spooled")));
    const QList<QImage> shown = pageImages(preview, dir.filePath(QStringLiteral("preview")));
    ASSERT_EQ(shown.size(), 4);
    ASSERT_EQ(printed.size(), shown.size()) << "the spooler printed another number of pages";
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_LT(difference(printed[i], shown[i]), 3.0) << "page " << i + 1 << " differs from the preview";
    QFile::remove(spooled);
}

} // namespace
