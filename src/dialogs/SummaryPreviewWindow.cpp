#include "dialogs/SummaryPreviewWindow.h"

#include "dialogs/frmPrint.h"
#include "reports/SummaryReports.h"

void installSummaryPreviewWindow()
{
    summaryPreview().load = []() -> ReportPreview& { return frmPrint::instance().report(); };
    summaryPreview().show = [] { frmPrint::instance().showPreview(); };
}
