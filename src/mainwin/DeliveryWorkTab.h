#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RememberedOptions;
class WorksheetModel;
class WorksheetView;

/**
 * The tab "配送作業": the delivery worksheet with what helps the clerk find and fill its rows,
 * the editing rule's refusal beside the legend, and the buttons of the commands on the sheet.
 * What goes to the status panel leaves as signals.
 */
class DeliveryWorkTab : public QWidget
{
    Q_OBJECT
public:
    DeliveryWorkTab(WorksheetModel& sheet, QWidget* parent = nullptr);

    WorksheetView& view() const { return *m_fgList; }
    QPushButton* cmdCheckSCQty() const { return m_cmdCheckSCQty; }
    QPushButton* cmdAllocate() const { return m_cmdAllocate; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    /** 重新整理 (保留我的修改): on the bar shown while another clerk's save is not merged. */
    QPushButton* cmdMerge() const { return m_cmdMerge; }

    /** The bar over the grid saying what another clerk saved, or none. */
    void showStale(const QString& text);
    void hideStale();
    bool staleShown() const;

    /** 可動用安全庫存: the allocation may share the safety stock too. */
    bool allocateSafety() const;
    /** 存檔時使用目前的單價. */
    bool updatePrice() const;

    /** 安全庫存量檢查 as set: its button shows, and the cursor's cell tells its stock. */
    void setStockCheck(bool on);
    /** 可動用安全庫存 and the column widths as remembered. */
    void showRemembered(const RememberedOptions& options);
    /** The column widths the clerk chose, for the next run; nothing when none was chosen. */
    void rememberWidths() const;
    /** The search field, its text selected for a new search. */
    void focusFind();

signals:
    /** A text for the status panel, written straight ("" clears it). */
    void status(const QString& text);
    /** The cursor cell's stock hint for the status panel, "" where it has none (StatusPanel::setHint). */
    void hint(const QString& text);
    /** A refusal for the status panel's flash. */
    void dispElaMsg(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** The grid's context menu: its keys' commands, 依訂貨量配送 (\a cmdAsOrdered) and 還原欄寬. */
    void addGridMenu(QPushButton* cmdAsOrdered);
    /** "變更記錄" of the line behind the current cell, in a box. */
    void showCellHistory();
    void fgList_AfterRowColChange();
    void showEditRefusal(const QString& message);
    /** Settles the current cell's conflict with another clerk's save as \a keepMine says. */
    void resolveCurrentConflict(bool keepMine);

    WorksheetModel& m_sheet;
    QComboBox* m_cboRowFilter;
    QLineEdit* m_txtFind;
    WorksheetView* m_fgList;
    QLabel* m_lblEditMsg;
    QPushButton* m_cmdCheckSCQty;
    QPushButton* m_cmdAllocate;
    QCheckBox* m_chkAllocateSafety;
    QCheckBox* m_chkUpdatePrice;
    QPushButton* m_cmdSave;
    QFrame* m_fraStale;
    QLabel* m_lblStale;
    QPushButton* m_cmdMerge;
    bool m_stockCheck = false;
    QList<QKeySequence> m_stepKeys; // undo and redo
    QHash<int, int> m_shownWidths;  // the column widths remembered when the window opened
};
