#pragma once

#include "dialogs/PreviewZoom.h"
#include "print/PrintCanvas.h"
#include "ui/CanvasPrinter.h"

#include <QWidget>
#include <functional>

class PrintPageView;
class PreviewToolbar;
class QLabel;
class QPushButton;
class QScrollArea;

/**
 * What both preview windows share: the button panel, the page view of the canvas, page
 * navigation (also PgUp/PgDn/Home/End), zoom (whole page, page width, 100 %, +/− and
 * Ctrl+wheel), printing and the PDF copy. The windows decide what the exit and the export
 * buttons do. Handlers log under the names the two windows share.
 */
class PreviewFrame : public QWidget
{
    Q_OBJECT
public:
    PreviewFrame(PrintCanvas& canvas, QWidget* parent = nullptr);

    PrintCanvas& canvas() { return m_canvas; }
    /** The printer side of the canvas: its setup stays while this frame shows the canvas. */
    CanvasPrinter& printer() { return m_printer; }
    PreviewToolbar* vsFrame() const { return m_toolbar; }
    PrintPageView* pageView() const { return m_view; }
    /** Shows or hides "存檔XLS", "存檔XLSX" and "存檔CSV". */
    void setExportVisible(bool visible);
    /** The file name proposed by "存檔PDF", without folder. */
    void setPdfName(std::function<QString()> name) { m_pdfName = std::move(name); }
    /** What the view says in place of a page while the document has none ("沒有退貨資料"). */
    void setEmptyText(const QString& text);
    /** The page label, the view and the print buttons follow the canvas. */
    void refresh();
    /** Tells the user that \a path was written (beside the page label) and emits fileWritten. */
    void tellWritten(const QString& path);

    /** The page view's zoom; a fitted page or a percentage is also the canvas's zoom. */
    PreviewZoom zoom() const;
    void setZoom(const PreviewZoom& zoom);
    /** One step up or down the zoom ladder from what the page shows now. */
    void zoomIn();
    void zoomOut();

    void cmdSetupPrinter_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPrintPage_Click();
    void cmdPrint_Click();
    void cmdSavePdf_Click();
    void vsFrame_Click();

    /** "Report.pdf" style name for \a title with the characters no file name may hold replaced. */
    static QString pdfFileName(const QString& title);

signals:
    void exitRequested();
    void saveXlsRequested();
    void saveXlsxRequested();
    void saveCsvRequested();
    /** An export or the PDF copy wrote \a path. */
    void fileWritten(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& caption);
    void addKeys();
    /** Sizes the view for its zoom inside the scroll area. */
    void layoutView();
    /** Tells the user when nothing could be printed for want of a printer. */
    void reportPrint(CanvasPrinter::PrintResult result);

    PrintCanvas& m_canvas;
    CanvasPrinter m_printer;
    PreviewToolbar* m_toolbar = nullptr;
    QScrollArea* m_scroll = nullptr;
    PrintPageView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    // The canvas's zoom when the view last took it over: a report that resets it wins.
    int m_canvasZoom = PrintCanvas::PageView;
    int m_shownPage = 0;
    QLabel* m_notice = nullptr;
    QPushButton* m_saveXls = nullptr;
    QPushButton* m_saveXlsx = nullptr;
    QPushButton* m_saveDoc = nullptr;
    QPushButton* m_setupPrinter = nullptr;
    QPushButton* m_savePdf = nullptr;
    QPushButton* m_printPage = nullptr;
    QPushButton* m_print = nullptr;
    std::function<QString()> m_pdfName;
};
