#pragma once

#include <QString>

class QLineEdit;
class QWidget;

/** Lets the user choose the delivery-file folder over \a window and puts it into \a textBox;
 *  a cancelled choice leaves the box as it was. The browser opens on the box's folder. */
void SelectDir(QWidget* window, QLineEdit* textBox);

/** The system folder browser over \a owner, opened on \a startFolder (see folderToStartIn): the
 *  chosen folder in the system's own path form, or "" when cancelled. Only file-system folders
 *  can be chosen here whatever \a fileSystemOnly says. */
QString BrowseFolder(QWidget* owner, const QString& title, bool fileSystemOnly,
                     const QString& startFolder = QString());

/** Where a folder browser opens for a field holding \a folder: that folder when it exists,
 *  otherwise the user's home folder; never a folder that does not exist. */
QString folderToStartIn(const QString& folder);
