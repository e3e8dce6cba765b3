#include "platform/FileDialogModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>

namespace
{
// The columns of QFileSystemModel.
constexpr int KindColumn = 2;
constexpr int DateColumn = 3;
} // namespace

QVariant FileDialogModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != KindColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == DateColumn)
        return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    // The file system model names kinds from the system's language; Qt's dialogs of old named them
    // in the words their catalogue still holds.
    if (info.isDir())
        return QCoreApplication::translate("QFileDialog", "Folder");
    if (info.suffix().isEmpty())
        return QCoreApplication::translate("QFileDialog", "File");
    return QCoreApplication::translate("QFileDialog", "%1 File").arg(info.suffix().toUpper());
}
