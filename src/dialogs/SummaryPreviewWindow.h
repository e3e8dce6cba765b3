#pragma once

#include <QString>
#include <functional>

/**
 * Makes the report preview window (frmPrint) the preview of the delivery summaries: loaded by the
 * first summary, shown by each. The main window calls this once when it opens; \a writtenNotice,
 * when given, hears of every file the window's exports write (a text to show).
 */
void installSummaryPreviewWindow(std::function<void(const QString&)> writtenNotice = {});
