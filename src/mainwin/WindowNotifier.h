#pragma once

#include "app/Notifier.h"

class QWidget;
class StatusPanel;

/**
 * What the commands tell the clerk, shown on the main window: the message window, the status
 * panel (with its flash and flood), the message box, the one-button confirmation dialog, and the
 * whole window disabled while a command holds it.
 */
class WindowNotifier : public Notifier
{
public:
    WindowNotifier(QWidget& window, StatusPanel& panel);

    void showMsg(const QString& text) override;
    void dispElaMsg(const QString& text, int beeps = 2) override;
    void setStatus(const QString& text) override;
    int messageBox(const QString& text, UiServices::Icon icon, UiServices::Buttons buttons) override;
    void sure(const QString& text) override;
    void progress(const QString& caption, int percent) override;
    void setBusy(bool busy) override;
    /** A command holds the window. */
    bool busy() const { return m_busyDepth > 0; }

private:
    QWidget& m_window;
    StatusPanel& m_panel;
    int m_busyDepth = 0;
};
