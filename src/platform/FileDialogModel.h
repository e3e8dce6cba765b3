#pragma once

#include <QIdentityProxyModel>

/**
 * The list of Qt's own file and folder dialogs as the clerk reads it: over the dialog's file
 * system model, the modification dates in numbers ("2021/03/05 14:30", never a month's English
 * name) and the kinds of files and folders in the words of Qt's zh_TW catalogue ("資料夾", "PDF 檔案").
 * Everything else, sorting included, is the file system model's.
 */
class FileDialogModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
