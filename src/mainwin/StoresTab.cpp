/*
 * Lays out the store list view and the selection panel side by side with equal stretch, both
 * working on the one StoreList that the tab owns.
 */
#include "mainwin/StoresTab.h"

#include "mainwin/SelectionPanel.h"
#include "mainwin/StoreList.h"
#include "mainwin/StoreListLoader.h"
#include "mainwin/StoreListView.h"

#include <QHBoxLayout>

StoresTab::StoresTab(QWidget* parent) : QWidget(parent), m_storeList(new StoreList(this))
{
    auto* row = new QHBoxLayout(this);
    auto* storeView = new StoreListView(this);
    storeView->setObjectName(QStringLiteral("fgStore"));
    storeView->setModel(m_storeList);
    m_fgStore = storeView;
    row->addWidget(m_fgStore, 1);
    m_panel = new SelectionPanel(*m_storeList, this);
    row->addWidget(m_panel, 1);
}

void StoresTab::loadStores()
{
    m_storeList->clear();
    // The clerk reads the store's name beside its code; the company number stays hidden.
    for (int col = 1; col < StoreList::ColumnCount; ++col)
        m_fgStore->setColumnHidden(col, col != StoreList::StoreNameCol);
    frmMenu_LoadStoreList(*m_storeList);
    // Sized after loading, so the widest store ID fits, indent included.
    m_fgStore->resizeColumnToContents(StoreList::StoreIdCol);
}

QHash<QString, QString> StoresTab::storeNames() const
{
    QHash<QString, QString> names;
    // A store ID that appears twice keeps the later row's name, as insert replaces the earlier
    // entry.
    for (int row = 0; row < m_storeList->rows(); ++row)
        if (!m_storeList->isHeading(row))
            names.insert(m_storeList->text(row, StoreList::StoreIdCol),
                         m_storeList->text(row, StoreList::StoreNameCol));
    return names;
}
