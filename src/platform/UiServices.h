#pragma once

#include <QString>
#include <memory>

class QDialog;
class QWidget;

/**
 * Everything the user sees and hears outside the program's own windows: the system message
 * box, beeps, the busy pointer, modal windows and the file and folder dialogs. The program uses
 * the Qt implementation; tests install one that records and answers without blocking.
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
    /** Shows \a dialog modally and returns its result code when it closes. */
    virtual int showModal(QDialog& dialog) = 0;
    /**
     * Save-mode file dialog; "" when cancelled. A name typed without suffix gets \a defaultSuffix
     * (when not empty) before the dialog asks whether to replace an existing file: the name it
     * returns is the name to write.
     */
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    /** The system folder browser; "" when cancelled. */
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& startFolder) = 0;
};

/** The implementation in force; the Qt one until another is installed. */
UiServices& ui();

/** Replaces the implementation in force and returns the previous one. */
std::unique_ptr<UiServices> installUi(std::unique_ptr<UiServices> services);

/** The real thing: QMessageBox, QApplication::beep, override cursors, QDialog::exec, QFileDialog. */
class QtUiServices : public UiServices {
public:
    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override;
    void setBusyPointer(bool busy) override;
    int showModal(QDialog& dialog) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                         const QString& filter, const QString& defaultSuffix) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& startFolder) override;
};
