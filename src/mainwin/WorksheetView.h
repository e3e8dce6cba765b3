#pragma once

#include <QTableView>

class WorksheetDelegate;

/**
 * The worksheet grid fgList: a table whose first four columns (number, name, unit, total) stay
 * in place while the store columns scroll, drawn by a second view laid over the left edge that
 * shares the model and the selection. Enter moves the cursor one row down in the same column,
 * also when it confirms an edit.
 */
class WorksheetView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int FrozenColumns = 4;

    explicit WorksheetView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    WorksheetDelegate* delegate() const { return m_delegate; }
    /** Column widths fitted to the header and, by font metrics, the model's widest contents. */
    void fitColumns();
    /** The view that draws the frozen columns. */
    QTableView* frozenView() const { return m_frozen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void updateFrozenColumns();
    void updateFrozenGeometry();
    int frozenWidth() const;
    void moveDown();

    QTableView* m_frozen;
    WorksheetDelegate* m_delegate;
};
