/*
 * Builds the program's main window from a header, three tabs and a status bar, and turns button
 * clicks and keys into commands that take the current Selection, the shared WorksheetModel and the
 * notifier. Button commands run through connectCommand, which clears the status panel and raises
 * m_running while they run; busy() reads that count, and closeEvent refuses to close while it is
 * raised. Leaving goes only through cmdExit_Click: Yes, settled unsaved edits and remembered
 * placement lead to exitConfirmed, which ends the application's event loop. Form_Load is run once
 * after the window is shown and reads the database through InitForm.
 */
#include "mainwin/fmDPX703.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "dialogs/SummaryPreviewWindow.h"
#include "dialogs/dlgSaveConflicts.h"
#include "dialogs/frmVSPBlank.h"
#include "export/DeliveryFile.h"
#include "mainwin/DeliveryWorkTab.h"
#include "mainwin/WorksheetView.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/SelectionPanel.h"
#include "mainwin/SettingsTab.h"
#include "mainwin/StaleWorksheet.h"
#include "mainwin/StatusPanel.h"
#include "mainwin/StoresTab.h"
#include "mainwin/WindowHeader.h"
#include "mainwin/WindowNotifier.h"
#include "mainwin/WindowStatusBar.h"
#include "mainwin/WorksheetView.h"
#include "platform/UiServices.h"
#include "reports/SummaryReports.h"
#include "selection/WindowQueries.h"
#include "ui/FormPlacement.h"
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
/** Counts a command under way for the life of the object, also when it fails. */
class RunningScope
{
public:
    // Increments on construction and decrements in the destructor, so the count drops back even
    // when the command throws; copying is deleted so each scope changes the count exactly once.
    explicit RunningScope(int& running) : m_running(running) { ++m_running; }
    ~RunningScope() { --m_running; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    int& m_running;
};
} // namespace

fmDPX703::fmDPX703(QWidget* parent)
    : QMainWindow(parent), m_sheet(new WorksheetModel(this)), m_placement(*this)
{
    setObjectName(QStringLiteral("fmDPX703"));
    setWindowTitle(QStringLiteral("DPX703 ") + QString::fromUtf16(app::Title));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);
    m_header = new WindowHeader(this);
    layout->addWidget(m_header);

    m_tabPage = new QTabWidget(central);
    m_tabPage->setObjectName(QStringLiteral("tabPage"));
    // The tab captions come from one text, as the classic tab control took them.
    const QStringList captions = QStringLiteral("設定分店|配送作業|設定").split(QLatin1Char('|'));
    m_storesTab = new StoresTab(this);
    m_tabPage->addTab(m_storesTab, captions[0]);
    m_deliveryTab = new DeliveryWorkTab(*m_sheet, this);
    m_tabPage->addTab(m_deliveryTab, captions[1]);
    m_settingsTab = new SettingsTab(this);
    m_tabPage->addTab(m_settingsTab, captions[2]);
    layout->addWidget(m_tabPage, 1);
    m_statusBar = new WindowStatusBar(this);
    m_elaMsg = &m_statusBar->elaMsg();
    connect(m_elaMsg, &StatusPanel::clicked, this, &fmDPX703::elaMsg_Click);
    connect(m_statusBar->cmdExit(), &QPushButton::clicked, this, &fmDPX703::cmdExit_Click);
    layout->addWidget(m_statusBar);
    setCentralWidget(central);

    // The notifier is built only after the status bar, since it is given the status panel by
    // reference.
    m_notifier = std::make_unique<WindowNotifier>(*this, *m_elaMsg);
    // Needs the tabs and status panel created above, because it takes the command buttons from
    // them.
    connectCommands();
    const auto flash = [this](const QString& text) { m_notifier->dispElaMsg(text); };
    connect(&selectionPanel(), &SelectionPanel::dispElaMsg, this, flash);
    connect(m_deliveryTab, &DeliveryWorkTab::dispElaMsg, this, flash);
    connect(m_deliveryTab, &DeliveryWorkTab::status, this,
            [this](const QString& text) { m_notifier->setStatus(text); });
    connect(m_deliveryTab, &DeliveryWorkTab::hint, m_elaMsg, &StatusPanel::setHint);
    // StaleWorksheet watches the shared model together with the delivery tab; cmdCalc and
    // saveWorksheet stop, restart and consult it.
    m_stale = new StaleWorksheet(*m_sheet, *m_deliveryTab, this);
    connect(m_stale, &StaleWorksheet::status, this, [this](const QString& text) { m_notifier->setStatus(text); });
    connect(m_settingsTab, &SettingsTab::checkSCQtyChanged, m_deliveryTab, &DeliveryWorkTab::setStockCheck);

    // The summaries show on the report preview window, each note run on a new blank preview.
    installSummaryPreviewWindow([this](const QString& text) { m_notifier->setStatus(text); });
    notePreviewFactory() = windowNotePreview<frmVSPBlank>();
    // QCoreApplication::exit ends the event loop without a close event, so the always-ignored
    // closeEvent does not stand in the way.
    connect(this, &fmDPX703::exitConfirmed, qApp, [] { QCoreApplication::exit(0); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        // Index 1 is the delivery tab, which holds the find box.
        m_tabPage->setCurrentIndex(1);
        m_deliveryTab->focusFind();
    });
    // The tabs turn from anywhere, from inside the worksheet and its cell editor too.
    const QList<QPair<QKeySequence, int>> turns{{QKeySequence::NextChild, 1}, {QKeySequence::PreviousChild, -1}};
    for (const auto& [key, step] : turns) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, m_tabPage, [this, step = step] {
            const int count = m_tabPage->count();
            // Adding count keeps the index non-negative: with 3 tabs on index 0, step -1 gives
            // (0-1+3)%3 = 2, the last tab.
            m_tabPage->setCurrentIndex((m_tabPage->currentIndex() + step + count) % count);
        });
    }
    resize(1024, 720);
}

fmDPX703::~fmDPX703() = default;

StoreList& fmDPX703::storeList() const
{
    return m_storesTab->storeList();
}

SelectionPanel& fmDPX703::selectionPanel() const
{
    return m_storesTab->panel();
}

void fmDPX703::connectCommands()
{
    const SelectionPanel& panel = selectionPanel();
    connectCommand(panel.cmdCalc(), [this] { cmdCalc_Click(); });
    addShortcut(panel.cmdCalc(), QKeySequence(Qt::Key_F5));
    for (int i = 0; i < panel.printButtons().size(); ++i) {
        QPushButton* print = panel.printButtons().at(i);
        const QString name = print->objectName();
        connectCommand(print, [this, name] { cmdPrint_Click(name); });
        // Print buttons take Ctrl+1, Ctrl+2 and so on in panel order: the first gets Key_1 + 0.
        addShortcut(print, QKeySequence(Qt::CTRL | (Qt::Key_1 + i)));
    }
    connectCommand(panel.cmdGenSendFile(), [this] { cmdGenSendFile_Click(); });
    addShortcut(panel.cmdGenSendFile(), QKeySequence(Qt::Key_F8));

    connectCommand(m_deliveryTab->cmdCheckSCQty(), [this] { cmdCheckSCQty_Click(); });
    addShortcut(m_deliveryTab->cmdCheckSCQty(), QKeySequence(Qt::Key_F7));
    connectCommand(m_deliveryTab->cmdAllocate(), [this] { cmdAllocate_Click(); });
    addShortcut(m_deliveryTab->cmdAllocate(), QKeySequence(Qt::Key_F6));
    connectCommand(m_deliveryTab->cmdSave(), [this] { cmdSave_Click(); });
    addShortcut(m_deliveryTab->cmdSave(), QKeySequence::Save);
}

void fmDPX703::Form_Load()
{
    // Counted as a running command, so a close during loading is refused by closeEvent.
    const RunningScope running(m_running);
    try {
        m_header->showProgram(windowqueries::displayDate(QDate::currentDate()));
        m_statusBar->showUser(UserID, windowqueries::dataSource());
        // The window is drawn before the database is read; what the clerk does meanwhile waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // InitForm catches its own failures, so this catch only sees failures from the header, the
        // status bar or event processing; the running count stays raised until the function
        // returns.
        InitForm();
        // The clerk chooses before the first build: what it would learn first is learned now.
        QTimer::singleShot(0, this, [this] {
            WorksheetView& grid = m_deliveryTab->view();
            // Runs from the event loop after Form_Load has returned; the current choices and the
            // grid's shown row count go to PrepareWorksheetBuild, whose texts the grid draws off
            // screen.
            grid.prepareFirstPaint(PrepareWorksheetBuild(selection(), grid.rowsShown()));
        });
    } catch (...) {
        ErrLog(QStringLiteral("Form_Load"));
    }
}

void fmDPX703::InitForm()
{
    try {
        SelectionPanel& panel = selectionPanel();
        panel.setCustApp(windowqueries::param(QStringLiteral("CustApp")));
        m_settingsTab->setListHeadM1(windowqueries::param(QStringLiteral("DPX703_HeadM1")));
        panel.setShiftMatRpt(windowqueries::param(QStringLiteral("ShiftMatRpt")));

        // The remembered options are loaded once and shared by the panel, the settings tab and the
        // delivery tab; the panel's boxes are shown only after the store list is loaded.
        const RememberedOptions options = RememberedOptions::load();
        panel.showRememberedPicks(options);
        m_settingsTab->setCheckSCQty(options.checkSCQty);
        m_deliveryTab->showRemembered(options);
        panel.setOrderDate(windowqueries::displayDate(QDate::currentDate()));
        m_storesTab->loadStores();
        panel.showRememberedBoxes(options);
        m_settingsTab->showRemembered(options);

        m_tabPage->setCurrentIndex(0);
        // A maximised window cannot be moved; its restored place was set by start-up or is the
        // one the clerk left it in.
        if (!isMaximized() && !m_placement.placedFromMemory())
            CenterForm(this);
    } catch (...) {
        ErrLog(QStringLiteral("InitForm"));
    }
}

Selection fmDPX703::selection() const
{
    Selection s = selectionPanel().selection();
    m_settingsTab->addTo(s);
    // The price box is written last, so it stands over any value the panel or the settings tab put
    // in updatePrice.
    s.updatePrice = m_deliveryTab->updatePrice();
    return s;
}

void fmDPX703::cmdExit_Click()
{
    // Leaving must work whatever else fails.
    try {
        m_elaMsg->setText(QString());
    } catch (...) {
    }
    const int answer = ui().messageBox(QStringLiteral("確定要離開嗎?"), QString::fromUtf16(app::Title),
                                       UiServices::Icon::Information, UiServices::YesNo);
    // Unsaved edits are settled only after Yes, and the placement is remembered only when both
    // agree, just before the exit signal.
    if (answer == UiServices::Yes && settleUnsavedEdits()) {
        rememberPlacement();
        emit exitConfirmed();
    }
}

bool fmDPX703::busy() const
{
    // m_running covers Form_Load and the commands run through connectCommand; the notifier adds
    // its own busy state.
    return m_running > 0 || m_notifier->busy();
}

void fmDPX703::closeEvent(QCloseEvent* event)
{
    // The program ends only through the Yes answer, which ends it without closing first.
    event->ignore();
    // Asking now would open a box in the middle of the command's work, and a Yes would end the
    // program under it: the close is refused, and the clerk closes again once it is done.
    if (busy())
        return;
    try {
        m_elaMsg->setText(QString());
    } catch (...) {
    }
    cmdExit_Click();
}

void fmDPX703::elaMsg_Click()
{
    m_elaMsg->setText(QString());
}

bool fmDPX703::settleUnsavedEdits()
{
    if (!m_sheet->hasUnsavedEdits())
        return true;
    const int answer =
        ui().messageBox(QStringLiteral("配送量尚未存檔，是否存檔?"), QString::fromUtf16(app::Title),
                        UiServices::Icon::Question, UiServices::YesNoCancel);
    if (answer == UiServices::Yes)
        return saveWorksheet();
    // Any answer other than Yes or No, such as Cancel, returns false and keeps the clerk where
    // they are.
    return answer == UiServices::No;
}

void fmDPX703::cmdCalc_Click()
{
    // Rebuilding replaces the worksheet, so unsaved edits are settled first; Cancel or a failed
    // save ends the command here.
    if (!settleUnsavedEdits())
        return;
    // The stale watcher is stopped for the build and restarted only when the build succeeded;
    // after a failed build it stays stopped.
    m_stale->stop();
    if (fmDPX0509_cmdCalc_Click(selection(), *m_sheet, *m_notifier)) {
        m_stale->watchBuilt();
        // After a successful build the store names are set, the delivery tab is shown, and the
        // grid's widths and filter are redone for the new columns and rows.
        m_sheet->setStoreNames(m_storesTab->storeNames());
        m_tabPage->setCurrentIndex(1);
        m_deliveryTab->view().fitColumns();
        m_deliveryTab->view().refilter();
    }
}

bool fmDPX703::saveWorksheet()
{
    const auto askClerk = [this](const QList<SaveConflict>& conflicts) {
        return dlgSaveConflicts::ask(this, conflicts);
    };
    // A save refused by the stale check returns false without calling the save command.
    if (!m_stale->readyToSave(*m_notifier))
        return false;
    // askClerk lets the save command put its conflicts to the clerk through dlgSaveConflicts.
    const bool saved = fmDPX0509_cmdSave_Click(selection(), *m_sheet, *m_notifier, askClerk);
    // saveEnded and refilter run whether or not the save succeeded.
    m_stale->saveEnded();
    m_deliveryTab->view().refilter();
    return saved;
}

void fmDPX703::cmdSave_Click()
{
    // Only a successful save returns to the stores tab.
    if (saveWorksheet())
        m_tabPage->setCurrentIndex(0);
}

void fmDPX703::cmdCheckSCQty_Click()
{
    fmDPX703_cmdCheckSCQty_Click(*m_sheet, m_notifier.get());
    // Refiltered because the stock check can change cells the row filter depends on.
    m_deliveryTab->view().refilter();
}

void fmDPX703::cmdAllocate_Click()
{
    fmDPX703_cmdAllocate_Click(*m_sheet, *m_notifier, m_deliveryTab->allocateSafety());
}

void fmDPX703::cmdGenSendFile_Click()
{
    fmDPX0509_cmdGenSendFile_Click(selection(), *m_notifier);
}

void fmDPX703::cmdPrint_Click(const QString& button)
{
    using Command = void (*)(const Selection&, Notifier&);
    // Built once, on the first call; a name missing from the table gives a null pointer from
    // value(), so an unknown button does nothing.
    static const QHash<QString, Command> commands{
        {QStringLiteral("cmdPrintB"), fmDPX0509_cmdPrintB_Click},
        {QStringLiteral("cmdPrintC"), fmDPX703_cmdPrintC_Click},
        {QStringLiteral("cmdPrintD"), fmDPX703_cmdPrintD_Click},
        {QStringLiteral("cmdPrintLetter"), fmDPX703_cmdPrintLetter_Click},
        {QStringLiteral("cmdPrintA"), fmDPX703_cmdPrintA_Click},
        {QStringLiteral("cmdPrintF"), fmDPX703_cmdPrintF_Click},
    };
    if (const Command command = commands.value(button))
        command(selection(), *m_notifier);
}

void fmDPX703::connectCommand(QPushButton* button, std::function<void()> command)
{
    // The lambda owns the command; the scope counts it as running, so closeEvent refuses a close
    // until it returns.
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
        // What the panel shows afterwards is this command's: no earlier error, no fill left over
        // by a command that reports progress without holding the window.
        const RunningScope running(m_running);
        m_elaMsg->setText(QString());
        m_elaMsg->setFlood(0);
        command();
        m_elaMsg->setFlood(0);
    });
}

void fmDPX703::addShortcut(QPushButton* button, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, this);
    // WindowShortcut makes the key work anywhere in this window, whichever widget holds the focus.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        // isHidden is true only for a button hidden itself; a button on a tab not shown is not
        // hidden, so its key still works, but it is not visible and gets no focus.
        if (!button->isEnabled() || button->isHidden())
            return;
        // Taking the focus first ends an edit in progress, as a click on the button would.
        if (button->isVisible())
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    });
    // The tooltip shows the key in the platform's own notation after the prefix 快速鍵.
    button->setToolTip(QStringLiteral("快速鍵 ") + key.toString(QKeySequence::NativeText));
}

void fmDPX703::showPlaced()
{
    m_placement.show();
}

void fmDPX703::rememberPlacement()
{
    // Leaving must work whatever fails here.
    try {
        // Placement is saved before the widths; an exception in either skips the rest of this
        // block but never stops the exit.
        m_placement.remember();
        m_deliveryTab->rememberWidths();
    } catch (...) {
    }
}
