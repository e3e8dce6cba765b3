#pragma once

#include <QSortFilterProxyModel>

class WorksheetModel;

/**
 * The rows of the worksheet the clerk chose to see: all, those some store ordered, those the
 * safety stock check found short, or those with edits not yet saved. Rows keep the worksheet's
 * order; the filter follows edits and checks as they happen.
 */
class WorksheetFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum class Rows { All, Ordered, Short, Edited };

    explicit WorksheetFilter(QObject* parent = nullptr);

    void setSheet(WorksheetModel* sheet);
    WorksheetModel* sheet() const { return m_sheet; }
    Rows rows() const { return m_rows; }
    void setRows(Rows rows);

    /** The worksheet row of \a index (1-based); 0 for an invalid index. */
    int sheetRow(const QModelIndex& index) const;
    /** The worksheet rows shown, in order, from the one of view row \a fromViewRow on. */
    QList<int> sheetRowsFrom(int fromViewRow) const;
    /** The view row of worksheet row \a row; -1 when it is not shown. */
    int viewRow(int row) const;
    /**
     * The next row shown after view row \a afterViewRow whose material number or name holds \a
     * text, going round to the top; -1 when none does.
     */
    int findMaterial(const QString& text, int afterViewRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    WorksheetModel* m_sheet = nullptr;
    Rows m_rows = Rows::All;
};
