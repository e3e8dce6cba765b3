/*
 * Sends every notifier text to the console's error stream. Box answers come from
 * BatchUi::answerFor the given buttons, since no one is there to click. Progress and busy calls
 * are dropped.
 */
#include "batch/BatchNotifier.h"

#include "batch/BatchConsole.h"
#include "batch/BatchUi.h"

BatchNotifier::BatchNotifier(BatchConsole& console) : m_console(console) {}

void BatchNotifier::showMsg(const QString& text)
{
    m_console.error(text);
}

void BatchNotifier::dispElaMsg(const QString& text, int)
{
    m_console.error(text);
}

void BatchNotifier::setStatus(const QString& text)
{
    // Clearing the status panel says nothing.
    m_console.error(text);
}

int BatchNotifier::messageBox(const QString& text, UiServices::Icon, UiServices::Buttons buttons)
{
    m_console.error(text);
    return BatchUi::answerFor(buttons);
}

void BatchNotifier::sure(const QString& text)
{
    m_console.error(text);
}

void BatchNotifier::progress(const QString&, int) {}

void BatchNotifier::setBusy(bool) {}
