#include "mainwin/WorksheetView.h"

#include "mainwin/WorksheetDelegate.h"
#include "worksheet/WorksheetModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

WorksheetView::WorksheetView(QWidget* parent)
    : QTableView(parent), m_frozen(new QTableView(this)), m_delegate(new WorksheetDelegate(this))
{
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    viewport()->stackUnder(m_frozen);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < FrozenColumns) {
            m_frozen->setColumnWidth(col, size);
            updateFrozenGeometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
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
    updateFrozenColumns();
}

void WorksheetView::fitColumns()
{
    // Widths from the header and from font metrics of a text as wide as the column's widest
    // content, as the model describes it: no cell is formatted or measured for this.
    const auto* sheet = qobject_cast<const WorksheetModel*>(model());
    const int columns = model() ? model()->columnCount() : 0;
    const QFontMetrics metrics = fontMetrics();
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    // Quantities are typed into these cells: keep them wide enough to hit and to read.
    const int least = metrics.horizontalAdvance(QStringLiteral("00000.00"));
    for (int col = 0; col < columns; ++col) {
        int width = std::max(horizontalHeader()->sectionSizeHint(col), least);
        if (sheet)
            width = std::max(width, metrics.horizontalAdvance(sheet->widthSample(col)) + margin);
        setColumnWidth(col, width);
    }
    updateFrozenColumns();
}

void WorksheetView::updateFrozenColumns()
{
    const int columns = model() ? model()->columnCount() : 0;
    for (int col = 0; col < columns; ++col) {
        m_frozen->setColumnHidden(col, col >= FrozenColumns);
        if (col < FrozenColumns)
            m_frozen->setColumnWidth(col, columnWidth(col));
    }
    m_frozen->setVisible(columns > 0);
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

void WorksheetView::updateFrozenGeometry()
{
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

void WorksheetView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void WorksheetView::moveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    const QModelIndex below = model()->index(current.row() + 1, current.column());
    if (below.isValid())
        setCurrentIndex(below);
}

void WorksheetView::keyPressEvent(QKeyEvent* event)
{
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
