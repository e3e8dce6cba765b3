#pragma once

#include "dialogs/MultiSelection.h"
#include "dialogs/PickerPlacement.h"

#include <QDialog>

class GridModel;
class QPushButton;
class QTableWidget;

/**
 * The multi-select list: a click (or Space on the current row) marks or unmarks a row (painted
 * light cyan), "確定" or Enter confirms, "&X取消" or Esc leaves. The caller reads the rows and
 * their marks after SelectItems returns.
 */
class fmMultiSelect : public QDialog
{
    Q_OBJECT
public:
    /** The marking colour, &HFFFF80 in the classic blue-green-red notation. */
    static const QColor Marked;

    explicit fmMultiSelect(QWidget* parent = nullptr);

    /**
     * Lists the data rows of \a rows (the first field of each record), titled \a title when given (the list's
     * heading and the window's caption), and shows the window. True when the clerk clicked a
     * row and did not cancel.
     */
    bool SelectItems(const GridModel& rows, const QString& title = QString());

    /** The next showings open beside \a field instead of at the screen's bottom-right corner. */
    void openBeside(QWidget* field) { m_placement.setField(field); }
    /** The window's mode, "SelectItems" for multi-selection. */
    QString mode() const { return m_mode; }
    int dataRowCount() const;
    QString rowText(int row) const;
    bool rowSelected(int row) const { return m_selection.isSelected(row); }

    QTableWidget* fgList() const { return m_fgList; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    void fgList_Click(int row);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintRow(int row);

    QTableWidget* m_fgList;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    MultiSelection m_selection;
    QString m_mode;
    bool m_cancelled = false;
    PickerPlacement m_placement;
};
