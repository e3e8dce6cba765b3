#pragma once

/**
 * Makes the report preview window (frmPrint) the preview of the delivery summaries: loaded by the
 * first summary, shown by each. The main window calls this once when it opens.
 */
void installSummaryPreviewWindow();
