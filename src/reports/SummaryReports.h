#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"

#include <functional>

class DbConnection;
class ReportPreview;

/**
 * The two delivery summaries of the main window's first tab. They lay out on the report preview
 * (canvas and export grid) and then ask for it to be shown; the window floor says which preview
 * that is and how it is shown, since this floor knows no windows.
 */
struct SummaryPreview {
    /** The report preview to lay out on, loaded the first time it is asked for (frmPrint). */
    std::function<ReportPreview&()> load;
    /** Shows the loaded preview with its finished document, maximised and not modal. */
    std::function<void()> show;
};

/** The preview the summaries use; set once by the window floor (installSummaryPreviewWindow). */
SummaryPreview& summaryPreview();

/** "分店配送統計表": the store delivery summary of the chosen date, stores and material types. */
void fmDPX0509_cmdPrintB_Click(const Selection& selection, Notifier& notifier);

/** "分店配送分類統計表": the same quantities, one page group per material type. */
void fmDPX703_cmdPrintC_Click(const Selection& selection, Notifier& notifier);

/**
 * The store delivery summary laid out on the preview \a preview loads, from \a connection, then
 * shown through it; true when shown, false when a check stopped it (its message given) or it
 * failed (logged). The button's command is this on summaryPreview() and DBConn().
 */
bool fmDPX0509_PrintB(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                      DbConnection& connection);

/** The category summary, as fmDPX0509_PrintB. */
bool fmDPX703_PrintC(const Selection& selection, Notifier& notifier, const SummaryPreview& preview,
                     DbConnection& connection);
