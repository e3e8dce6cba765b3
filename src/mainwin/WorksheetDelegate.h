#pragma once

#include <QStyledItemDelegate>

/**
 * The worksheet's cell editor. Before Enter or Tab hand a delivery cell's text to the model, the
 * numeric check runs here: a text that is not a number keeps the editor open and is reported,
 * so the clerk types again or abandons the edit with Esc.
 */
class WorksheetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    /** The editor of \a col holds a text that is not a number; it stays open. */
    void editRefused(int col);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};
