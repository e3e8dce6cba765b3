#pragma once

#include <QFrame>

class QLabel;

/** The header band elaHead: program code, title and today's date, white on navy. */
class WindowHeader : public QFrame
{
    Q_OBJECT
public:
    explicit WindowHeader(QWidget* parent = nullptr);

    /** The program file's date and the version as tooltips of code and title, \a today on the right. */
    void showProgram(const QString& today);

private:
    QLabel* m_lblHead[3] = {};
};
