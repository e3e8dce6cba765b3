#include "platform/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
std::unique_ptr<UiServices>& current()
{
    static std::unique_ptr<UiServices> services = std::make_unique<QtUiServices>();
    return services;
}
} // namespace

UiServices& ui()
{
    return *current();
}

std::unique_ptr<UiServices> installUi(std::unique_ptr<UiServices> services)
{
    std::unique_ptr<UiServices> previous = std::move(current());
    current() = services ? std::move(services) : std::make_unique<QtUiServices>();
    return previous;
}

int QtUiServices::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        Answer answer;
    };
    QList<Choice> choices;
    switch (buttons) {
    case OkOnly: choices = {{QMessageBox::Ok, Ok}}; break;
    case OkCancel: choices = {{QMessageBox::Ok, Ok}, {QMessageBox::Cancel, Cancel}}; break;
    case AbortRetryIgnore:
        choices = {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
        break;
    case YesNoCancel: choices = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}}; break;
    case YesNo: choices = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}}; break;
    case RetryCancel: choices = {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices)
        set |= c.button;
    box.setStandardButtons(set);
    const int pressed = box.exec();
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.answer;
    return choices.size() == 1 ? choices.front().answer : Cancel;
}

void QtUiServices::beep()
{
    QApplication::beep();
}

void QtUiServices::setBusyPointer(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int QtUiServices::showModal(QDialog& dialog)
{
    return dialog.exec();
}

QString QtUiServices::saveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                                   const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString QtUiServices::existingFolder(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}
