#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class WorksheetModel;

/**
 * The worksheet's cell editor. Before Enter or Tab hand a delivery cell's text to the model, the
 * model's editing rule runs here: a text it refuses (not a number, or one the table cannot store)
 * keeps the editor open and is reported, so the clerk types again or abandons the edit with Esc.
 */
class WorksheetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

signals:
    /** The editor holds a text the editing rule refuses, for the reason \a message; it stays open. */
    void editRefused(const QString& message);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    mutable QPointer<const WorksheetModel> m_sheet;
};
