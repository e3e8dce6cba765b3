#pragma once

#include "app/Selection.h"
#include "mainwin/WindowPlacement.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class DeliveryWorkTab;
class QKeySequence;
class QPushButton;
class QTabWidget;
class SelectionPanel;
class SettingsTab;
class StaleWorksheet;
class StatusPanel;
class StoreList;
class StoresTab;
class WindowHeader;
class WindowNotifier;
class WindowStatusBar;
class WorksheetModel;

/**
 * "總部配送作業", the program's only working window: a switchboard over its three tabs that copies
 * the clerk's choices into a Selection and hands it to the commands of the other floors. Controls
 * carry their classic names as object names.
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

    /** The clerk's choices as they stand now: the selection panel's, with the settings tab's and
        the worksheet's price box. */
    Selection selection() const;
    /** A command is running, holding the window or only reporting its progress on it. */
    bool busy() const;

    StoreList& storeList() const;
    SelectionPanel& selectionPanel() const;
    SettingsTab& settingsTab() const { return *m_settingsTab; }
    WorksheetModel& worksheet() const { return *m_sheet; }
    StaleWorksheet& staleWorksheet() const { return *m_stale; }
    StatusPanel& elaMsg() const { return *m_elaMsg; }
    WindowNotifier& notifier() const { return *m_notifier; }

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

signals:
    /** The clerk answered Yes to leaving: the program ends. */
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /** The buttons of the tabs run their commands, each also from its key anywhere in the window. */
    void connectCommands();
    /** The command behind \a button, on a status panel cleared before and without fill after. */
    void connectCommand(QPushButton* button, std::function<void()> command);
    /** \a key presses \a button anywhere in the window while the button is enabled and shown. */
    void addShortcut(QPushButton* button, const QKeySequence& key);
    void rememberPlacement();
    /** "存檔" without leaving the worksheet tab; true when saved. */
    bool saveWorksheet();

    WorksheetModel* m_sheet;
    WindowHeader* m_header = nullptr;
    QTabWidget* m_tabPage = nullptr;
    StoresTab* m_storesTab = nullptr;
    DeliveryWorkTab* m_deliveryTab = nullptr;
    StaleWorksheet* m_stale = nullptr;
    SettingsTab* m_settingsTab = nullptr;
    WindowStatusBar* m_statusBar = nullptr;
    StatusPanel* m_elaMsg = nullptr;

    std::unique_ptr<WindowNotifier> m_notifier;
    WindowPlacement m_placement;
    int m_running = 0; // commands under way, nested ones counted
};
