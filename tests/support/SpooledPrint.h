#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

/**
 * A print that went through the CUPS PDF queue the test scripts install, read back: what came out
 * of the queue and how its pages look beside the preview's.
 */
namespace spooledprint
{

/** Why the spooler round trip cannot run here; "" when the queue and the tools are there. */
QString missing();
/** The queue's name and the folder it writes to (scripts/pdf-print-queue.sh). */
QString queue();
QString folder();

/** The PDF files the queue has written so far. */
QSet<QString> pdfFiles();
/** The file the queue wrote after \a before was taken, once it has stopped growing; "" on time-out. */
QString spooledFile(const QSet<QString>& before);

/**
 * The pages of \a pdf rendered in grey at 40 dpi. cups-pdf distils the job again through
 * PostScript, which keeps the drawing but not the text mapping of embedded CJK fonts, so a spooled
 * file is compared page by page as it looks rather than by its extracted text.
 */
QList<QImage> pageImages(const QString& pdf, const QString& prefix);
/** Mean difference of the grey levels (0..255) of two pages of the same size; 255 when the sizes differ. */
double difference(const QImage& a, const QImage& b);
/**
 * How far the printed page \a printed is from the preview's \a shown; "" when it is the same page.
 * The spooler draws the text again as outlines, so small type differs by its anti-aliasing
 * (a mean grey difference of up to \a tolerance): the page must also be inked as much, within a
 * third, and over the same area, within two pixels each way.
 */
QString unlike(const QImage& printed, const QImage& shown, double tolerance = 3.0);

} // namespace spooledprint
