#pragma once

#include "dialogs/PickerPlacement.h"

#include <QDialog>
#include <optional>

class GridModel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

/**
 * The drop-down pick list "選取項目輔助視窗": code and description rows; a click picks a row
 * and writes it into the caller's text boxes. Keep one instance; it is only hidden after use.
 */
class frmCombo : public QDialog
{
    Q_OBJECT
public:
    explicit frmCombo(QWidget* parent = nullptr);

    /**
     * Lists the data rows of \a rows (code first, description second) and shows the window modally. A pick
     * puts the code into \a first and the description into \a second (when given); true then. Labels that are
     * given become the column titles. A click, Enter or Space on a row picks it.
     */
    bool ShowPick(const GridModel& rows, QLineEdit* first, QLineEdit* second = nullptr,
                  const std::optional<QString>& label0 = std::nullopt,
                  const std::optional<QString>& label1 = std::nullopt);

    QTableWidget* fgCode() const { return m_fgCode; }
    QToolButton* cmdBottom() const { return m_cmdBottom; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    /** The next showings open beside \a field instead of at the screen's bottom-right corner. */
    void openBeside(QWidget* field) { m_placement.setField(field); }
    /** The first row in view, counted with the title row as row 0. */
    int topRow() const;

    void fgCode_Click();
    void cmdBottom_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const GridModel& rows);
    void setTitle(int column, const QString& text);

    QTableWidget* m_fgCode;
    QToolButton* m_cmdBottom;
    QPushButton* m_cmdCancel;
    bool m_picked = false;
    PickerPlacement m_placement;
};
