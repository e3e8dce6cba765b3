#include "support/RecordingUi.h"

#include <QDialog>

int RecordingUi::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    boxes.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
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
    return onModal ? onModal(dialog) : QDialog::Rejected;
}

QString RecordingUi::saveFileName(QWidget*, const QString&, const QString& proposedPath, const QString&,
                                  const QString& defaultSuffix)
{
    saveProposals << proposedPath;
    saveSuffixes << defaultSuffix;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString RecordingUi::existingFolder(QWidget*, const QString&, const QString& startFolder)
{
    folderStarts << startFolder;
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

ScopedRecordingUi::ScopedRecordingUi()
{
    auto recording = std::make_unique<RecordingUi>();
    m_ui = recording.get();
    m_previous = installUi(std::move(recording));
}

ScopedRecordingUi::~ScopedRecordingUi()
{
    installUi(std::move(m_previous));
}
