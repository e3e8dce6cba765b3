#pragma once

#include "dialogs/PickerPlacement.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableWidget;

/**
 * The pick list "代碼輸入輔助視窗": shows the code and description rows the caller put into
 * its list and hands the picked row back in PickCode and PickDscp. Keep one instance.
 */
class frmPickF2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmPickF2(QWidget* parent = nullptr);

    /** Code and description of the picked row; "" when nothing was picked. */
    QString PickCode;
    QString PickDscp;

    /** Shows the list modally; titles that are given go into the title cells. True on a pick. */
    bool PickList(const std::optional<QString>& title0 = std::nullopt,
                  const std::optional<QString>& title1 = std::nullopt);

    /** The next showings open beside \a field instead of at the screen's bottom-right corner. */
    void openBeside(QWidget* field) { m_placement.setField(field); }
    /** Empties the list down to its title row. */
    void clearRows();
    /** Adds a row from one text in which a TAB separates the cells. */
    void addRow(const QString& tabbedCells);

    QTableWidget* fgCode() const { return m_fgCode; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    void fgCode_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick();
    void setTitle(int column, const QString& text);

    QTableWidget* m_fgCode;
    QPushButton* m_cmdCancel;
    bool m_cancelled = true;
    PickerPlacement m_placement;
};
