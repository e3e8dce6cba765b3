#pragma once

#include <QAbstractTableModel>
#include <QVector>

class WorksheetModel;

/**
 * The worksheet's footer: one row under the grid with the total of every quantity column over
 * all material rows (the rows a filter hides count too: they are saved all the same). Follows
 * the worksheet as it changes; shows nothing of its own in the material and price columns.
 */
class WorksheetTotals : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit WorksheetTotals(WorksheetModel& sheet, QObject* parent = nullptr);

    /** The footer's text of \a col: "合計" under the names, a total under a quantity column. */
    QString text(int col) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void recount() const;

    WorksheetModel& m_sheet;
    mutable QVector<double> m_totals;
    mutable bool m_dirty = false;
};
