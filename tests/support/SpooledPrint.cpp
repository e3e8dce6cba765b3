/*
 * Checks a print's round trip through a CUPS PDF queue, which is named, along with its output
 * folder, by environment variables. A test takes pdfFiles() before printing, waits in spooledFile
 * for the new PDF to stop growing, renders it with pdftoppm in pageImages, and compares each page
 * with the preview through unlike. unlike checks, in order, the page size, the mean grey
 * difference, the amount of ink, and the inked area.
 */
#include "support/SpooledPrint.h"

#include "ui/CanvasPrinter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <QMargins>

#include <algorithm>
#include <cmath>

namespace spooledprint
{

QString queue()
{
    return qEnvironmentVariable("DPX_PDF_QUEUE");
}

QString folder()
{
    return qEnvironmentVariable("DPX_PDF_QUEUE_DIR");
}

QString missing()
{
    // The checks run in order: the variables, then the installed queue, then pdftoppm. Only the
    // first missing item is reported.
    if (queue().isEmpty() || folder().isEmpty())
        return QStringLiteral("no CUPS PDF queue (scripts/pdf-print-queue.sh names one)");
    if (!CanvasPrinter::installedPrinters().contains(queue()))
        return QStringLiteral("the queue %1 is not installed").arg(queue());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return QStringLiteral("poppler-utils is not installed");
    return QString();
}

QSet<QString> pdfFiles()
{
    QSet<QString> files;
    for (const QFileInfo& info : QDir(folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(info.absoluteFilePath());
    return files;
}

QString spooledFile(const QSet<QString>& before)
{
    // Polls every 250 ms for up to 60 seconds.
    QDeadlineTimer deadline(60000);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QSet<QString> added = pdfFiles() - before;
        if (!added.isEmpty()) {
            // When several new files have appeared, any one of them is taken.
            const QString file = *added.begin();
            const qint64 size = QFileInfo(file).size();
            // The file must be non-empty and have the same size on two polls in a row. For
            // example, sizes 0, 4096 and 4096 return on the third poll, and a file that keeps
            // growing is never returned.
            if (size > 0 && size == lastSize)
                return file;
            lastSize = size;
        }
        QThread::msleep(250);
    }
    return QString();
}

QList<QImage> pageImages(const QString& pdf, const QString& prefix)
{
    QProcess p;
    // At 40 dpi in grey, pdftoppm writes one PGM per page, named prefix-N.pgm.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), pdf, prefix});
    p.waitForFinished(60000);
    QList<QImage> pages;
    const QFileInfo base(prefix);
    QStringList files =
        QDir(base.absolutePath()).entryList({base.fileName() + QStringLiteral("-*.pgm")}, QDir::Files);
    // The pages are listed in name order and converted to one byte per pixel, as difference and
    // inkBox read them.
    files.sort();
    for (const QString& file : files)
        pages << QImage(base.absolutePath() + QLatin1Char('/') + file)
                     .convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

double difference(const QImage& a, const QImage& b)
{
    // A size mismatch gives the largest mean possible, 255.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    // The sum of absolute grey differences divided by the pixel count. For example, one pixel off
    // by 100 in a 10 × 10 page gives 1.0.
    return sum / (double(a.width()) * a.height());
}

namespace
{

// The area of the page that carries ink, and how much ink there is (the sum of the grey levels' darkness).
QRect inkBox(const QImage& page, double* ink)
{
    // The box starts empty, and right < 0 afterwards means no pixel was darker than 200, which
    // gives a null QRect.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    double darkness = 0;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // Every pixel adds to the ink, including light ones, but only pixels under 200 widen
            // the box.
            darkness += 255 - row[x];
            if (row[x] < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    *ink = darkness;
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QString unlike(const QImage& printed, const QImage& shown, double tolerance)
{
    if (printed.size() != shown.size())
        return QStringLiteral("the page is %1 x %2 pixels, the preview's %3 x %4")
            .arg(printed.width())
            .arg(printed.height())
            .arg(shown.width())
            .arg(shown.height());
    const double mean = difference(printed, shown);
    if (mean > tolerance)
        return QStringLiteral("grey levels differ by %1 on average").arg(mean);
    double printedInk = 0, shownInk = 0;
    const QRect printedBox = inkBox(printed, &printedInk);
    const QRect shownBox = inkBox(shown, &shownInk);
    // The printed ink must lie between 2/3 and 4/3 of the preview's. For example, a preview ink of
    // 300 allows 200 to 400.
    if (printedInk < shownInk * 2 / 3 || printedInk > shownInk * 4 / 3)
        return QStringLiteral("the page carries %1 of the preview's ink").arg(printedInk / shownInk);
    const QMargins off(
        std::abs(printedBox.left() - shownBox.left()), std::abs(printedBox.top() - shownBox.top()),
        std::abs(printedBox.right() - shownBox.right()), std::abs(printedBox.bottom() - shownBox.bottom()));
    // Each edge of the two boxes may differ by at most two pixels, and both pages must be blank or
    // both inked.
    if (printedBox.isNull() != shownBox.isNull() || off.left() > 2 || off.top() > 2 || off.right() > 2 ||
        off.bottom() > 2)
        return QStringLiteral("ink over another area than the preview's");
    return QString();
}

} // namespace spooledprint
