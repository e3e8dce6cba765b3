#include "ui/CanvasPrinter.h"

#include "platform/Failure.h"
#include "print/PaperSize.h"
#include "print/PrintCanvas.h"
#include "print/PrintRenderer.h"
#include "ui/ModalWindows.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace
{
QPageLayout layoutOf(const PrintPage& page)
{
    const QSizeF points(page.width / 20, page.height / 20);
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}
} // namespace

CanvasPrinter::CanvasPrinter(PrintCanvas& canvas) : m_canvas(canvas) {}

CanvasPrinter::~CanvasPrinter() = default;

QStringList CanvasPrinter::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

void CanvasPrinter::installPaperLookup()
{
    papersize::install([](const QString& printerName) {
        const QPrinterInfo info =
            printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
        if (info.isNull() || !info.defaultPageSize().isValid())
            return QSizeF();
        return info.defaultPageSize().size(QPageSize::Point);
    });
}

QPrinter& CanvasPrinter::printerSetup()
{
    // Another printer's setup does not carry over: copies, duplex and tray belong to the one chosen.
    if (m_printer && m_setupFor != m_canvas.printerName())
        m_printer.reset();
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_setupFor = m_canvas.printerName();
        if (!m_setupFor.isEmpty())
            m_printer->setPrinterName(m_setupFor);
    }
    return *m_printer;
}

bool CanvasPrinter::ShowPrinterDialog()
{
    QPrinter& printer = printerSetup();
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, qMax(1, m_canvas.pageCount()));
    if (modals().showModal(dialog) != QDialog::Accepted)
        return false;
    m_dialogPages = printer.printRange() == QPrinter::PageRange
                        ? QPair<int, int>(printer.fromPage(), printer.toPage())
                        : QPair<int, int>(0, 0);
    // The range is this print's; the rest of the setup stays for the prints that follow.
    printer.setPrintRange(QPrinter::AllPages);
    // The printer chosen is the canvas's printer from now on, setup and all.
    m_setupFor = printer.printerName();
    m_canvas.setPrinterName(m_setupFor);
    return true;
}

CanvasPrinter::PrintResult CanvasPrinter::PrintDocument(bool showDialog, int firstPage, int lastPage)
{
    const int pages = m_canvas.pageCount();
    if (pages == 0)
        return PrintResult::Empty;
    QPrinter& printer = printerSetup();
    // Printing to a file needs no printer; the setup says so when a dialog chose it.
    if (installedPrinters().isEmpty() && printer.outputFileName().isEmpty())
        return PrintResult::NoPrinter;
    int first = firstPage > 0 ? firstPage : 1;
    int last = lastPage > 0 ? lastPage : pages;
    first = qBound(1, first, pages);
    last = qBound(first, last, pages);

    printer.setFullPage(true);
    if (showDialog) {
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, pages);
        dialog.setFromTo(first, last);
        if (modals().showModal(dialog) != QDialog::Accepted)
            return PrintResult::Cancelled;
        if (printer.printRange() == QPrinter::PageRange) {
            first = qBound(1, printer.fromPage(), pages);
            last = qBound(first, printer.toPage(), pages);
        }
        printer.setPrintRange(QPrinter::AllPages);
        m_setupFor = printer.printerName();
        m_canvas.setPrinterName(m_setupFor);
    }
    const PrintDocumentModel& doc = m_canvas.document();
    printer.setPageLayout(layoutOf(doc.page(first - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Failure(failure::PathFileAccess,
                      QStringLiteral("The printer %1 cannot be opened").arg(printer.printerName()));
    const double scale = printer.resolution() / 1440.0;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            printer.setPageLayout(layoutOf(doc.page(i - 1)));
            printer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        PrintRenderer::renderPage(painter, doc.page(i - 1));
        painter.restore();
    }
    painter.end();
    return PrintResult::Printed;
}
