#pragma once

#include <QFrame>

/**
 * The status bar's message panel elaMsg: a caption that can be flooded from the left with the
 * highlight colour by a percentage (the DispElaMsg flash and the progress of long commands).
 * A click on it is reported so the window can clear it.
 */
class StatusPanel : public QFrame
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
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
    int m_flood = 0;
};
