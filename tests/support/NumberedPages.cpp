/*
 * Draws a finished document of numbered pages, with a page break before every page after the
 * first.
 */
#include "support/NumberedPages.h"

#include "print/PrintCanvas.h"

void drawNumberedPages(PrintCanvas& canvas, int pages)
{
    canvas.StartDocument();
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            canvas.BreakPage();
        canvas.AddParagraph(QStringLiteral("第%1頁").arg(p));
    }
    canvas.EndDocument();
}
