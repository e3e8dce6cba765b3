#include "reports/SummaryReports.h"

SummaryPreview& summaryPreview()
{
    static SummaryPreview preview;
    return preview;
}

// The report bodies follow in the next change; the declarations above are what the window uses.
void fmDPX0509_cmdPrintB_Click(const Selection&, Notifier&) {}
void fmDPX703_cmdPrintC_Click(const Selection&, Notifier&) {}
bool fmDPX0509_PrintB(const Selection&, Notifier&, const SummaryPreview&, DbConnection&) { return false; }
bool fmDPX703_PrintC(const Selection&, Notifier&, const SummaryPreview&, DbConnection&) { return false; }
