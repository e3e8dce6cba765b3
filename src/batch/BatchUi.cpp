/*
 * Answers a batch run's UI requests with no window: each box goes to the console and gets a fixed
 * answer, exclamation boxes from the error loggers are counted, and save dialogs return queued
 * paths in order.
 */
#include "batch/BatchUi.h"

#include "app/ErrorLog.h"
#include "batch/BatchConsole.h"

namespace
{
// The first line of every error-logger box names the failed procedure.
bool isErrorLoggerBox(const QString& text)
{
    // Computed once: the text before the first "(" of a box built with empty arguments is the head
    // every error-logger box shares.
    static const QString head = errlog::boxText(QString(), 0, QString()).section(QLatin1Char('('), 0, 0);
    return text.startsWith(head + QLatin1Char('('));
}
} // namespace

BatchUi::BatchUi(BatchConsole& console) : m_console(console) {}

int BatchUi::answerFor(Buttons buttons)
{
    switch (buttons) {
    case OkOnly:
    case OkCancel:
        return Ok;
    case YesNo:
    case YesNoCancel:
        return Yes;
    case AbortRetryIgnore:
        return Ignore;
    case RetryCancel:
        // Retrying cannot help a run that nobody watches.
        return Cancel;
    }
    return Ok;
}

int BatchUi::messageBox(const QString& text, const QString&, Icon icon, Buttons buttons)
{
    if (icon == Icon::Exclamation && isErrorLoggerBox(text))
        ++m_failureBoxes;
    m_console.error(text);
    return answerFor(buttons);
}

QString BatchUi::saveFileName(const QString&, const QString&, const QString&, const QString&)
{
    // An empty name when no path is left in the queue.
    return m_saveAnswers.isEmpty() ? QString() : m_saveAnswers.takeFirst();
}

QString BatchUi::existingFolder(const QString&, const QString&)
{
    return QString();
}
