#pragma once

#include "support/RecordingUi.h"

#include <QDialog>
#include <functional>

/** Makes the next modal shows run \a inside (clicks, keys) on the dialog instead of blocking. */
inline void driveModal(RecordingUi& recording, std::function<void(QDialog&)> inside)
{
    recording.onModal = [inside](QDialog& dialog) {
        inside(dialog);
        return dialog.result();
    };
}

/** Makes the next modal shows really run, with \a atStart queued to run inside the event loop. */
void runModal(RecordingUi& recording, std::function<void(QDialog&)> atStart = nullptr);
