#pragma once

#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QStringList>
#include <functional>
#include <memory>

class QDialog;

/** What a command showed through the UI services, recorded instead of shown. */
struct ShownBox {
    QString text;
    QString title;
    UiServices::Icon icon;
    UiServices::Buttons buttons;
};

/**
 * A UiServices that never blocks: boxes are recorded and answered with \a answer (or the
 * first queued answer), modal windows are handed to \a onModal (by default not shown at all).
 */
class RecordingUi : public UiServices, public ModalWindows
{
public:
    QList<ShownBox> boxes;
    QList<int> answers;
    int beeps = 0;
    int pointerResets = 0;
    int modalShows = 0;
    std::function<int(QDialog&)> onModal;
    /** Called after each beep is counted. */
    std::function<void()> onBeep;
    QStringList saveAnswers;
    QStringList folderAnswers;
    QStringList saveProposals;
    QStringList folderStarts;
    QStringList saveSuffixes;

    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override
    {
        ++beeps;
        if (onBeep)
            onBeep();
    }
    void setBusyPointer(bool busy) override
    {
        if (!busy)
            ++pointerResets;
    }
    int showModal(QDialog& dialog) override;
    QString saveFileName(const QString&, const QString& proposedPath, const QString&,
                         const QString& defaultSuffix) override;
    QString existingFolder(const QString&, const QString&) override;
};

/** Installs a RecordingUi (boxes and modal windows) for the life of the object and puts the previous ones
 * back. */
class ScopedRecordingUi {
public:
    ScopedRecordingUi();
    ~ScopedRecordingUi();
    RecordingUi* operator->() { return m_ui; }
    RecordingUi& operator*() { return *m_ui; }

private:
    RecordingUi* m_ui;
    std::unique_ptr<UiServices> m_previous;
    std::unique_ptr<ModalWindows> m_previousModals;
};
