#pragma once

#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

/**
 * The real thing for the window: QMessageBox, QApplication::beep, override cursors, QDialog::exec
 * and QFileDialog, each over the window that is active when it opens.
 */
class QtUiServices : public UiServices, public ModalWindows
{
public:
    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override;
    void setBusyPointer(bool busy) override;
    QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter,
                         const QString& defaultSuffix) override;
    QString existingFolder(const QString& caption, const QString& startFolder) override;
    int showModal(QDialog& dialog) override;
};

/** Installs the widget implementation as both the UI services and the modal windows. */
void installWidgetUi();
