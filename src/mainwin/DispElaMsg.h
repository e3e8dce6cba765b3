#pragma once

#include <QString>

class StatusPanel;

/** The status-bar message: \a text into \a panel, a flash of the whole panel while it beeps
    \a beeps times and pauses 0.2 s; the text stays. Logs under "DispElaMsg". */
void DispElaMsg(StatusPanel& panel, const QString& text, int beeps = 2);
