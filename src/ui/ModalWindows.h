#pragma once

#include <memory>

class QDialog;

/**
 * How the program's own modal windows are run: QDialog::exec in the window; tests install one that
 * answers without blocking, so every modal path runs headless.
 */
class ModalWindows
{
public:
    virtual ~ModalWindows() = default;
    /** Shows \a dialog modally and returns its result code when it closes. */
    virtual int showModal(QDialog& dialog) = 0;
};

/** The implementation in force; QDialog::exec until another is installed. */
ModalWindows& modals();

/** Replaces the implementation in force and returns the previous one; null puts QDialog::exec back. */
std::unique_ptr<ModalWindows> installModals(std::unique_ptr<ModalWindows> windows);
