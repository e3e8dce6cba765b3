#pragma once

#include "platform/UiServices.h"

#include <QString>

/**
 * What the user is told by a command: the message window, the status-bar message with its
 * flash and beeps, a plain status text, the message box, the one-button confirmation dialog and
 * progress. The main window shows them with widgets, tests record them, the batch mode writes
 * them to standard error.
 */
class Notifier {
public:
    virtual ~Notifier() = default;

    /** The timed message window (frmMsg); returns when it has closed. */
    virtual void showMsg(const QString& text) = 0;
    /** DispElaMsg: text into the status panel, a short flash and \a beeps beeps. */
    virtual void dispElaMsg(const QString& text, int beeps = 2) = 0;
    /** The status panel's text written straight, without flash or beep ("" clears it). */
    virtual void setStatus(const QString& text) = 0;
    /** The system message box. */
    virtual int messageBox(const QString& text, UiServices::Icon icon, UiServices::Buttons buttons) = 0;
    /** The confirmation dialog with the OK button only (frmSure). */
    virtual void sure(const QString& text) = 0;
    /** The status panel's flood: \a percent of the work done, with \a caption. */
    virtual void progress(const QString& caption, int percent) = 0;
    /** A command that takes time holds the window (true) and gives it back on every way out. */
    virtual void setBusy(bool busy) = 0;
};

/** Holds the window busy for the life of the object; released on every way out. */
class BusyScope {
public:
    explicit BusyScope(Notifier& notifier) : m_notifier(notifier) { m_notifier.setBusy(true); }
    ~BusyScope() { m_notifier.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Notifier& m_notifier;
};
