/*
 * Keeps one replaceable way of running modal dialogs, made on first use as plain QDialog::exec.
 */
#include "ui/ModalWindows.h"

#include <QDialog>

namespace
{
class ExecModals : public ModalWindows
{
public:
    int showModal(QDialog& dialog) override { return dialog.exec(); }
};

std::unique_ptr<ModalWindows>& current()
{
    static std::unique_ptr<ModalWindows> windows = std::make_unique<ExecModals>();
    return windows;
}
} // namespace

ModalWindows& modals()
{
    return *current();
}

std::unique_ptr<ModalWindows> installModals(std::unique_ptr<ModalWindows> windows)
{
    // A reference taken earlier from modals() now refers to the returned previous object.
    std::unique_ptr<ModalWindows> previous = std::move(current());
    current() = windows ? std::move(windows) : std::make_unique<ExecModals>();
    return previous;
}
