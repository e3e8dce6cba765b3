/*
 * Sets up a code pick list's table with its font, the two column headings and a fixed row height,
 * with read-only cells and one whole row picked at a time.
 */
#include "dialogs/CodeGrid.h"

#include "app/Utilities.h"

#include <QHeaderView>
#include <QTableWidget>

void setUpCodeGrid(QTableWidget& grid)
{
    QFont listFont(QStringLiteral("新細明體"));
    listFont.setPointSizeF(12);
    grid.setFont(listFont);
    grid.setHorizontalHeaderLabels({QStringLiteral("代碼"), QStringLiteral("說明")});
    grid.verticalHeader()->hide();
    // The vertical header is hidden, but its default section size still sets the height of every
    // row.
    grid.verticalHeader()->setDefaultSectionSize(twips::toPixels(330));
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
}
