#include "mainwin/WindowNotifier.h"

#include "app/globals.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"
#include "mainwin/DispElaMsg.h"
#include "mainwin/StatusPanel.h"

#include <QCoreApplication>
#include <QWidget>

WindowNotifier::WindowNotifier(QWidget& window, StatusPanel& panel) : m_window(window), m_panel(panel) {}

void WindowNotifier::showMsg(const QString& text)
{
    // The message window closes by itself; what it said stays in the panel until the next command.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_panel.setText(line);
    frmMsg window(&m_window);
    window.ShowMsg(text);
}

void WindowNotifier::dispElaMsg(const QString& text, int beeps)
{
    DispElaMsg(m_panel, text, beeps);
}

void WindowNotifier::setStatus(const QString& text)
{
    m_panel.setText(text);
}

int WindowNotifier::messageBox(const QString& text, UiServices::Icon icon, UiServices::Buttons buttons)
{
    return ui().messageBox(text, QString::fromUtf16(app::Title), icon, buttons);
}

void WindowNotifier::sure(const QString& text)
{
    frmSure dialog(&m_window);
    dialog.ShowMsg(text, QString::fromUtf16(app::Title), QStringLiteral("N"));
}

void WindowNotifier::progress(const QString& caption, int percent)
{
    m_panel.setText(caption);
    m_panel.setFlood(percent);
    m_panel.repaint();
    // Long commands run on this thread: let the rest of the window repaint, but take no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowNotifier::setBusy(bool busy)
{
    // Nested holders release the window only when the outermost one lets go.
    m_busyDepth += busy ? 1 : -1;
    if (m_busyDepth < 0)
        m_busyDepth = 0;
    const bool hold = m_busyDepth > 0;
    m_window.setEnabled(!hold);
    ui().setBusyPointer(hold);
    if (!hold)
        m_panel.setFlood(0);
}
