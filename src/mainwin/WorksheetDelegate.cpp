#include "mainwin/WorksheetDelegate.h"

#include "worksheet/WorksheetModel.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace
{
const char* const kColumn = "dpxColumn";
}

QWidget* WorksheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setProperty(kColumn, index.column());
    return editor;
}

bool WorksheetDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool commits =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (commits && line) {
            const int col = line->property(kColumn).toInt();
            if (!WorksheetModel::acceptsEdit(col, line->text())) {
                emit editRefused(col);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
