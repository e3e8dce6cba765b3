#pragma once

#include <QHash>
#include <QWidget>

class QTableView;
class SelectionPanel;
class StoreList;

/** The tab "設定分店": the store list on the left, the clerk's other choices beside it. */
class StoresTab : public QWidget
{
    Q_OBJECT
public:
    explicit StoresTab(QWidget* parent = nullptr);

    StoreList& storeList() const { return *m_storeList; }
    SelectionPanel& panel() const { return *m_panel; }

    /** Codes beside names, the company number hidden, then the store directory into the list. */
    void loadStores();
    /** Each store's name by its ID, headings left out. */
    QHash<QString, QString> storeNames() const;

private:
    StoreList* m_storeList;
    QTableView* m_fgStore;
    SelectionPanel* m_panel;
};
