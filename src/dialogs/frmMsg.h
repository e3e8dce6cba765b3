#pragma once

#include "dialogs/MsgCountdown.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;

/**
 * The timed message window: shows a text for a few seconds, beeps at each second but the last,
 * and closes by itself or at once on any key or a click on the frame or the text.
 */
class frmMsg : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsg(QWidget* parent = nullptr);

    /** Shows \a pvMsg modally for \a pvSeconds seconds; returns when the window has closed. */
    void ShowMsg(const QString& pvMsg, int pvSeconds = 3);

    /** Milliseconds of one tick of this window: 1000 unless a test speeds it up. */
    void setTickInterval(int milliseconds);
    int tickInterval() const { return m_tickInterval; }
    /** The tick of windows created from now on. */
    static void setDefaultTickInterval(int milliseconds);

    QString message() const;
    QString custName() const;
    QString description() const;

    /** One tick of the window's clock. */
    void Timer1_Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void unload();

    QFrame* m_frame1;
    QPlainTextEdit* m_txtMsg;
    QLabel* m_imgLogo;
    QLabel* m_lblCustName;
    QLabel* m_lblMsg;
    QTimer* m_timer1;
    MsgCountdown m_countdown;
    int m_tickInterval;
};
