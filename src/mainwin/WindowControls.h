#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QString;
class QWidget;

/**
 * The main window's controls as its tabs make them, each named with its classic object name:
 * the tests, the rights check and the screenshots find them by that name.
 */
namespace windowcontrols
{

/** A field that only its picker fills (light cyan), or one that can be typed into when \a typed;
    \a events sees its mouse, key and focus events first. */
QLineEdit* field(QWidget* parent, const QString& name, QObject* events, bool typed = false);
QLabel* label(QWidget* parent, const QString& name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);

} // namespace windowcontrols
