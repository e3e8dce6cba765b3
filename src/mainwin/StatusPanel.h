#pragma once

#include <QFrame>

/**
 * The status bar's message panel elaMsg: a caption that can be flooded from the left with the
 * highlight colour by a percentage (the DispElaMsg flash and the progress of long commands).
 * A click on it is reported so the window can clear it. A command's text stays until the next
 * command's; the hints shown as the cursor moves come and go beside it.
 */
class StatusPanel : public QFrame
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    /** A command's result or refusal: it stays until the next one, whatever the cursor does. */
    void setText(const QString& text);
    /** A passing hint about where the cursor is: it replaces an earlier hint, never a command's
        text, and an empty one only clears a hint. */
    void setHint(const QString& hint);
    int flood() const { return m_flood; }
    /** 0 to 100 per cent of the panel's width flooded. */
    void setFlood(int percent);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    bool m_hint = false; // m_text is a hint
    int m_flood = 0;
};
