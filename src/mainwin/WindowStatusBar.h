#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class StatusPanel;

/** The status bar elaSBar: the mode label, the message panel, who is signed in where, and 結束. */
class WindowStatusBar : public QFrame
{
    Q_OBJECT
public:
    explicit WindowStatusBar(QWidget* parent = nullptr);

    StatusPanel& elaMsg() const { return *m_elaMsg; }
    QPushButton* cmdExit() const { return m_cmdExit; }
    /** The signed-in user, with the data source of the main connection as its tooltip. */
    void showUser(const QString& userId, const QString& dataSource);

private:
    StatusPanel* m_elaMsg;
    QLabel* m_lblStatus;
    QPushButton* m_cmdExit;
};
