#include "dialogs/PreviewFrame.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "dialogs/PreviewToolbar.h"
#include "dialogs/PrintPageView.h"
#include "platform/UiServices.h"
#include "print/PrintCanvas.h"
#include "reports/ReportExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
const QString NoPrinterText =
    QStringLiteral("這部電腦沒有安裝印表機，無法列印。\n可以用「存檔PDF」把報表存成PDF檔。");
}

PreviewFrame::PreviewFrame(PrintCanvas& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas)
{
    m_toolbar = new PreviewToolbar(this);
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 4, 4, 4);
    auto add = [&](const char* name, const QString& caption) {
        QPushButton* b = addButton(name, caption);
        bar->addWidget(b);
        return b;
    };
    connect(add("cmdSetupPrinter", QStringLiteral("指定印表機")), &QPushButton::clicked, this,
            &PreviewFrame::cmdSetupPrinter_Click);
    connect(add("cmdFirst", QStringLiteral("第一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdFirst_Click);
    connect(add("cmdPrevious", QStringLiteral("上一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdPrevious_Click);
    connect(add("cmdNext", QStringLiteral("下一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdNext_Click);
    connect(add("cmdLast", QStringLiteral("最後一頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdLast_Click);
    m_saveXls = add("cmdSaveXLS", QStringLiteral("存檔XLS"));
    connect(m_saveXls, &QPushButton::clicked, this, &PreviewFrame::saveXlsRequested);
    m_saveDoc = add("cmdSaveDoc", QStringLiteral("存檔CSV"));
    connect(m_saveDoc, &QPushButton::clicked, this, &PreviewFrame::saveCsvRequested);
    connect(add("cmdSavePdf", QStringLiteral("存檔PDF")), &QPushButton::clicked, this,
            &PreviewFrame::cmdSavePdf_Click);
    connect(add("cmdPrintPage", QStringLiteral("列印本頁")), &QPushButton::clicked, this,
            &PreviewFrame::cmdPrintPage_Click);
    m_print = add("cmdPrint", QStringLiteral("&P 列印"));
    connect(m_print, &QPushButton::clicked, this, &PreviewFrame::cmdPrint_Click);
    connect(add("cmdExit", QStringLiteral("離開")), &QPushButton::clicked, this,
            &PreviewFrame::exitRequested);
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 9999 / 9999 ")));
    bar->addSpacing(12);
    bar->addWidget(m_pageLabel);
    m_notice = new QLabel(m_toolbar);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    bar->addSpacing(12);
    bar->addWidget(m_notice);
    bar->addStretch(1);
    connect(m_toolbar, &PreviewToolbar::freeAreaClicked, this, &PreviewFrame::vsFrame_Click);

    m_view = new PrintPageView(canvas);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("vspScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_scroll, 1);

    connect(&m_canvas, &PrintCanvas::previewChanged, this, &PreviewFrame::refresh);
    setExportVisible(false);
    refresh();
}

QPushButton* PreviewFrame::addButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, m_toolbar);
    b->setObjectName(QString::fromLatin1(name));
    QString tip = caption;
    b->setToolTip(tip.remove(QStringLiteral("&P ")));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void PreviewFrame::setExportVisible(bool visible)
{
    m_saveXls->setVisible(visible);
    m_saveDoc->setVisible(visible);
}

void PreviewFrame::refresh()
{
    const int n = m_canvas.pageCount();
    m_pageLabel->setText(n == 0 ? QString() : QStringLiteral("%1 / %2").arg(m_canvas.previewPage()).arg(n));
    if (m_canvas.zoom() == PrintCanvas::PageView) {
        m_scroll->setWidgetResizable(true);
    } else {
        m_scroll->setWidgetResizable(false);
        m_view->resize(m_view->sizeHint());
    }
    m_view->update();
}

void PreviewFrame::tellWritten(const QString& path)
{
    m_notice->setText(QStringLiteral("已存檔: ") + QDir::toNativeSeparators(path));
    emit fileWritten(path);
}

void PreviewFrame::reportPrint(PrintCanvas::PrintResult result)
{
    if (result == PrintCanvas::PrintResult::NoPrinter)
        ui().messageBox(NoPrinterText, QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
}

void PreviewFrame::cmdSetupPrinter_Click()
{
    try {
        if (m_canvas.pageCount() < 1)
            return;
        if (PrintCanvas::installedPrinters().isEmpty()) {
            reportPrint(PrintCanvas::PrintResult::NoPrinter);
            return;
        }
        // The setup chosen stays the canvas's for "列印" and "列印本頁"; the range is this print's.
        if (m_canvas.ShowPrinterDialog())
            reportPrint(
                m_canvas.PrintDocument(false, m_canvas.dialogPages().first, m_canvas.dialogPages().second));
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
        reportPrint(m_canvas.PrintDocument(false, page, page));
    } catch (...) {
        ErrLog(QStringLiteral("cmdPrintPage_Click"));
    }
}

void PreviewFrame::cmdPrint_Click()
{
    m_print->setEnabled(false);
    ui().setBusyPointer(true);
    try {
        const auto result = m_canvas.PrintDocument();
        m_print->setEnabled(true);
        ui().setBusyPointer(false);
        reportPrint(result);
    } catch (...) {
        m_print->setEnabled(true);
        ui().setBusyPointer(false);
        ErrLogReply(QStringLiteral("cmdPrint_Click"));
    }
}

void PreviewFrame::cmdSavePdf_Click()
{
    try {
        const QString path = ReportExport::askFile(window(), QStringLiteral("存檔PDF"),
                                                   pdfFileName(m_pdfName ? m_pdfName() : QString()),
                                                   QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        if (path.isEmpty())
            return;
        ui().setBusyPointer(true);
        m_canvas.SavePdf(path);
        ui().setBusyPointer(false);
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
        m_canvas.setZoom(m_canvas.zoom() == PrintCanvas::PageView ? 80 : PrintCanvas::PageView);
    } catch (...) {
    }
}

QString PreviewFrame::pdfFileName(const QString& title)
{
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
