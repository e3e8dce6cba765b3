#include "dialogs/FolderSelection.h"

#include "app/ErrorLog.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>

void SelectDir(QWidget* window, QLineEdit* textBox)
{
    try {
        const QString path = BrowseFolder(window, QStringLiteral("選擇轉入檔案目錄"), true);
        if (!path.isEmpty() && textBox)
            textBox->setText(path);
    } catch (...) {
        ErrLog(QStringLiteral("SelectDir"));
    }
}

QString BrowseFolder(QWidget* owner, const QString& title, bool fileSystemOnly)
{
    // The file dialog offers nothing but file-system folders, so the flag needs no handling.
    Q_UNUSED(fileSystemOnly);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = ui().existingFolder(owner, title, desktop);
    // A drive root keeps its trailing separator ("D:\"), as the system writes it.
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}
