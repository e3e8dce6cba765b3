#include "dialogs/PreviewToolbar.h"

#include <QMouseEvent>

PreviewToolbar::PreviewToolbar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("vsFrame"));
    setFrameShape(QFrame::StyledPanel);
}

void PreviewToolbar::mousePressEvent(QMouseEvent* event)
{
    // Presses on the buttons never arrive here; what does is the panel itself.
    if (event->button() == Qt::LeftButton)
        emit freeAreaClicked();
    QFrame::mousePressEvent(event);
}
