#include "ui/CanvasPrinter.h"

#include "platform/Failure.h"
#include "platform/ProcessHeap.h"
#include "print/PaperSize.h"
#include "print/PrintCanvas.h"
#include "print/PrintRenderer.h"
#include "ui/ModalWindows.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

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
// CUPS tells whether a queue accepts jobs only through its own tools; Qt hands a job to a
// rejecting queue and reports success. Without lpstat nothing is known and the job goes.
bool acceptsJobs(const QString& printer)
{
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty())
        return true;
    QProcess process;
    process.start(lpstat, {QStringLiteral("-a"), printer});
    if (!process.waitForFinished(5000))
        return true;
    return !QString::fromLocal8Bit(process.readAllStandardOutput()).contains(QLatin1String("not accepting"));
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

QString CanvasPrinter::refusalText(PrintResult result, const QString& printer)
{
    switch (result) {
    case PrintResult::PrinterGone:
        return QStringLiteral("找不到印表機「%1」, 請按「指定印表機」重新選擇").arg(printer);
    case PrintResult::PrinterStopped:
        return QStringLiteral("印表機「%1」已暫停或發生錯誤, 沒有列印").arg(printer);
    case PrintResult::PrinterRefuses:
        return QStringLiteral("印表機「%1」目前不接受列印工作, 沒有列印").arg(printer);
    default:
        return QString();
    }
}

CanvasPrinter::PrintResult CanvasPrinter::readiness()
{
    QPrinter& printer = printerSetup();
    // A file chosen in the dialog takes the pages whatever the printers do.
    if (!printer.outputFileName().isEmpty())
        return PrintResult::Printed;
    // Asked by the name the clerk chose: a QPrinter whose printer has gone quietly takes another one.
    const QString name = m_setupFor.isEmpty() ? printer.printerName() : m_setupFor;
    m_lastPrinter = name;
    // No name at all: Qt's own choice, which it has just made from the printers there are.
    if (name.isEmpty())
        return PrintResult::Printed;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return PrintResult::PrinterGone;
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        return PrintResult::PrinterStopped;
    if (!acceptsJobs(name))
        return PrintResult::PrinterRefuses;
    return PrintResult::Printed;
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
    const PrintResult ready = readiness();
    if (ready != PrintResult::Printed)
        return ready;
    const PrintDocumentModel& doc = m_canvas.document();
    prepareProcessHeap();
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
