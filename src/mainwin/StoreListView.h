#pragma once

#include <QTableView>

/**
 * The view of the store list: store codes and names, list-box selection kept in the StoreList
 * model, where a click (or Space on the current row) toggles one store. The keyboard enters the
 * list on its first row.
 */
class StoreListView : public QTableView
{
    Q_OBJECT
public:
    explicit StoreListView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void toggle(const QModelIndex& index);
};
