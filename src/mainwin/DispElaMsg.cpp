#include "mainwin/DispElaMsg.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "mainwin/StatusPanel.h"
#include "platform/UiServices.h"

void DispElaMsg(StatusPanel& panel, const QString& text, int beeps)
{
    try {
        panel.setText(text);
        panel.setFlood(100);
        // The flash must reach the screen before the beeps and the pause hold the thread.
        panel.repaint();
        for (int i = 0; i < beeps; ++i)
            ui().beep();
        WaitSec(0.2f);
        panel.setFlood(0);
        panel.repaint();
    } catch (...) {
        panel.setFlood(0);
        ErrLog(QStringLiteral("DispElaMsg"));
    }
}
