#include "mainwin/StoreListView.h"

#include "mainwin/StoreList.h"

#include <QHeaderView>
#include <QKeyEvent>

StoreListView::StoreListView(QWidget* parent) : QTableView(parent)
{
    // The model owns the selection; Qt's own would fight the toggling.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list, not a sheet: Tab leaves it for the next field of the day.
    setTabKeyNavigation(false);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QAbstractItemView::clicked, this, &StoreListView::toggle);
}

void StoreListView::toggle(const QModelIndex& index)
{
    if (auto* stores = qobject_cast<StoreList*>(model()); stores && index.isValid())
        stores->toggle(index.row());
}

void StoreListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        toggle(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StoreListView::focusInEvent(QFocusEvent* event)
{
    // Space must have a row to toggle as soon as the list has the focus.
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    QTableView::focusInEvent(event);
}
