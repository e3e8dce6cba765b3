/*
 * Turns a printer's default paper into twips through an installable lookup, with A4 as the
 * fallback.
 */
#include "print/PaperSize.h"

#include <QPageSize>

namespace
{
papersize::Lookup& current()
{
    static papersize::Lookup lookup;
    return lookup;
}
} // namespace

void papersize::install(Lookup lookup)
{
    current() = std::move(lookup);
}

QSizeF papersize::ofPrinter(const QString& printerName)
{
    QSizeF points = current() ? current()(printerName) : QSizeF();
    if (points.isEmpty())
        points = QPageSize(QPageSize::A4).size(QPageSize::Point);
    // Points times 20 give twips, so A4 at about 595 by 842 points becomes about 11900 by 16840
    // twips.
    return QSizeF(points.width() * 20, points.height() * 20);
}
