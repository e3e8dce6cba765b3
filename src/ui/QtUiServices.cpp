/*
 * Implements the UI services and the modal runner with Qt widgets: message boxes whose fixed
 * Chinese captions are mapped back to the program's answers, a stackable busy cursor, and file and
 * folder dialogs filtered through FileDialogModel.
 */
#include "ui/QtUiServices.h"

#include "platform/FileDialogModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void installWidgetUi()
{
    // These are two separate instances, each owned by the registry it is installed in.
    installUi(std::make_unique<QtUiServices>());
    installModals(std::make_unique<QtUiServices>());
}

int QtUiServices::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        Answer answer;
        const char16_t* caption; // the system's own Traditional Chinese captions
    };
    const Choice ok{QMessageBox::Ok, Ok, u"確定"};
    const Choice cancel{QMessageBox::Cancel, Cancel, u"取消"};
    const Choice yes{QMessageBox::Yes, Yes, u"是(&Y)"};
    const Choice no{QMessageBox::No, No, u"否(&N)"};
    const Choice abort{QMessageBox::Abort, Abort, u"中止(&A)"};
    const Choice retry{QMessageBox::Retry, Retry, u"重試(&R)"};
    const Choice ignore{QMessageBox::Ignore, Ignore, u"略過(&I)"};
    QList<Choice> choices;
    switch (buttons) {
    case OkOnly:
        choices = {ok};
        break;
    case OkCancel:
        choices = {ok, cancel};
        break;
    case AbortRetryIgnore:
        choices = {abort, retry, ignore};
        break;
    case YesNoCancel:
        choices = {yes, no, cancel};
        break;
    case YesNo:
        choices = {yes, no};
        break;
    case RetryCancel:
        choices = {retry, cancel};
        break;
    }
    // The buttons must be set before the loop below renames them, because box.button finds only
    // buttons the box already has.
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices)
        set |= c.button;
    box.setStandardButtons(set);
    // Named here as well, so the box speaks Chinese even where Qt's catalogues are missing.
    for (const Choice& c : choices)
        if (QAbstractButton* b = box.button(c.button))
            b->setText(QString::fromUtf16(c.caption));
    // With standard buttons, exec returns the button that was pressed, and the loop below maps it
    // back to its answer.
    const int pressed = box.exec();
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.answer;
    // A box closed without pressing one of its listed buttons answers as its only button when it
    // has one, and as Cancel otherwise. For example, a YesNo box closed this way answers Cancel
    // even though it shows no Cancel button.
    return choices.size() == 1 ? choices.front().answer : Cancel;
}

void QtUiServices::beep()
{
    QApplication::beep();
}

void QtUiServices::setBusyPointer(bool busy)
{
    // Each busy call stacks one more override cursor.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Ending pops every stacked cursor, so one call undoes any number of busy calls, along with
    // any other override cursor that was set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int QtUiServices::showModal(QDialog& dialog)
{
    return dialog.exec();
}

QString QtUiServices::saveFileName(const QString& caption, const QString& proposedPath, const QString& filter,
                                   const QString& defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, proposedPath, filter);
    // The dialog parents the proxy model and deletes it together with itself.
    dialog.setProxyModel(new FileDialogModel(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling gives an empty string; value(0) also gives one when nothing was selected.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString QtUiServices::existingFolder(const QString& caption, const QString& startFolder)
{
    // A start folder that does not exist would be offered as a name to choose; home is a real place.
    const QFileInfo start(startFolder);
    const QString folder = start.exists() && start.isDir() ? startFolder : QDir::homePath();
    QFileDialog dialog(QApplication::activeWindow(), caption, folder);
    dialog.setProxyModel(new FileDialogModel(&dialog));
    // Directory mode together with ShowDirsOnly lists folders alone and returns the folder chosen.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
