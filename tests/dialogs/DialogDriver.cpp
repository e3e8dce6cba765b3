/*
 * Installs a modal hook that really runs exec, with the start action queued into its event loop.
 */
#include "DialogDriver.h"

#include <QTimer>

void runModal(RecordingUi& recording, std::function<void(QDialog&)> atStart)
{
    recording.onModal = [atStart](QDialog& dialog) {
        if (atStart)
            QTimer::singleShot(0, &dialog, [atStart, &dialog] { atStart(dialog); });
        return dialog.exec();
    };
}
