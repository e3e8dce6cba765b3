/*
 * Points the summary preview's load and show hooks at the single frmPrint window; load also hands
 * that window the written-file notice.
 */
#include "dialogs/SummaryPreviewWindow.h"

#include "dialogs/frmPrint.h"
#include "reports/SummaryReports.h"

void installSummaryPreviewWindow(std::function<void(const QString&)> writtenNotice)
{
    summaryPreview().load = [writtenNotice]() -> ReportPreview& {
        frmPrint& window = frmPrint::instance();
        window.setWrittenNotice(writtenNotice);
        return window.report();
    };
    summaryPreview().show = [] { frmPrint::instance().showPreview(); };
}
