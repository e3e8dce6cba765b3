/*
 * Creates the main window's labels, check boxes, buttons and line edits with their object names
 * set, gives fields that cannot be typed into a light cyan base, and routes every field's events
 * through the given filter object.
 */
#include "mainwin/WindowControls.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QColor kReadOnlyBack(0xE0, 0xFF, 0xFF); // light cyan: filled only through the pickers
} // namespace

QLineEdit* windowcontrols::field(QWidget* parent, const QString& name, QObject* events, bool typed)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // A field that is not typed into is read-only, so its text changes only through code.
    edit->setReadOnly(!typed);
    if (!typed) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, kReadOnlyBack);
        edit->setPalette(palette);
    }
    // The filter is installed on typed fields too, so handlers such as a double-click see every
    // field.
    edit->installEventFilter(events);
    return edit;
}

QLabel* windowcontrols::label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    text->setObjectName(name);
    return text;
}

QCheckBox* windowcontrols::checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* windowcontrols::button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Every button is at least 34 pixels high.
    b->setMinimumHeight(34);
    return b;
}
