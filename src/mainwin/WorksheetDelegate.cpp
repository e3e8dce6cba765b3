/*
 * Checks a line editor's text when Return, Enter, Tab or Backtab is pressed. createEditor tags the
 * editor with its column and row and remembers the model; eventFilter reads those tags back and
 * asks the model's editMessage, or the column rule when there is no worksheet model, for a
 * refusal.
 */
#include "mainwin/WorksheetDelegate.h"

#include "worksheet/WorksheetEditRules.h"
#include "worksheet/WorksheetModel.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace
{
const char* const kColumn = "dpxColumn";
const char* const kRow = "dpxRow";
}

QWidget* WorksheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        editor->setProperty(kColumn, index.column());
        // One-based for the editing rule: view row 0 is worksheet row 1.
        editor->setProperty(kRow, index.row() + 1);
        m_sheet = qobject_cast<const WorksheetModel*>(index.model());
    }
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
            const int row = line->property(kRow).toInt();
            const QString refusal = m_sheet ? m_sheet->editMessage(row, col, line->text())
                                            : WorksheetEditRules::refusal(col, line->text());
            if (!refusal.isEmpty()) {
                emit editRefused(refusal);
                // Consuming the key keeps the editor open with its text, while Esc still abandons
                // the edit.
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
