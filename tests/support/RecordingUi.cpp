/*
 * Records every box, modal window, save-file request and folder request in place of showing it,
 * and answers from queued answers or fixed defaults. ScopedRecordingUi installs one RecordingUi
 * both as the UI services and, through an adapter, as the modal windows, and puts the previous
 * ones back when it is destroyed.
 */
#include "support/RecordingUi.h"

#include <QDialog>

int RecordingUi::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    boxes.append({text, title, icon, buttons});
    // Queued answers come first, taken in order. Once the queue is empty, the defaults below
    // apply.
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no queued answer, the first button of each set is chosen: Yes, Retry, Abort or Ok.
    switch (buttons) {
    case YesNo:
    case YesNoCancel: return Yes;
    case RetryCancel: return Retry;
    case AbortRetryIgnore: return Abort;
    default: return Ok;
    }
}

int RecordingUi::showModal(QDialog& dialog)
{
    ++modalShows;
    // Without onModal, every dialog counts as rejected without being shown.
    return onModal ? onModal(dialog) : QDialog::Rejected;
}

QString RecordingUi::saveFileName(const QString&, const QString& proposedPath, const QString&,
                                  const QString& defaultSuffix)
{
    saveProposals << proposedPath;
    saveSuffixes << defaultSuffix;
    // Each proposal is kept, and an empty name is returned once the queued answers run out.
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString RecordingUi::existingFolder(const QString&, const QString& startFolder)
{
    folderStarts << startFolder;
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

namespace
{
// The recording object answers the modal windows too; it is owned as the UI services.
class ModalsOf : public ModalWindows
{
public:
    explicit ModalsOf(RecordingUi& ui) : m_ui(ui) {}
    int showModal(QDialog& dialog) override { return m_ui.showModal(dialog); }

private:
    RecordingUi& m_ui;
};
} // namespace

ScopedRecordingUi::ScopedRecordingUi()
{
    // The raw pointer is taken before ownership moves into the UI slot. The adapter holds only a
    // reference to the RecordingUi.
    auto recording = std::make_unique<RecordingUi>();
    m_ui = recording.get();
    m_previousModals = installModals(std::make_unique<ModalsOf>(*m_ui));
    m_previous = installUi(std::move(recording));
}

ScopedRecordingUi::~ScopedRecordingUi()
{
    // The modal adapter is put back out first, because it refers to the RecordingUi that leaves
    // the UI slot on the next line.
    installModals(std::move(m_previousModals));
    installUi(std::move(m_previous));
}
