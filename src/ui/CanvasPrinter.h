#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class PrintCanvas;
class QPrinter;

/**
 * The printer side of a print canvas: its printer setup, the printer dialog and printing its pages.
 * What the clerk chose in the dialog (printer, copies, duplex, paper source, ...) stays the setup of
 * every later print through this object until the canvas is given another printer.
 */
class CanvasPrinter
{
public:
    enum class PrintResult {
        Printed,
        Empty,
        NoPrinter,
        Cancelled,
        PrinterGone,    // the printer chosen is no longer installed
        PrinterStopped, // paused or in error: the job would wait unseen
        PrinterRefuses, // the spooler does not accept jobs for it
    };

    explicit CanvasPrinter(PrintCanvas& canvas);
    ~CanvasPrinter();

    /** The installed printers' names; empty on a machine without printers. */
    static QStringList installedPrinters();
    /** Lets every canvas lay its pages out on the paper its printer takes. */
    static void installPaperLookup();

    /**
     * Prints pages \a firstPage to \a lastPage (1-based, 0: first or last) on the printer. Empty
     * documents and machines without a printer print nothing and say so in the result.
     */
    PrintResult PrintDocument(bool showDialog = false, int firstPage = 0, int lastPage = 0);
    /**
     * The printer dialog on the setup; true when the user confirmed it. The page range chosen holds
     * for the print that follows the dialog, as dialogPages() gives it; the printer chosen becomes
     * the canvas's printer.
     */
    bool ShowPrinterDialog();
    /** The first and last page the last confirmed printer dialog chose; 0 and 0 for all pages. */
    QPair<int, int> dialogPages() const { return m_dialogPages; }
    /** The printer setup that every print uses. */
    QPrinter& printerSetup();
    /** The printer the last print went to or was refused by. */
    const QString& lastPrinter() const { return m_lastPrinter; }
    /**
     * What the message of a print that did not happen says; "" for a print that happened or that the
     * clerk cancelled.
     */
    static QString refusalText(PrintResult result, const QString& printer);

private:
    PrintCanvas& m_canvas;
    std::unique_ptr<QPrinter> m_printer; // made when first asked for
    QString m_setupFor;                  // the canvas's printer the setup was made for
    QPair<int, int> m_dialogPages{0, 0};
    QString m_lastPrinter;

    /** Why the printer of the setup cannot take a job now; Printed when it can. */
    PrintResult readiness();
};
