/*
 * A print preview window: a toolbar of wrapping button groups sits above a scroll area that shows
 * the canvas's current page through PrintPageView. The PrintCanvas is the shared state. Page
 * buttons and the zoom toggle change it, and its previewChanged signal runs refresh, which updates
 * the page label, the enabled buttons and the view's layout. Zoom is held twice: as the view's
 * PreviewZoom, and as the canvas's zoom number mirrored in m_canvasZoom, so refresh can tell when
 * the canvas zoom was changed from elsewhere. Printing goes through m_printer, the export buttons
 * only emit signals, and PDF saving is done here.
 */
#include "dialogs/PreviewFrame.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "dialogs/FlowLayout.h"
#include "dialogs/PreviewToolbar.h"
#include "dialogs/PrintPageView.h"
#include "platform/UiServices.h"
#include "print/PrintCanvas.h"
#include "reports/ReportExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace
{
// Shown when no printer is installed; the PDF button stays usable whenever there are pages.
const QString NoPrinterText =
    QStringLiteral("這部電腦沒有安裝印表機，無法列印。\n可以用「存檔PDF」把報表存成PDF檔。");
}

PreviewFrame::PreviewFrame(PrintCanvas& canvas, QWidget* parent)
    : QWidget(parent), m_canvas(canvas), m_printer(canvas)
{
    // A click on the toolbar's free area toggles the canvas zoom (see vsFrame_Click).
    m_toolbar = new PreviewToolbar(this);
    // The buttons go in groups that wrap as wholes: a window narrower than the row shows every
    // button on a second row rather than off the screen, and related buttons stay together.
    auto* flow = new FlowLayout(m_toolbar, 12);
    flow->setContentsMargins(4, 4, 4, 4);
    QHBoxLayout* group = nullptr;
    // group is captured by reference, so each add after a startGroup lands in the newest group
    // box, which the flow layout wraps as one item.
    auto startGroup = [&] {
        auto* box = new QWidget(m_toolbar);
        group = new QHBoxLayout(box);
        group->setContentsMargins(0, 0, 0, 0);
        group->setSpacing(4);
        flow->addWidget(box);
    };
    auto add = [&](const char* name, const QString& caption) {
        QPushButton* b = addButton(name, caption);
        group->addWidget(b);
        return b;
    };
    startGroup();
    m_setupPrinter = add("cmdSetupPrinter", QStringLiteral("指定印表機"));
    connect(m_setupPrinter, &QPushButton::clicked, this, &PreviewFrame::cmdSetupPrinter_Click);
    startGroup();
    connect(add("cmdFirst", QStringLiteral("第一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdFirst_Click);
    connect(add("cmdPrevious", QStringLiteral("上一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdPrevious_Click);
    connect(add("cmdNext", QStringLiteral("下一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdNext_Click);
    connect(add("cmdLast", QStringLiteral("最後一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdLast_Click);
    startGroup();
    m_saveXls = add("cmdSaveXLS", QStringLiteral("存檔XLS"));
    connect(m_saveXls, &QPushButton::clicked, this, &PreviewFrame::saveXlsRequested);
    m_saveXlsx = add("cmdSaveXLSX", QStringLiteral("存檔XLSX"));
    connect(m_saveXlsx, &QPushButton::clicked, this, &PreviewFrame::saveXlsxRequested);
    m_saveDoc = add("cmdSaveDoc", QStringLiteral("存檔CSV"));
    connect(m_saveDoc, &QPushButton::clicked, this, &PreviewFrame::saveCsvRequested);
    m_savePdf = add("cmdSavePdf", QStringLiteral("存檔PDF"));
    connect(m_savePdf, &QPushButton::clicked, this, &PreviewFrame::cmdSavePdf_Click);
    startGroup();
    m_printPage = add("cmdPrintPage", QStringLiteral("列印本頁"));
    connect(m_printPage, &QPushButton::clicked, this, &PreviewFrame::cmdPrintPage_Click);
    m_print = add("cmdPrint", QStringLiteral("&P 列印"));
    connect(m_print, &QPushButton::clicked, this, &PreviewFrame::cmdPrint_Click);
    connect(add("cmdExit", QStringLiteral("離開")), &QPushButton::clicked, this,
            &PreviewFrame::exitRequested);
    startGroup();
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // The label is wide enough for " 9999 / 9999 ", so page numbers up to four digits never change
    // its width and shift the buttons after it.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 9999 / 9999 ")));
    group->addWidget(m_pageLabel);
    startGroup();
    connect(add("cmdZoomOut", QStringLiteral("縮小")), &QPushButton::clicked, this, &PreviewFrame::zoomOut);
    m_zoomLabel = new QLabel(m_toolbar);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 400% ")));
    group->addWidget(m_zoomLabel);
    connect(add("cmdZoomIn", QStringLiteral("放大")), &QPushButton::clicked, this, &PreviewFrame::zoomIn);
    // These buttons go through setZoom, so the canvas learns the zoom as well as the view.
    connect(add("cmdFitPage", QStringLiteral("整頁")), &QPushButton::clicked, this,
            [this] { setZoom(PreviewZoom::fitPage()); });
    connect(add("cmdFitWidth", QStringLiteral("頁寬")), &QPushButton::clicked, this,
            [this] { setZoom(PreviewZoom::fitWidth()); });
    connect(add("cmdZoom100", QStringLiteral("100%")), &QPushButton::clicked, this,
            [this] { setZoom(PreviewZoom::percent(100)); });
    // A long path is cut at the window's edge rather than widening it; the tip holds it whole.
    m_notice = new QLabel(m_toolbar);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    flow->addWidget(m_notice);
    connect(m_toolbar, &PreviewToolbar::freeAreaClicked, this, &PreviewFrame::vsFrame_Click);

    m_view = new PrintPageView(canvas);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("vspScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    // The filter sees the viewport's wheel and resize events: Ctrl+wheel zooms, and a resize fits
    // the page again.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scroll, 1);

    // Any change on the canvas, such as page, zoom or content, updates the frame through refresh.
    connect(&m_canvas, &PrintCanvas::previewChanged, this, &PreviewFrame::refresh);
    addKeys();
    setExportVisible(false);
    // m_canvasZoom is copied before the first refresh so that refresh finds no outside zoom change
    // and keeps the view's zoom.
    m_canvasZoom = m_canvas.zoom();
    m_view->setZoom(PreviewZoom::fromCanvas(m_canvasZoom));
    refresh();
}

void PreviewFrame::addKeys()
{
    // The frame fills its window, so its keys are the window's, wherever the focus is.
    const auto key = [this](const QList<QKeySequence>& sequences, auto action) {
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    key({QKeySequence(Qt::Key_PageUp)}, &PreviewFrame::cmdPrevious_Click);
    key({QKeySequence(Qt::Key_PageDown)}, &PreviewFrame::cmdNext_Click);
    key({QKeySequence(Qt::Key_Home)}, &PreviewFrame::cmdFirst_Click);
    key({QKeySequence(Qt::Key_End)}, &PreviewFrame::cmdLast_Click);
    key({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
         QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence::ZoomIn},
        &PreviewFrame::zoomIn);
    key({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         QKeySequence::ZoomOut},
        &PreviewFrame::zoomOut);
    key({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { setZoom(PreviewZoom::percent(100)); });
}

PreviewZoom PreviewFrame::zoom() const
{
    return m_view->zoom();
}

void PreviewFrame::setZoom(const PreviewZoom& zoom)
{
    m_view->setZoom(zoom);
    // The canvas keeps the zooms it can name; a fitted width stays the view's own.
    if (zoom.mode() == PreviewZoom::Mode::FitPage)
        m_canvasZoom = PrintCanvas::PageView;
    else if (zoom.mode() == PreviewZoom::Mode::Percent)
        m_canvasZoom = zoom.percentValue();
    // m_canvasZoom is set before the canvas is told, so refresh (called here or by the canvas's
    // signal) finds the two equal and does not replace the view's zoom. A fitted width leaves
    // m_canvasZoom as it was.
    m_canvas.setZoom(m_canvasZoom);
    refresh();
}

void PreviewFrame::zoomIn()
{
    // Steps from the percent actually shown, so zooming in from a fitted page starts from its
    // fitted size.
    setZoom(PreviewZoom::percent(PreviewZoom::stepIn(m_view->shownPercent())));
}

void PreviewFrame::zoomOut()
{
    setZoom(PreviewZoom::percent(PreviewZoom::stepOut(m_view->shownPercent())));
}

void PreviewFrame::layoutView()
{
    const PreviewZoom zoom = m_view->zoom();
    switch (zoom.mode()) {
    case PreviewZoom::Mode::FitPage:
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Resizable, the scroll area sizes the view to the viewport, so the whole page fits it.
        m_scroll->setWidgetResizable(true);
        break;
    case PreviewZoom::Mode::FitWidth: {
        // The scroll bar stays, so showing it never narrows the page it was needed for.
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setWidgetResizable(false);
        const int width = m_scroll->viewport()->width();
        // The view takes the viewport's width, and its height follows from heightForWidth at that
        // width.
        m_view->resize(width, m_view->heightForWidth(width));
        break;
    }
    case PreviewZoom::Mode::Percent:
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setWidgetResizable(false);
        // At a fixed percent the view takes its own size hint, and the scroll bars show what does
        // not fit.
        m_view->resize(m_view->sizeHint());
        break;
    }
    // The shown percent is rounded: a fitted 83.4 reads "83%".
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_view->shownPercent())));
}

bool PreviewFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Ctrl+wheel is consumed so it zooms without also scrolling; a plain wheel passes on
            // to the scroll area.
            if (wheel->modifiers() & Qt::ControlModifier) {
                const int delta = wheel->angleDelta().y();
                if (delta > 0)
                    zoomIn();
                else if (delta < 0)
                    zoomOut();
                return true;
            }
        } else if (event->type() == QEvent::Resize && m_view->zoom().mode() != PreviewZoom::Mode::Percent) {
            layoutView();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* PreviewFrame::addButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    QString tip = caption;
    // The tip drops the "&P " prefix of the print button, so "&P 列印" gives the tip "列印"; other
    // captions are unchanged.
    b->setToolTip(tip.remove(QStringLiteral("&P ")));
    // Buttons take focus by Tab but not by click, so a click leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void PreviewFrame::setExportVisible(bool visible)
{
    m_saveXls->setVisible(visible);
    m_saveXlsx->setVisible(visible);
    // The PDF button is not among these; refresh enables it when there are pages.
    m_saveDoc->setVisible(visible);
}

void PreviewFrame::setEmptyText(const QString& text)
{
    m_view->setEmptyText(text);
}

void PreviewFrame::refresh()
{
    const int n = m_canvas.pageCount();
    // With no pages the label reads "0 / 0", whatever page the canvas holds.
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(n == 0 ? 0 : m_canvas.previewPage()).arg(n));
    // Without a page there is nothing to print or copy: the buttons say so by being off.
    for (QPushButton* b : {m_setupPrinter, m_printPage, m_print, m_savePdf})
        b->setEnabled(n > 0);
    if (m_canvas.zoom() != m_canvasZoom) {
        // Someone else (a report's ResetPage, the toolbar's toggle) chose the zoom.
        m_canvasZoom = m_canvas.zoom();
        m_view->setZoom(PreviewZoom::fromCanvas(m_canvasZoom));
    }
    // Laid out after the zoom is synchronised, so the view's size follows the new zoom.
    layoutView();
    if (m_canvas.previewPage() != m_shownPage) {
        // Another page is read from its top.
        m_shownPage = m_canvas.previewPage();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    m_view->update();
}

void PreviewFrame::tellWritten(const QString& path)
{
    // The notice shows the path with the system's separators, and the tip holds the whole path.
    m_notice->setText(QStringLiteral("已存檔: ") + QDir::toNativeSeparators(path));
    m_notice->setToolTip(m_notice->text());
    emit fileWritten(path);
}

void PreviewFrame::reportPrint(CanvasPrinter::PrintResult result)
{
    if (result == CanvasPrinter::PrintResult::NoPrinter)
        ui().messageBox(NoPrinterText, QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
    // The preview stays: the clerk can choose another printer or try again.
    const QString refusal = CanvasPrinter::refusalText(result, m_printer.lastPrinter());
    // An empty refusal text shows no second message.
    if (!refusal.isEmpty())
        ui().messageBox(refusal, QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
}

void PreviewFrame::cmdSetupPrinter_Click()
{
    try {
        if (m_canvas.pageCount() < 1)
            return;
        // Printers are checked before the dialog opens, so a computer without one gets the
        // no-printer message instead of the dialog.
        if (CanvasPrinter::installedPrinters().isEmpty()) {
            reportPrint(CanvasPrinter::PrintResult::NoPrinter);
            return;
        }
        // The setup chosen stays the canvas's for "列印" and "列印本頁"; the range is this print's.
        if (m_printer.ShowPrinterDialog())
            reportPrint(m_printer.PrintDocument(false, m_printer.dialogPages().first,
                                                m_printer.dialogPages().second));
    } catch (...) {
        ErrLog(QStringLiteral("cmdSetupPrinter_Click"));
    }
}

void PreviewFrame::cmdFirst_Click()
{
    try {
        m_canvas.setPreviewPage(1);
    } catch (...) {
        ErrLogReply(QStringLiteral("cmdFirst_Click"));
    }
}

void PreviewFrame::cmdPrevious_Click()
{
    try {
        // Previous acts only above page 1 and Next only below pageCount, so stepping stays within
        // the document.
        if (m_canvas.previewPage() > 1)
            m_canvas.setPreviewPage(m_canvas.previewPage() - 1);
    } catch (...) {
        ErrLogReply(QStringLiteral("cmdPrevious_Click"));
    }
}

void PreviewFrame::cmdNext_Click()
{
    try {
        if (m_canvas.previewPage() < m_canvas.pageCount())
            m_canvas.setPreviewPage(m_canvas.previewPage() + 1);
    } catch (...) {
        ErrLogReply(QStringLiteral("cmdNext_Click"));
    }
}

void PreviewFrame::cmdLast_Click()
{
    try {
        m_canvas.setPreviewPage(m_canvas.pageCount());
    } catch (...) {
        ErrLogReply(QStringLiteral("cmdLast_Click"));
    }
}

void PreviewFrame::cmdPrintPage_Click()
{
    try {
        const int page = m_canvas.previewPage();
        // The one page shown is printed, through the same result reporting as the other print
        // buttons.
        reportPrint(m_printer.PrintDocument(false, page, page));
    } catch (...) {
        ErrLog(QStringLiteral("cmdPrintPage_Click"));
    }
}

void PreviewFrame::cmdPrint_Click()
{
    // The button is off and the pointer busy while the whole document prints with PrintDocument's
    // default arguments. Both paths turn them back, re-enabling the button only when there are
    // pages, as refresh does.
    m_print->setEnabled(false);
    ui().setBusyPointer(true);
    try {
        const auto result = m_printer.PrintDocument();
        m_print->setEnabled(m_canvas.pageCount() > 0);
        ui().setBusyPointer(false);
        reportPrint(result);
    } catch (...) {
        m_print->setEnabled(m_canvas.pageCount() > 0);
        ui().setBusyPointer(false);
        ErrLogReply(QStringLiteral("cmdPrint_Click"));
    }
}

void PreviewFrame::cmdSavePdf_Click()
{
    try {
        // The suggested name comes from the m_pdfName callback when one is set; with no callback
        // an empty title leads pdfFileName to the program's name.
        const QString path =
            ReportExport::askFile(QStringLiteral("存檔PDF"), pdfFileName(m_pdfName ? m_pdfName() : QString()),
                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        if (path.isEmpty())
            return;
        ui().setBusyPointer(true);
        m_canvas.SavePdf(path);
        ui().setBusyPointer(false);
        // After ReportExport::written, tellWritten puts the path in the notice and emits
        // fileWritten.
        ReportExport::written(path);
        tellWritten(path);
    } catch (...) {
        ui().setBusyPointer(false);
        ErrLog(QStringLiteral("cmdSavePdf_Click"));
    }
}

void PreviewFrame::vsFrame_Click()
{
    // A failure of the zoom toggle is of no consequence.
    try {
        // Toggles between the whole-page view and 80%. refresh then adopts the new zoom, because
        // it differs from m_canvasZoom.
        m_canvas.setZoom(m_canvas.zoom() == PrintCanvas::PageView ? 80 : PrintCanvas::PageView);
    } catch (...) {
    }
}

QString PreviewFrame::pdfFileName(const QString& title)
{
    // Forbidden and control characters become '-': "報表 2021/03/05" gives "報表 2021-03-05.pdf". A
    // title made only of such characters gives dashes, not the fallback name.
    QString name = title.trimmed();
    // Titles carry dates such as 2021/03/05; a file name cannot.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = app::programName().isEmpty() ? QStringLiteral("report") : app::programName();
    return name + QStringLiteral(".pdf");
}
