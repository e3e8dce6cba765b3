#pragma once

#include "print/PrintPage.h"

#include <QImage>

class QPainter;

/**
 * Paints laid-out pages. The one painting path for the preview, the printer, PDF files and
 * images: the caller scales the painter so that one unit is one twip.
 */
class PrintRenderer
{
public:
    /** Paints \a page's content (not the paper) with \a painter in twips. */
    static void renderPage(QPainter& painter, const PrintPage& page);
    /** \a page on white paper at \a dpi dots per inch. */
    static QImage renderImage(const PrintPage& page, double dpi);
};
