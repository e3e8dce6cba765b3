/*
 * Shows a message in a fixed-size window for a counted number of ticks, then closes it by itself
 * or at once on user input. ShowMsg restarts the MsgCountdown with the seconds, fills the text,
 * starts the QTimer at this window's tick interval and blocks in the modal show. Each timeout asks
 * the countdown what to do: on Close it calls unload, otherwise it beeps and brings the window
 * forward. unload stops the timer and ends the dialog. Key presses anywhere and mouse presses on
 * the window or on the text's viewport all lead to unload.
 */
#include "dialogs/frmMsg.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>

namespace
{
// Read only by the constructor into m_tickInterval, so changing it later leaves windows that
// already exist on their old interval.
int g_defaultTickInterval = 1000;

// Converts each of the four twip values separately through twips::toPixels.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                 twips::toPixels(height));
}

// Windows keep the description in the executable's version resource; here the nearest thing is
// a display name the program set for itself. Without one the label stays empty.
QString programDescription()
{
    // Qt returns the application name when no display name was set, so equality here means no
    // display name was set.
    const QString display = QGuiApplication::applicationDisplayName();
    return display == QCoreApplication::applicationName() ? QString() : display;
}
} // namespace

frmMsg::frmMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_frame1(new QFrame(this)),
      m_txtMsg(new QPlainTextEdit(m_frame1)), m_imgLogo(new QLabel(m_frame1)),
      m_lblCustName(new QLabel(m_frame1)), m_lblMsg(new QLabel(m_frame1)), m_timer1(new QTimer(this)),
      m_tickInterval(g_defaultTickInterval)
{
    setFixedSize(twips::toPixels(7065), twips::toPixels(4320));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmMsg { background: #000080; }"));

    // Must follow setFixedSize so that rect() already has the final size and the frame covers the
    // whole window.
    m_frame1->setGeometry(rect());
    m_frame1->setFrameShape(QFrame::Box);
    m_frame1->setStyleSheet(QStringLiteral("QFrame { background: #000080; color: #ffffff; }"));

    m_imgLogo->setGeometry(twipsRect(180, 360, 960, 960));
    m_imgLogo->setScaledContents(true);
    m_imgLogo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));

    m_txtMsg->setGeometry(twipsRect(1320, 240, 5520, 3000));
    m_txtMsg->setReadOnly(true);
    m_txtMsg->setFocusPolicy(Qt::StrongFocus);
    QFont msgFont(QStringLiteral("Times New Roman"));
    msgFont.setPointSizeF(15.75);
    msgFont.setBold(true);
    m_txtMsg->setFont(msgFont);
    m_txtMsg->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffc0; color: #800000; }"));
    // The filter goes on both the editor and its viewport: key events go to the editor, but mouse
    // presses land on the viewport, and both must reach eventFilter before the read-only editor
    // handles them.
    m_txtMsg->installEventFilter(this);
    m_txtMsg->viewport()->installEventFilter(this);

    QFont labelFont(QStringLiteral("新細明體"));
    labelFont.setPointSizeF(12);
    labelFont.setBold(true);
    m_lblCustName->setGeometry(twipsRect(180, 3420, 3300, 420));
    m_lblCustName->setFont(labelFont);
    m_lblMsg->setGeometry(twipsRect(3540, 3420, 3300, 420));
    m_lblMsg->setFont(labelFont);
    m_lblMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The logo is included so that it, too, drops the frame's background and border that the
    // frame's style sheet would otherwise give it.
    for (QLabel* label : {m_lblCustName, m_lblMsg, m_imgLogo})
        label->setStyleSheet(
            QStringLiteral("QLabel { background: transparent; color: #ffffff; border: none; }"));

    connect(m_timer1, &QTimer::timeout, this, &frmMsg::Timer1_Timer);

    m_lblCustName->setText(CustName);
    m_lblMsg->setText(programDescription());
    m_txtMsg->setPlainText(QString());
}

void frmMsg::setTickInterval(int milliseconds)
{
    m_tickInterval = milliseconds;
}

void frmMsg::setDefaultTickInterval(int milliseconds)
{
    g_defaultTickInterval = milliseconds;
}

QString frmMsg::message() const
{
    return m_txtMsg->toPlainText();
}

QString frmMsg::custName() const
{
    return m_lblCustName->text();
}

QString frmMsg::description() const
{
    return m_lblMsg->text();
}

void frmMsg::ShowMsg(const QString& pvMsg, int pvSeconds)
{
    try {
        if (isVisible())
            hide();
        // The countdown restarts before the timer starts, so the first tick already counts against
        // the new number of seconds.
        m_countdown.start(pvSeconds);
        m_txtMsg->setPlainText(pvMsg);
        setEnabled(true);
        // The timer must run before showModal, which blocks until the window closes.
        m_timer1->start(m_tickInterval);
        modals().showModal(*this);
        // The modal show may come back without the window having closed itself (a test's stand-in).
        m_timer1->stop();
    } catch (...) {
        // Stopping here keeps ticks from reaching a window whose show failed.
        m_timer1->stop();
        ErrLog(QStringLiteral("frmMsg_ShowMsg"));
    }
}

void frmMsg::Timer1_Timer()
{
    try {
        // On Close, unload ends the modal show, and ShowMsg then returns.
        if (m_countdown.tick() == MsgCountdown::Action::Close) {
            unload();
            return;
        }
        ui().beep();
        setEnabled(true);
        // The beep happens on every tick that does not close; activation and focus happen only
        // while the window is shown.
        if (isVisible()) {
            activateWindow();
            setFocus();
        }
    } catch (...) {
        ErrLog(QStringLiteral("frmMsg_Timer1_Timer"));
    }
}

void frmMsg::unload()
{
    m_timer1->stop();
    // The result code is not read by ShowMsg; done only ends the modal loop.
    done(QDialog::Accepted);
}

void frmMsg::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    unload();
}

void frmMsg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    unload();
}

void frmMsg::closeEvent(QCloseEvent* event)
{
    // Closing through the window system also stops the timer, so no tick follows the close.
    m_timer1->stop();
    QDialog::closeEvent(event);
}

bool frmMsg::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting ShortcutOverride keeps a shortcut from taking the key, so it arrives as a
    // KeyPress. Only the KeyPress itself closes the window, which keeps one keystroke from closing
    // it twice.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        if (event->type() == QEvent::KeyPress)
            unload();
        event->accept();
        return true;
    }
    // Only presses on the viewport close the window here; presses elsewhere go on to QDialog and
    // mousePressEvent.
    if (event->type() == QEvent::MouseButtonPress && watched == m_txtMsg->viewport()) {
        hide();
        unload();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
