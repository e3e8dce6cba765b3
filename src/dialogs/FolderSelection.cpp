#include "dialogs/FolderSelection.h"

#include "app/ErrorLog.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

void SelectDir(QWidget* window, QLineEdit* textBox)
{
    try {
        const QString current = textBox ? textBox->text() : QString();
        const QString path = BrowseFolder(window, QStringLiteral("選擇轉入檔案目錄"), true, current);
        if (!path.isEmpty() && textBox)
            textBox->setText(path);
    } catch (...) {
        ErrLog(QStringLiteral("SelectDir"));
    }
}

QString BrowseFolder(QWidget* owner, const QString& title, bool fileSystemOnly, const QString& startFolder)
{
    // The file dialog offers nothing but file-system folders, so the flag needs no handling; it opens
    // over the active window, which is the owner whenever the clerk asked from it.
    Q_UNUSED(owner);
    Q_UNUSED(fileSystemOnly);
    const QString chosen = ui().existingFolder(title, folderToStartIn(startFolder));
    // A drive root keeps its trailing separator ("D:\"), as the system writes it.
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}

QString folderToStartIn(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    if (!trimmed.isEmpty()) {
        const QFileInfo info(QDir::fromNativeSeparators(trimmed));
        if (info.exists() && info.isDir())
            return info.absoluteFilePath();
    }
    return QDir::homePath();
}
