/*
 * Builds the status bar as one margin-free row, left to right: the sunken mode label, the message
 * panel, the sunken user label and the exit button. Only the message panel has a stretch factor,
 * so it takes up any change of width while the label and button keep their minimum widths.
 */
#include "mainwin/WindowStatusBar.h"

#include "mainwin/StatusPanel.h"
#include "mainwin/WindowControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

WindowStatusBar::WindowStatusBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("elaSBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    QLabel* lblMode = windowcontrols::label(this, QStringLiteral("lblMode"), QStringLiteral("R.210305"));
    lblMode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row->addWidget(lblMode);

    m_elaMsg = new StatusPanel(this);
    m_elaMsg->setObjectName(QStringLiteral("elaMsg"));
    row->addWidget(m_elaMsg, 1);

    // This text stays until showUser puts the user id here.
    m_lblStatus = windowcontrols::label(this, QStringLiteral("lblStatus"), QStringLiteral("連線狀態"));
    m_lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lblStatus->setMinimumWidth(120);
    row->addWidget(m_lblStatus);

    m_cmdExit = windowcontrols::button(this, QStringLiteral("cmdExit"), QStringLiteral("&Z結束"));
    m_cmdExit->setMinimumWidth(100);
    row->addWidget(m_cmdExit);
}

void WindowStatusBar::showUser(const QString& userId, const QString& dataSource)
{
    m_lblStatus->setText(userId);
    m_lblStatus->setToolTip(dataSource);
}
