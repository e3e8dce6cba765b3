/*
 * Keeps one report preview window, created on first use, around a ReportPreview and the
 * PreviewFrame that shows its pages. instance creates the window and arranges for it to be
 * destroyed after the event loop ends. The constructor wires the frame's exit and export requests
 * to hide and to ReportExport, names PDFs after the report header, relays written-file notices,
 * then loads the report. showPreview refreshes and shows the window without blocking. Hiding it
 * from code records its placement, and so does quitting while it is shown.
 */
#include "dialogs/frmPrint.h"

#include "app/ErrorLog.h"
#include "dialogs/PreviewFrame.h"
#include "dialogs/frmSure.h"
#include "reports/ReportExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QHideEvent>
#include <QVBoxLayout>
#include <memory>

namespace
{
// A function-local static, so the window is created only when first asked for.
std::unique_ptr<frmPrint>& shared()
{
    static std::unique_ptr<frmPrint> window;
    return window;
}
} // namespace

frmPrint& frmPrint::instance()
{
    std::unique_ptr<frmPrint>& window = shared();
    if (!window) {
        // Built with new because the constructor is private, which std::make_unique cannot reach.
        window.reset(new frmPrint());
        // Widgets must go before the application object does.
        qAddPostRoutine([] { shared().reset(); });
    }
    return *window;
}

frmPrint::frmPrint() : QDialog(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrint"));
    m_frame = new PreviewFrame(m_report.vsp(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_frame, &PreviewFrame::exitRequested, this, &frmPrint::cmdExit_Click);
    // Export visibility is worked out again each time the report resets its layout.
    connect(&m_report, &ReportPreview::layoutReset, this,
            [this] { m_frame->setExportVisible(m_report.exportOffered()); });
    // The lambda reads fvHeader when a PDF is named, not now, so each report's header is used.
    m_frame->setPdfName([this] { return m_report.fvHeader; });
    // The confirmation dialog that tells of a workbook that cannot be opened.
    const ReportExport::SureDialog sure = [this](const QString& text) {
        frmSure dialog(this);
        dialog.ShowMsg(text, QString(), QStringLiteral("N"));
    };
    // An empty path from an export is not reported.
    const auto tell = [this](const QString& path) {
        if (!path.isEmpty())
            m_frame->tellWritten(path);
    };
    connect(m_frame, &PreviewFrame::saveCsvRequested, this,
            [this, tell] { tell(ReportExport::cmdSaveDoc(m_report)); });
    connect(m_frame, &PreviewFrame::saveXlsRequested, this,
            [this, sure, tell] { tell(ReportExport::cmdSaveXLS(m_report, sure)); });
    connect(m_frame, &PreviewFrame::saveXlsxRequested, this,
            [this, sure, tell] { tell(ReportExport::cmdSaveXLSX(m_report, sure)); });
    connect(m_frame, &PreviewFrame::fileWritten, this, [this](const QString& path) {
        // With no notice set, a written file is shown only in the frame.
        if (m_writtenNotice)
            m_writtenNotice(QStringLiteral("報表已存檔: ") + QDir::toNativeSeparators(path));
    });
    // Pixel size before any placement applies.
    resize(1000, 760);
    // The window outlives the main window's close: what it was left as is kept before the end.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible())
            m_placement.remember();
    });
    Form_Load();
}

void frmPrint::Form_Load()
{
    try {
        setWindowTitle(QStringLiteral("報表預覽畫面"));
        m_report.Load();
        m_frame->refresh();
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_Form_Load"));
    }
}

void frmPrint::showPreview()
{
    m_frame->setExportVisible(m_report.exportOffered());
    m_frame->refresh();
    // Placement is prepared only for a hidden window, just before it is shown.
    if (!isVisible())
        m_placement.prepare();
    show();
    raise();
    activateWindow();
}

void frmPrint::hideEvent(QHideEvent* event)
{
    // Hides the window system causes, such as minimising, are not recorded; those the program
    // makes, such as cmdExit_Click, are.
    if (!event->spontaneous())
        m_placement.remember();
    QDialog::hideEvent(event);
}

void frmPrint::cmdExit_Click()
{
    // Hidden rather than closed, so the same window and report serve the next preview.
    hide();
}
