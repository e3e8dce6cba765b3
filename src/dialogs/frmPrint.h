#pragma once

#include "dialogs/PreviewPlacement.h"
#include "reports/ReportPreview.h"

#include <QDialog>
#include <functional>

class PreviewFrame;

/**
 * The report preview window "報表預覽畫面". Loaded by the first report that uses it and then
 * only hidden: use the shared instance. Reports lay out on report() (also usable without the
 * window); show() brings the finished document up, not modal, maximised or at the size the clerk
 * left it, within the screen the program works on.
 */
class frmPrint : public QDialog
{
    Q_OBJECT
public:
    static frmPrint& instance();

    ReportPreview& report() { return m_report; }
    PrintCanvas& vsp() { return m_report.vsp(); }
    ExportGrid& fgList() { return m_report.fgList(); }
    PreviewFrame& frame() { return *m_frame; }
    /** Shows the window, not modal, on page 1 of the current document; a hidden window opens
        where PreviewPlacement puts it, a shown one stays where it is. */
    void showPreview();
    void cmdExit_Click();
    /** Where the window also tells of a file an export wrote (the main window's status panel). */
    void setWrittenNotice(std::function<void(const QString&)> notice) { m_writtenNotice = std::move(notice); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    frmPrint();
    void Form_Load();

    ReportPreview m_report;
    PreviewFrame* m_frame = nullptr;
    PreviewPlacement m_placement{*this, QStringLiteral("ReportPreview")};
    std::function<void(const QString&)> m_writtenNotice;
};
