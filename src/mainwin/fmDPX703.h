#pragma once

#include "app/Selection.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class StatusPanel;
class StoreList;
class WindowNotifier;
class WorksheetModel;
class WorksheetView;
class fmMultiSelect;
class frmANumKey;
class frmCombo;
class frmFgDate;
class frmPickF2;

/**
 * "總部配送作業", the program's only working window: a switchboard that copies the clerk's
 * choices into a Selection and hands it to the commands of the other floors. Controls carry
 * their classic names as object names. Every picker opens by double-click, F4, Alt+Down or
 * Enter on its field; the order date and the M1 heading can also be typed.
 */
class fmDPX703 : public QMainWindow
{
    Q_OBJECT
public:
    explicit fmDPX703(QWidget* parent = nullptr);
    ~fmDPX703() override;

    /** Shows the window where the clerk left it (size, place, maximised), maximised the first time. */
    void showPlaced();
    /** Header texts and status bar, then InitForm; run once after the window is shown. */
    void Form_Load();
    /** Parameters, remembered options, today, the store list; stops at the first failure. */
    void InitForm();

    /** The clerk's choices as they stand now. */
    Selection selection() const;

    StoreList& storeList() const { return *m_storeList; }
    WorksheetModel& worksheet() const { return *m_sheet; }
    StatusPanel& elaMsg() const { return *m_elaMsg; }
    WindowNotifier& notifier() const { return *m_notifier; }
    const QString& custApp() const { return m_custApp; }
    const QString& shiftMatRpt() const { return m_shiftMatRpt; }

    // Handlers, named as the window's events are.
    void cmdExit_Click();
    void elaMsg_Click();
    void cmdCalc_Click();
    void cmdSave_Click();
    void cmdCheckSCQty_Click();
    void cmdAllocate_Click();
    /**
     * Before the worksheet is left (exit, rebuild, close) with edits not yet saved: "配送量尚未存檔，
     * 是否存檔?" Yes saves and goes on only when the save succeeded, No goes on without saving,
     * Cancel stays. True when the way out may go on.
     */
    bool settleUnsavedEdits();
    void cmdGenSendFile_Click();
    void cmdPrint_Click(const QString& button);
    void txtOrderDate_DblClick();
    void txtShiftName_DblClick();
    void txtMatType_DblClick();
    void Label2_Click();
    void txtM1Printer_DblClick();
    void Label4_DblClick();
    void txtListHeadM1_DblClick();
    void cmdSelectFile_Click();
    void txtSendFileDir_DblClick();
    void checkBox_Click(QCheckBox* box);
    /** A typed order date: shown in display form when it is a date of the Calendar form, else
        refused with a message, in a box \a withBox, else in the status panel. True when taken. */
    bool txtOrderDate_Validate(bool withBox);
    /** A typed M1 heading: trimmed and stored as the parameter DPX703_HeadM1. */
    void txtListHeadM1_Validate();

signals:
    /** The clerk answered Yes to leaving: the program ends. */
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildStoresTab();
    QWidget* buildWorksheetTab();
    QWidget* buildSettingsTab();
    QWidget* buildStatusBar();
    QLineEdit* field(const QString& name, bool typed = false);
    QLabel* label(const QString& name, const QString& caption);
    QCheckBox* checkBox(const QString& name, const QString& caption);
    QPushButton* button(const QString& name, const QString& caption);
    void selectFolder(const QString& procedure);
    /** Opens the picker of \a watched when it is a field that has one; false otherwise. */
    bool openPicker(QObject* watched);
    /** The command behind \a button, on a status panel cleared before and without fill after. */
    void connectCommand(QPushButton* button, std::function<void()> command);
    /** \a key presses \a button anywhere in the window while the button is enabled and shown. */
    void addShortcut(QPushButton* button, const QKeySequence& key);
    void rememberPlacement();
    void fgList_AfterRowColChange();
    void showEditRefusal(const QString& message);
    /** "存檔" without leaving the worksheet tab; true when saved. */
    bool saveWorksheet();

    StoreList* m_storeList;
    WorksheetModel* m_sheet;
    QLabel* m_lblHead[3] = {};
    QTabWidget* m_tabPage = nullptr;
    QTableView* m_fgStore = nullptr;
    WorksheetView* m_fgList = nullptr;
    StatusPanel* m_elaMsg = nullptr;
    QLabel* m_lblMode = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_cmdExit = nullptr;

    QLineEdit* m_txtOrderDate = nullptr;
    QLineEdit* m_txtShiftID = nullptr;
    QLineEdit* m_txtShiftName = nullptr;
    QLineEdit* m_txtMatType = nullptr;
    QLineEdit* m_txtM1Printer = nullptr;
    QLineEdit* m_txtListHeadM1 = nullptr;
    QLineEdit* m_txtSendFileDir = nullptr;
    QLabel* m_lblShift = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label4 = nullptr;
    QCheckBox* m_chkSelectAll = nullptr;
    QCheckBox* m_chkLandscape = nullptr;
    QCheckBox* m_chkNotPrintMatType = nullptr;
    QCheckBox* m_chkPrintQty0 = nullptr;
    QCheckBox* m_chkPrintOrderNoAmt = nullptr;
    QCheckBox* m_chkUpdatePrice = nullptr;
    QCheckBox* m_chkPrintD_MatRemark = nullptr;
    QCheckBox* m_chkCheckSCQty = nullptr;
    QPushButton* m_cmdCheckSCQty = nullptr;
    QCheckBox* m_chkAllocateSafety = nullptr;
    QComboBox* m_cboRowFilter = nullptr;
    QLineEdit* m_txtFind = nullptr;
    QLabel* m_lblEditMsg = nullptr;
    QLabel* m_lblLegend = nullptr;

    std::unique_ptr<WindowNotifier> m_notifier;
    // The pickers keep their instances: the calendar remembers the month it showed last.
    frmFgDate* m_frmFgDate = nullptr;
    frmCombo* m_frmCombo = nullptr;
    frmPickF2* m_frmPickF2 = nullptr;
    fmMultiSelect* m_fmMultiSelect = nullptr;
    frmANumKey* m_frmANumKey = nullptr;

    // Set once the window shows where the clerk left it; only then is its place remembered.
    bool m_placementRemembered = false;
    bool m_placedFromMemory = false;

    QString m_custApp;
    QString m_shiftMatRpt = QStringLiteral("N");
};
