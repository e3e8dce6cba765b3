#include "mainwin/WorksheetView.h"

#include "mainwin/WorksheetDelegate.h"
#include "mainwin/WorksheetWidthSample.h"
#include "worksheet/WorksheetClipboard.h"
#include "worksheet/WorksheetEditing.h"
#include "worksheet/WorksheetModel.h"
#include "worksheet/WorksheetPalette.h"
#include "worksheet/WorksheetTotals.h"

#include <QApplication>
#include <QClipboard>
#include <QResizeEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
void hideHeadersAndBars(QTableView* view)
{
    view->setFocusPolicy(Qt::NoFocus);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
}
} // namespace

WorksheetView::WorksheetView(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this)), m_footer(new QTableView(this)),
      m_frozenFooter(new QTableView(this)),
      m_delegate(new WorksheetDelegate(this))
{
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab walks the fields of the tab, the worksheet one of them; the arrows and Enter walk cells.
    setTabKeyNavigation(false);
    // The grid's own colours, the same whether it has the focus or waits for a command: every
    // pair of them reads (WorksheetPalette). The frozen columns and the footers, whose style
    // sheets keep them from inheriting a palette, are given it too.
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, WorksheetPalette::Base);
        colours.setColor(group, QPalette::Text, WorksheetPalette::Text);
        colours.setColor(group, QPalette::Highlight, WorksheetPalette::Selection);
        colours.setColor(group, QPalette::HighlightedText, WorksheetPalette::SelectionText);
    }
    for (QTableView* view : {static_cast<QTableView*>(this), m_frozen, m_footer, m_frozenFooter})
        view->setPalette(colours);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    hideHeadersAndBars(m_frozen);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The frozen columns' headings lie over the table's own: they are where the clerk drags.
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_fitting && col < FrozenColumns)
            setColumnWidth(col, size);
    });
    viewport()->stackUnder(m_frozen);

    // The footer, and its own frozen part over its left edge, under the frozen columns.
    for (QTableView* footer : {m_footer, m_frozenFooter}) {
        hideHeadersAndBars(footer);
        footer->horizontalHeader()->hide();
        footer->setSelectionMode(QAbstractItemView::NoSelection);
        footer->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        QFont bold = footer->font();
        bold.setBold(true);
        footer->setFont(bold);
    }
    m_footer->setObjectName(QStringLiteral("fgTotals"));
    m_frozenFooter->raise();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        m_footer->setColumnWidth(col, size);
        if (col < FrozenColumns) {
            m_frozen->setColumnWidth(col, size);
            m_frozenFooter->setColumnWidth(col, size);
            updateFrozenGeometry();
        }
        // A width the clerk chose is kept for every column of its part, from now on.
        if (!m_fitting && sheet() && col < sheet()->cols())
            m_widths.insert(int(sheet()->columnRole(col)), size);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, m_footer->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, m_footer->horizontalScrollBar(),
            &QAbstractSlider::setRange);
}

WorksheetModel* WorksheetView::sheet() const
{
    return qobject_cast<WorksheetModel*>(model());
}

void WorksheetView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    m_frozen->setSelectionModel(selectionModel());
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &WorksheetView::updateFrozenColumns);
        connect(model, &QAbstractItemModel::columnsInserted, this, &WorksheetView::updateFrozenColumns);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &WorksheetView::updateFrozenColumns);
    }
    // The window gives the view its worksheet once, for the life of both.
    WorksheetModel* worksheet = sheet();
    if (worksheet && !m_totals) {
        m_totals = new WorksheetTotals(*worksheet, this);
        // A new worksheet shows all its rows; the filter chosen applies again once it is built.
        connect(worksheet, &QAbstractItemModel::modelReset, this, &WorksheetView::refilter);
    }
    m_footer->setModel(m_totals);
    m_frozenFooter->setModel(m_totals);
    updateFrozenColumns();
}

int WorksheetView::neededWidth(int col) const
{
    // From the header and from font metrics of a text as wide as the column's widest content,
    // as the model describes it: no cell is formatted or measured for this.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    int need = horizontalHeader()->sectionSizeHint(col);
    if (const WorksheetModel* worksheet = sheet())
        need = std::max(need,
                        fontMetrics().horizontalAdvance(WorksheetWidthSample::of(*worksheet, col)) + margin);
    // The footer's total is the widest number of its column, and it must be read whole too.
    if (m_totals)
        need = std::max(need, m_footer->fontMetrics().horizontalAdvance(m_totals->text(col)) + margin);
    return need;
}

int WorksheetView::rowsShown() const
{
    return viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
}

void WorksheetView::prepareFirstPaint(const QStringList& texts)
{
    // Glyphs are kept per font and per kind of surface: an opaque pixmap of the screen's kind at
    // the view's pixel ratio is drawn as the view's own surface is. Digits and signs go with them.
    const qreal ratio = devicePixelRatioF();
    QPixmap canvas(QSize(64, 32) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(palette().color(QPalette::Base));
    QPainter painter(&canvas);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPointF(0, 20), QStringLiteral("0123456789.,-"));
    for (const QString& text : texts)
        painter.drawText(QPointF(0, 20), text);
}

void WorksheetView::fitColumns()
{
    const WorksheetModel* worksheet = sheet();
    const int columns = model() ? model()->columnCount() : 0;
    const QFontMetrics metrics = fontMetrics();
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    // Quantities are typed into these cells: keep them wide enough to hit and to read.
    const int least = metrics.horizontalAdvance(QStringLiteral("00000.00"));
    QVector<int> widths(columns);
    QVector<int> floors(columns);
    for (int col = 0; col < columns; ++col) {
        const int content = neededWidth(col);
        const int width = std::max(content, least);
        widths[col] = width;
        floors[col] = width;
        if (!worksheet)
            continue;
        const auto role = worksheet->columnRole(col);
        if (role == WorksheetModel::ColumnRole::MatName) {
            // A long name may be cut short; its code stands beside it.
            floors[col] =
                std::min(width, metrics.horizontalAdvance(QStringLiteral("麵麵麵麵麵麵麵麵")) + margin);
        } else if (worksheet->isNumberCol(col) && role != WorksheetModel::ColumnRole::Price) {
            // A quantity is never cut short: only the room kept for typing is given up.
            floors[col] = content;
        }
    }
    // Where the columns run past the view, each shrinkable column gives up the same share of
    // what it could give; beyond that the worksheet scrolls.
    const int room = viewport()->width();
    int total = 0;
    int slack = 0;
    for (int col = 0; col < columns; ++col) {
        total += widths[col];
        slack += widths[col] - floors[col];
    }
    if (room > 100 && total > room && slack > 0) {
        const double share = std::min(1.0, double(total - room) / slack);
        for (int col = 0; col < columns; ++col)
            widths[col] -= int(std::ceil((widths[col] - floors[col]) * share));
    }
    // The widths the clerk chose stand over the fitted ones and take room from no other column;
    // the worksheet scrolls instead. A delivery column still shows its quantities whole.
    for (int col = 0; worksheet && col < columns; ++col) {
        const auto role = worksheet->columnRole(col);
        if (!m_widths.contains(int(role)))
            continue;
        widths[col] = std::max(m_widths.value(int(role)), 16);
        if (role == WorksheetModel::ColumnRole::Delivery)
            widths[col] = std::max(widths[col], floors[col]);
    }
    m_fitting = true;
    for (int col = 0; col < columns; ++col)
        setColumnWidth(col, widths[col]);
    m_fitting = false;
    updateFrozenColumns();
}

void WorksheetView::restoreColumnWidths()
{
    m_widths.clear();
    fitColumns();
    emit status(QStringLiteral("已還原欄寬"));
}

void WorksheetView::updateFrozenColumns()
{
    const int columns = model() ? model()->columnCount() : 0;
    for (int col = 0; col < columns; ++col) {
        m_frozen->setColumnHidden(col, col >= FrozenColumns);
        if (col < FrozenColumns)
            m_frozen->setColumnWidth(col, columnWidth(col));
        m_footer->setColumnWidth(col, columnWidth(col));
        m_frozenFooter->setColumnHidden(col, col >= FrozenColumns);
        if (col < FrozenColumns)
            m_frozenFooter->setColumnWidth(col, columnWidth(col));
    }
    m_frozen->setVisible(columns > 0);
    m_footer->setVisible(columns > 0);
    m_frozenFooter->setVisible(columns > 0);
    updateGeometries();
    updateFrozenGeometry();
}

int WorksheetView::frozenWidth() const
{
    const int columns = model() ? std::min(model()->columnCount(), FrozenColumns) : 0;
    int width = 0;
    for (int col = 0; col < columns; ++col)
        width += columnWidth(col);
    return width;
}

int WorksheetView::footerHeight() const
{
    return m_footer && m_footer->model() && m_footer->model()->columnCount() > 0
               ? verticalHeader()->defaultSectionSize() + 2
               : 0;
}

void WorksheetView::updateGeometries()
{
    QTableView::updateGeometries();
    // Room under the rows for the footer of totals.
    const QMargins margins = viewportMargins();
    if (margins.bottom() != footerHeight())
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight());
    // The table lays its row numbers down to the frame, past the footer; they end with the rows.
    QHeaderView* rowNumbers = verticalHeader();
    if (!rowNumbers->isHidden())
        rowNumbers->setGeometry(rowNumbers->x(), viewport()->y(), rowNumbers->width(), viewport()->height());
}

void WorksheetView::updateFrozenGeometry()
{
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
    m_frozenFooter->setGeometry(viewport()->x(), viewport()->geometry().bottom() + 1, frozenWidth(), footerHeight());
    m_footer->setGeometry(viewport()->x(), viewport()->geometry().bottom() + 1, viewport()->width(),
                          footerHeight());
    m_footer->horizontalScrollBar()->setRange(horizontalScrollBar()->minimum(),
                                              horizontalScrollBar()->maximum());
    m_footer->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void WorksheetView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // A worksheet built while its tab was hidden was fitted to a view not yet laid out; the
    // first real size, and every later one, fits it again (widths the clerk set stay as set).
    if (event->size().width() != event->oldSize().width() && model() && model()->columnCount() > 0)
        fitColumns();
    updateFrozenGeometry();
}

void WorksheetView::moveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    int row = current.row() + 1;
    while (row < model()->rowCount() && isRowHidden(row))
        ++row;
    const QModelIndex below = model()->index(row, current.column());
    if (below.isValid())
        setCurrentIndex(below);
}

void WorksheetView::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState) {
        const QList<std::pair<QKeySequence::StandardKey, void (WorksheetView::*)()>> commands{
            {QKeySequence::Copy, &WorksheetView::copySelection},
            {QKeySequence::Paste, &WorksheetView::pasteClipboard},
            {QKeySequence::Undo, &WorksheetView::undo},
            {QKeySequence::Redo, &WorksheetView::redo},
            {QKeySequence::Delete, &WorksheetView::clearSelection},
        };
        for (const auto& [key, command] : commands) {
            if (event->matches(key)) {
                (this->*command)();
                event->accept();
                return;
            }
        }
        // Ctrl+Y as in the spreadsheet programs, whatever the platform's redo key is.
        if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
            redo();
            event->accept();
            return;
        }
    }
    // Typing on a cell that takes no input would search the column for the letter: say why instead.
    const QModelIndex current = currentIndex();
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (state() != EditingState && typing && current.isValid() &&
        !(model()->flags(current) & Qt::ItemIsEditable)) {
        emit inputRefused(QStringLiteral("只有配送欄可以輸入"));
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The clerks type a column of quantities top to bottom: Enter walks down. An Enter that
        // the cell editor passes on is handled when the editor closes.
        if (state() != EditingState)
            moveDown();
        event->accept();
        return;
    case Qt::Key_F1:
        // No cell of the worksheet has a drop-down list to open.
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void WorksheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell confirms it, as Enter does, and goes on to the next field of the tab.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveDown();
}

QModelIndex WorksheetView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Keep a cell that the cursor moved onto from hiding under the frozen columns.
    if (current.isValid() && current.column() >= FrozenColumns &&
        visualRect(current).left() < frozenWidth()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() -
                                        frozenWidth());
    }
    return current;
}

void WorksheetView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.column() >= FrozenColumns) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen cell is always in view sideways: only scroll to its row.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void WorksheetView::setRowShown(int viewRow, bool shown)
{
    if (isRowHidden(viewRow) == !shown)
        return;
    setRowHidden(viewRow, !shown);
    m_frozen->setRowHidden(viewRow, !shown);
}

void WorksheetView::setRowFilter(WorksheetFilter::Rows rows)
{
    m_rows = rows;
    refilter();
}

void WorksheetView::refilter()
{
    const WorksheetModel* worksheet = sheet();
    if (!worksheet)
        return;
    for (int r = 1; r <= worksheet->lastRow(); ++r)
        setRowShown(r - 1, WorksheetFilter::shows(*worksheet, m_rows, r));
}

bool WorksheetView::findMaterial(const QString& text)
{
    const WorksheetModel* worksheet = sheet();
    if (!worksheet)
        return false;
    const QModelIndex current = currentIndex();
    const int row =
        WorksheetFilter::findMaterial(*worksheet, m_rows, text, current.isValid() ? current.row() + 1 : 0);
    if (row < 1) {
        emit status(QStringLiteral("找不到物料「%1」").arg(text.trimmed()));
        return false;
    }
    const int col = current.isValid() ? current.column() : WorksheetModel::MatNameCol;
    setCurrentIndex(model()->index(row - 1, col));
    scrollTo(currentIndex(), PositionAtCenter);
    return true;
}

QList<QModelIndex> WorksheetView::chosenCells() const
{
    QList<QModelIndex> cells = selectedIndexes(); // the rows and columns shown only
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    std::sort(cells.begin(), cells.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    return cells;
}

void WorksheetView::copySelection()
{
    const WorksheetModel* worksheet = sheet();
    const QList<QModelIndex> cells = chosenCells();
    if (!worksheet || cells.isEmpty())
        return;
    std::set<int> rows;
    std::set<int> cols;
    for (const QModelIndex& cell : cells) {
        rows.insert(cell.row() + 1);
        cols.insert(cell.column());
    }
    QApplication::clipboard()->setText(WorksheetClipboard::copyText(
        *worksheet, QList<int>(rows.begin(), rows.end()), QList<int>(cols.begin(), cols.end())));
    emit status(QStringLiteral("已複製 %1 列 x %2 欄").arg(rows.size()).arg(cols.size()));
}

void WorksheetView::pasteClipboard()
{
    WorksheetModel* worksheet = sheet();
    const QList<QModelIndex> cells = chosenCells();
    if (!worksheet || cells.isEmpty())
        return;
    int firstCol = cells.first().column();
    for (const QModelIndex& cell : cells)
        firstCol = std::min(firstCol, cell.column());
    QList<int> rows;
    for (int r = cells.first().row(); r < model()->rowCount(); ++r)
        if (!isRowHidden(r))
            rows << r + 1;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString text = data ? data->text() : QString();
    const WorksheetClipboard::Pasted pasted = WorksheetClipboard::paste(*worksheet, text, rows, firstCol);
    if (!pasted.problem.isEmpty()) {
        emit pasteRefused(pasted.problem);
        return;
    }
    emit status(QStringLiteral("已貼上, %1 格配送量改變 (Ctrl+Z 復原)").arg(pasted.cells));
}

void WorksheetView::clearSelection()
{
    const int changed = applyToChosen(&WorksheetEditing::clearing);
    emit status(QStringLiteral("%1 格配送量設為 0").arg(changed));
}

void WorksheetView::deliverAsOrdered()
{
    const int changed = applyToChosen(&WorksheetEditing::asOrdered);
    emit status(QStringLiteral("依訂貨量配送: %1 格配送量改變").arg(changed));
}

int WorksheetView::applyToChosen(EditsOf edits)
{
    WorksheetModel* worksheet = sheet();
    if (!worksheet)
        return 0;
    QList<WorksheetModel::CellRef> refs;
    for (const QModelIndex& cell : chosenCells())
        refs.append({cell.row() + 1, cell.column()});
    return static_cast<int>(worksheet->applyEdits(edits(*worksheet, refs)).size());
}

void WorksheetView::undo()
{
    step(false);
}

void WorksheetView::redo()
{
    step(true);
}

void WorksheetView::step(bool forward)
{
    WorksheetModel* worksheet = sheet();
    if (!worksheet)
        return;
    int cells = 0;
    const QString verb = forward ? QStringLiteral("重做") : QStringLiteral("復原");
    switch (forward ? worksheet->redo(&cells) : worksheet->undo(&cells)) {
    case WorksheetModel::UndoOutcome::Done:
        refilter();
        emit status(QStringLiteral("已%1 %2 格").arg(verb).arg(cells));
        break;
    case WorksheetModel::UndoOutcome::Nothing:
        emit status(QStringLiteral("沒有可%1的修改").arg(verb));
        break;
    case WorksheetModel::UndoOutcome::CellsChanged:
        // A save that took another clerk's lines changed cells the steps remember.
        emit status(QStringLiteral("配送量已被存檔時取得的資料改變, 無法再%1").arg(verb));
        break;
    }
}
