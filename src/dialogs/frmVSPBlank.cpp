/*
 * A preview dialog lays a PreviewFrame, drawn from the dialog's own PrintCanvas, edge to edge,
 * then sets the first page at whole-page zoom and refreshes it. showPreview refreshes again, lets
 * the placement prepare and runs the window modally. A hide the program causes itself lets the
 * placement remember where the window stood. shared() makes one instance on first use.
 */
#include "dialogs/frmVSPBlank.h"

#include "app/ErrorLog.h"
#include "dialogs/PreviewFrame.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QVBoxLayout>
#include <memory>

namespace
{
std::unique_ptr<frmVSPBlank>& sharedWindow()
{
    static std::unique_ptr<frmVSPBlank> window;
    return window;
}
} // namespace

frmVSPBlank& frmVSPBlank::shared()
{
    std::unique_ptr<frmVSPBlank>& window = sharedWindow();
    if (!window) {
        window = std::make_unique<frmVSPBlank>();
        // The instance is destroyed while the QCoreApplication is torn down, not later among the
        // static objects after the application is gone.
        qAddPostRoutine([] { sharedWindow().reset(); });
    }
    return *window;
}

frmVSPBlank::frmVSPBlank(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVSPBlank"));
    m_frame = new PreviewFrame(m_vsp, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_frame, &PreviewFrame::exitRequested, this, &frmVSPBlank::cmdExit_Click);
    m_frame->setPdfName([] { return QStringLiteral("送貨單"); });
    resize(1000, 760);
    // Form_Load uses m_frame, so it can only run once the frame exists.
    Form_Load();
}

void frmVSPBlank::Form_Load()
{
    try {
        setWindowTitle(QStringLiteral("報表預覽畫面"));
        m_vsp.setPreviewPage(1);
        m_vsp.setZoom(PrintCanvas::PageView);
        m_frame->refresh();
    } catch (...) {
        ErrLogReply(QStringLiteral("Form_Load"));
    }
}

void frmVSPBlank::setEmptyText(const QString& text)
{
    m_frame->setEmptyText(text);
}

int frmVSPBlank::showPreview()
{
    // Refreshed here so that what the caller drew on vsp() since construction is shown.
    m_frame->refresh();
    m_placement.prepare();
    return modals().showModal(*this);
}

void frmVSPBlank::hideEvent(QHideEvent* event)
{
    // A hide the window system sends on its own does not overwrite the remembered placement; one
    // from hide() or the end of the modal run does.
    if (!event->spontaneous())
        m_placement.remember();
    QDialog::hideEvent(event);
}

void frmVSPBlank::cmdExit_Click()
{
    hide();
}
