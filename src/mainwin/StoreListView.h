#pragma once

#include <QTableView>

/**
 * The view of the store list: one visible column, list-box selection kept in the StoreList
 * model, where a click (or Space on the current row) toggles one store.
 */
class StoreListView : public QTableView
{
    Q_OBJECT
public:
    explicit StoreListView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(const QModelIndex& index);
};
