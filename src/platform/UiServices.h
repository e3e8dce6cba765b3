#pragma once

#include <QString>
#include <memory>

/**
 * What the user sees and hears outside the program's own windows: the system message box, beeps,
 * the busy pointer and the file and folder dialogs. The window installs the widget implementation,
 * batch mode one that writes to the console, tests one that records and answers without blocking.
 * Nothing here names a widget, so the logic floors can tell the user things without linking any.
 */
class UiServices {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    // Button sets and answers keep the classic message-box values, so callers compare as always.
    enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~UiServices() = default;

    virtual int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;
    virtual void beep() = 0;
    /** Shows the busy pointer, or sets the pointer back to the default. */
    virtual void setBusyPointer(bool busy) = 0;
    /**
     * Save-mode file dialog over the active window; "" when cancelled. A name typed without suffix
     * gets \a defaultSuffix (when not empty) before the dialog asks whether to replace an existing
     * file: the name it returns is the name to write.
     */
    virtual QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    /** The system folder browser over the active window; "" when cancelled. */
    virtual QString existingFolder(const QString& caption, const QString& startFolder) = 0;
};

/** The implementation in force; until one is installed, the console's (see HeadlessUi). */
UiServices& ui();

/** Replaces the implementation in force and returns the previous one; null puts the console's back. */
std::unique_ptr<UiServices> installUi(std::unique_ptr<UiServices> services);

/**
 * For a process without a window (tools, benches): box texts go to standard error and each box is
 * answered with its cautious choice (OK on a lone button, else Cancel, No or Abort), since nobody
 * confirmed anything; file dialogs are cancelled.
 */
class HeadlessUi : public UiServices
{
public:
    static int cautiousAnswer(Buttons buttons);

    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override {}
    void setBusyPointer(bool) override {}
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString existingFolder(const QString&, const QString&) override { return {}; }
};
