#include "print/PrintPdfWriter.h"

#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "print/PrintDocumentModel.h"
#include "print/PrintRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace
{
QPageLayout layoutOf(double width, double height)
{
    const bool landscape = width > height;
    const QSizeF portrait = landscape ? QSizeF(height / 20, width / 20) : QSizeF(width / 20, height / 20);
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}
} // namespace

void PrintPdfWriter::write(const PrintDocumentModel& document, const QString& path, const QString& title)
{
    // The painter does not look at what its writes return: the replacement keeps the first failure
    // for the commit, and the old file stays.
    FileReplacement file(path);
    {
        QPdfWriter writer(&file);
        // At 1440 dots per inch one device unit is one twip: the pages are painted unscaled.
        writer.setResolution(1440);
        writer.setTitle(title);
        writer.setCreator(title);
        if (!document.isEmpty())
            writer.setPageLayout(layoutOf(document.page(0).width, document.page(0).height));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Failure(failure::PathFileAccess, QStringLiteral("%1: the PDF cannot be started").arg(path));
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutOf(document.page(i).width, document.page(i).height));
                writer.newPage();
            }
            PrintRenderer::renderPage(painter, document.page(i));
        }
        if (!painter.end() && file.error() == 0)
            throw Failure(failure::PathFileAccess, QStringLiteral("%1: the PDF cannot be finished").arg(path));
    }
    file.commit();
}
