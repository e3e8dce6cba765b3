#pragma once

#include "platform/UiServices.h"

#include <QStringList>

class BatchConsole;

/**
 * The UI services of a batch run: no window ever opens and nothing waits for an answer. Box texts
 * (the error loggers' boxes included) go to the console and are answered as a clerk who only
 * confirms would (OK, Yes); the save dialogs take the file names the
 * command line gave, in order.
 */
class BatchUi : public UiServices
{
public:
    explicit BatchUi(BatchConsole& console);

    /** The answer given to a box with \a buttons: OK, Yes, Ignore, or Cancel for Retry/Cancel. */
    static int answerFor(Buttons buttons);

    /** The next save dialog answers \a path. */
    void answerSaveWith(const QString& path) { m_saveAnswers << path; }
    /** How many error-logger boxes were shown (failures, even when the log cannot be written). */
    int failureBoxes() const { return m_failureBoxes; }

    int messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    void beep() override {}
    void setBusyPointer(bool) override {}
    QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter,
                         const QString& defaultSuffix) override;
    QString existingFolder(const QString& caption, const QString& startFolder) override;

private:
    BatchConsole& m_console;
    QStringList m_saveAnswers;
    int m_failureBoxes = 0;
};
