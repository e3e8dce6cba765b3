#pragma once

#include "app/Notifier.h"

class BatchConsole;

/**
 * The notifier of a batch run: every text the window would show in its message window, status
 * bar, message box or confirmation dialog goes to the console; flashes, beeps, progress and the
 * busy state have no one to show them to.
 */
class BatchNotifier : public Notifier
{
public:
    explicit BatchNotifier(BatchConsole& console);

    void showMsg(const QString& text) override;
    void dispElaMsg(const QString& text, int beeps = 2) override;
    void setStatus(const QString& text) override;
    int messageBox(const QString& text, UiServices::Icon icon, UiServices::Buttons buttons) override;
    void sure(const QString& text) override;
    void progress(const QString& caption, int percent) override;
    void setBusy(bool busy) override;

private:
    BatchConsole& m_console;
};
