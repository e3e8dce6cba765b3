#pragma once

#include <QString>

class QLineEdit;
class QWidget;

/** Lets the user choose the delivery-file folder over \a window and puts it into \a textBox;
 *  a cancelled choice leaves the box as it was. */
void SelectDir(QWidget* window, QLineEdit* textBox);

/** The system folder browser over \a owner: the chosen folder in the system's own path form, or
 *  "" when cancelled. Only file-system folders can be chosen here whatever \a fileSystemOnly says. */
QString BrowseFolder(QWidget* owner, const QString& title, bool fileSystemOnly);
