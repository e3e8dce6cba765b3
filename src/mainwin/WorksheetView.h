#pragma once

#include "worksheet/WorksheetFilter.h"
#include "worksheet/WorksheetModel.h"

#include <QHash>
#include <QTableView>

class WorksheetDelegate;
class WorksheetTotals;

/**
 * The worksheet grid fgList: a table whose first four columns (number, name, unit, total) stay
 * in place while the store columns scroll, drawn by a second view laid over the left edge that
 * shares the model and the selection, and a footer row under it with each quantity column's
 * total. The arrows walk the cells; Enter moves the cursor one row down in the same column, also
 * when it confirms an edit; Tab confirms an edit and leaves the grid for the next field.
 *
 * The clerk's spreadsheet keys work on the selected cells: Ctrl+C copies, Ctrl+V pastes (all
 * or nothing, by the editing rule), Delete sets delivery quantities to 0, Ctrl+Z / Ctrl+Y undo
 * and redo back to the build. What they did or why they refused goes out as signals.
 */
class WorksheetView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int FrozenColumns = 4;

    explicit WorksheetView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    WorksheetDelegate* delegate() const { return m_delegate; }
    /**
     * Column widths fitted to the header and, by font metrics, the model's widest contents; where
     * they do not fit the view's width, the name and quantity columns give up room down to what
     * keeps them readable. Widths the clerk chose (rememberedWidths) stand over the fitted ones,
     * a delivery column never below neededWidth().
     */
    void fitColumns();
    /** About how many rows the view shows at once. */
    int rowsShown() const;
    /**
     * Draws \a texts once off screen in the view's font: a fresh process draws every glyph of its
     * first worksheet for the first time, and a CJK glyph is rendered afresh each time. Given the
     * texts of the first screen before the click, the first build paints as fast as later ones.
     */
    void prepareFirstPaint(const QStringList& texts);
    /** The least width that shows \a col's heading, widest content and total whole. */
    int neededWidth(int col) const;
    /** "還原欄寬": the fitted widths again, the widths the clerk chose forgotten. */
    void restoreColumnWidths();
    /** The view that draws the frozen columns. */
    QTableView* frozenView() const { return m_frozen; }
    /** The footer row of totals. */
    QTableView* footerView() const { return m_footer; }

    /** Widths the clerk gave the columns, by WorksheetModel::ColumnRole. */
    const QHash<int, int>& rememberedWidths() const { return m_widths; }
    void setRememberedWidths(const QHash<int, int>& widths) { m_widths = widths; }

    /** Shows only the rows \a rows asks for (the rows hidden stay in the worksheet and are saved). */
    void setRowFilter(WorksheetFilter::Rows rows);
    WorksheetFilter::Rows rowFilter() const { return m_rows; }
    /** Shows the rows of the filter again, e.g. after the cells they depend on changed. */
    void refilter();
    /** Moves the cursor to the next material shown whose number or name holds \a text. */
    bool findMaterial(const QString& text);

    void copySelection();
    void pasteClipboard();
    void clearSelection();
    void undo();
    void redo();
    /** "依訂貨量配送" for the stores whose columns hold a selected cell. */
    void deliverAsOrdered();

signals:
    /** A command's outcome for the status panel. */
    void status(const QString& text);
    /** The clerk typed on a cell that takes no input; \a message says which cells do. */
    void inputRefused(const QString& message);
    /** A paste was refused: \a message names every refused cell; nothing was pasted. */
    void pasteRefused(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;

private:
    WorksheetModel* sheet() const;
    void updateFrozenColumns();
    void updateFrozenGeometry();
    int frozenWidth() const;
    int footerHeight() const;
    void moveDown();
    /** The selected cells shown, as worksheet cells, row by row; the cursor cell when none is. */
    QList<QModelIndex> chosenCells() const;
    void setRowShown(int viewRow, bool shown);
    using EditsOf = QList<WorksheetModel::CellText> (*)(const WorksheetModel&, const QList<WorksheetModel::CellRef>&);
    /** The edits \a edits makes of the chosen cells, taken as one step; how many cells changed. */
    int applyToChosen(EditsOf edits);
    /** Undoes (\a forward false) or redoes one step and says so. */
    void step(bool forward);

    QTableView* m_frozen;
    QTableView* m_footer;
    QTableView* m_frozenFooter;
    WorksheetDelegate* m_delegate;
    WorksheetTotals* m_totals = nullptr;
    QHash<int, int> m_widths;
    WorksheetFilter::Rows m_rows = WorksheetFilter::Rows::All;
    bool m_fitting = false;
};
