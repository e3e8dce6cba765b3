#pragma once

#include <QFrame>

/** The preview's button panel (vsFrame); a click on its free area, between the buttons, is reported. */
class PreviewToolbar : public QFrame
{
    Q_OBJECT
public:
    explicit PreviewToolbar(QWidget* parent = nullptr);

signals:
    void freeAreaClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
