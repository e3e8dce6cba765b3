/*
 * Builds the delivery worksheet tab around one WorksheetView over a shared WorksheetModel: a row
 * filter and find box above the grid, a hidden bar about another clerk's save, then a refusal line
 * beside a colour legend, with command buttons below. Refusals from the model, the delegate and
 * the view all end in showEditRefusal, which shows the message beside the grid and emits
 * dispElaMsg; an accepted edit clears the line and refilters. Undo and redo are tab-wide
 * shortcuts, and an event filter keeps the find box from taking their keys. The owner reads the
 * boxes and buttons through accessors and passes remembered options in through showRemembered.
 */
#include "mainwin/DeliveryWorkTab.h"

#include "app/globals.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/WindowControls.h"
#include "mainwin/WorksheetDelegate.h"
#include "mainwin/WorksheetView.h"
#include "platform/UiServices.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"
#include "worksheet/WorksheetPalette.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

using namespace windowcontrols;

DeliveryWorkTab::DeliveryWorkTab(WorksheetModel& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    auto* column = new QVBoxLayout(this);

    // Above the grid: what the clerk looks for among many materials, and which rows to see.
    auto* tools = new QHBoxLayout;
    m_cboRowFilter = new QComboBox(this);
    m_cboRowFilter->setObjectName(QStringLiteral("cboRowFilter"));
    // The order of these items must match WorksheetFilter::Rows, since the index is cast straight
    // to it below.
    m_cboRowFilter->addItems({QStringLiteral("全部物料"), QStringLiteral("有訂貨的物料"),
                              QStringLiteral("低於安全庫存的物料"), QStringLiteral("已修改未存檔的物料")});
    tools->addWidget(label(this, QStringLiteral("lblRowFilter"), QStringLiteral("顯示")));
    tools->addWidget(m_cboRowFilter);
    m_txtFind = new QLineEdit(this);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setPlaceholderText(QStringLiteral("尋找物料編號或名稱 (Ctrl+F, Enter 下一筆)"));
    m_txtFind->setClearButtonEnabled(true);
    // Stretch factor 1 gives the find box the spare width of the row.
    tools->addWidget(m_txtFind, 1);
    QPushButton* cmdAsOrdered = button(this, QStringLiteral("cmdAsOrdered"), QStringLiteral("依訂貨量配送"));
    cmdAsOrdered->setToolTip(QStringLiteral("選取的分店欄: 配送量設為訂貨量"));
    tools->addWidget(cmdAsOrdered);
    column->addLayout(tools);

    // Another clerk's save, told over the grid it concerns until the clerk takes it in.
    m_fraStale = new QFrame(this);
    m_fraStale->setObjectName(QStringLiteral("fraStale"));
    // The style sheet is scoped by object name, so the label and button inside keep their own
    // look.
    m_fraStale->setStyleSheet(QStringLiteral("#fraStale { background: #fff4cc; border: 1px solid #c8a000; }"));
    auto* stale = new QHBoxLayout(m_fraStale);
    stale->setContentsMargins(6, 2, 6, 2);
    m_lblStale = label(m_fraStale, QStringLiteral("lblStale"), QString());
    m_lblStale->setWordWrap(true);
    m_cmdMerge = button(m_fraStale, QStringLiteral("cmdMerge"), QStringLiteral("重新整理 (保留我的修改)"));
    m_cmdMerge->setToolTip(QStringLiteral("未修改的格採用對方的數量; 您修改過的格保留, 兩人都改的格標示為衝突"));
    stale->addWidget(m_lblStale, 1);
    stale->addWidget(m_cmdMerge);
    // Hidden until showStale.
    m_fraStale->hide();
    column->addWidget(m_fraStale);

    m_fgList = new WorksheetView(this);
    m_fgList->setObjectName(QStringLiteral("fgList"));
    m_fgList->setModel(&m_sheet);
    column->addWidget(m_fgList, 1);
    // Each cursor move recomputes the stock hint.
    connect(m_fgList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DeliveryWorkTab::fgList_AfterRowColChange);
    connect(m_fgList->delegate(), &WorksheetDelegate::editRefused, this, &DeliveryWorkTab::showEditRefusal);
    connect(&m_sheet, &WorksheetModel::editRefused, this,
            [this](int, int, const QString& message) { showEditRefusal(message); });
    // An accepted edit clears the last refusal, and refiltering lets a row leave a filter it no
    // longer fits, such as the unsaved-changes filter.
    connect(&m_sheet, &WorksheetModel::edited, this, [this] {
        m_lblEditMsg->clear();
        m_fgList->refilter();
    });
    connect(m_fgList, &WorksheetView::status, this, &DeliveryWorkTab::status);
    connect(m_fgList, &WorksheetView::inputRefused, this, &DeliveryWorkTab::showEditRefusal);
    // A refused paste needs an OK in a box rather than only the line beside the grid.
    connect(m_fgList, &WorksheetView::pasteRefused, this, [](const QString& message) {
        ui().messageBox(message, QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
    });
    connect(m_cboRowFilter, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_fgList->setRowFilter(static_cast<WorksheetFilter::Rows>(index)); });
    // Each Enter passes the box's current text to findMaterial; the box keeps its text, so
    // pressing Enter again searches with the same text.
    connect(m_txtFind, &QLineEdit::returnPressed, this,
            [this] { m_fgList->findMaterial(m_txtFind->text()); });
    addGridMenu(cmdAsOrdered);

    // Undo and redo act on the worksheet from anywhere on its tab: what the clerk takes back is
    // an edit of the quantities, never the text of a search.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Ctrl+Y is added only when the platform's redo keys lack it, so it is never listed twice.
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y); // as in the spreadsheet programs
    const QList<std::pair<QList<QKeySequence>, void (WorksheetView::*)()>> steps{
        {QKeySequence::keyBindings(QKeySequence::Undo), &WorksheetView::undo},
        {redoKeys, &WorksheetView::redo},
    };
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        // The keys work wherever focus is inside the tab, the find box included; eventFilter makes
        // the box give them up.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, m_fgList, step);
        // eventFilter checks key presses against this list.
        m_stepKeys << keys;
    }
    m_txtFind->installEventFilter(this);
    // The status is cleared first, and after the command the focus goes back from the button to
    // the grid.
    connect(cmdAsOrdered, &QPushButton::clicked, this, [this] {
        emit status(QString());
        m_fgList->deliverAsOrdered();
        m_fgList->setFocus();
    });

    // The editing rule's refusal stays in sight beside the grid until the next accepted edit.
    m_lblEditMsg = label(this, QStringLiteral("lblEditMsg"), QString());
    m_lblEditMsg->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // Every colour the grid shows is explained here, from the palette the grid is drawn with.
    QStringList legend;
    for (const WorksheetPalette::Swatch& swatch : WorksheetPalette::legend()) {
        // A swatch for text colour shows coloured sample digits; any other swatch shows a block of
        // background colour.
        const QString sample =
            swatch.text ? QStringLiteral("<span style='color:%1'><b>123</b></span>")
                        : QStringLiteral("<span style='background:%1'>&nbsp;&nbsp;&nbsp;&nbsp;</span>");
        legend << sample.arg(swatch.colour.name()) + QLatin1Char(' ') + swatch.meaning;
    }
    // Bold type is not one of the palette's swatches, so its entry is added by hand.
    legend << QStringLiteral("<b>粗體</b>: 已修改未存檔");
    QLabel* lblLegend =
        label(this, QStringLiteral("lblLegend"), legend.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
    auto* notes = new QHBoxLayout;
    notes->addWidget(m_lblEditMsg, 1);
    notes->addWidget(lblLegend);
    column->addLayout(notes);

    auto* buttons = new QHBoxLayout;
    m_cmdCheckSCQty = button(this, QStringLiteral("cmdCheckSCQty"), QStringLiteral("檢查安全庫存"));
    // Hidden until setStockCheck(true).
    m_cmdCheckSCQty->hide();
    m_cmdAllocate = button(this, QStringLiteral("cmdAllocate"), QStringLiteral("依庫存分配"));
    m_chkAllocateSafety =
        checkBox(this, QStringLiteral("chkAllocateSafety"), QStringLiteral("可動用安全庫存"));
    // clicked is emitted only for the clerk's own clicks, not for setChecked, so showRemembered
    // does not write the value back.
    connect(m_chkAllocateSafety, &QCheckBox::clicked, this, [](bool ticked) {
        // A box that cannot be remembered still works for this run.
        try {
            RememberedOptions::saveAllocateDipping(ticked);
        } catch (...) {
        }
    });
    m_chkUpdatePrice =
        checkBox(this, QStringLiteral("chkUpdatePrice"), QStringLiteral("存檔時使用目前的單價"));
    m_cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("存檔"));
    m_cmdSave->setMinimumWidth(120);
    buttons->addWidget(m_cmdCheckSCQty);
    buttons->addWidget(m_cmdAllocate);
    buttons->addWidget(m_chkAllocateSafety);
    buttons->addStretch(1);
    buttons->addWidget(m_chkUpdatePrice);
    buttons->addWidget(m_cmdSave);
    column->addLayout(buttons);
}

bool DeliveryWorkTab::allocateSafety() const
{
    return m_chkAllocateSafety->isChecked();
}

bool DeliveryWorkTab::updatePrice() const
{
    return m_chkUpdatePrice->isChecked();
}

void DeliveryWorkTab::setStockCheck(bool on)
{
    // Read by fgList_AfterRowColChange on the next cursor move; the hint already shown is not
    // recomputed here.
    m_stockCheck = on;
    m_cmdCheckSCQty->setVisible(on);
}

void DeliveryWorkTab::showRemembered(const RememberedOptions& options)
{
    m_chkAllocateSafety->setChecked(options.allocateDipping);
    m_fgList->setRememberedWidths(options.columnWidths);
    // Kept so rememberWidths can tell whether the clerk changed the widths.
    m_shownWidths = options.columnWidths;
}

void DeliveryWorkTab::rememberWidths() const
{
    // Also when the clerk restored the fitted widths: the ones remembered are forgotten then.
    if (m_fgList->rememberedWidths() != m_shownWidths)
        RememberedOptions::saveColumnWidths(m_fgList->rememberedWidths());
}

void DeliveryWorkTab::focusFind()
{
    m_txtFind->setFocus(Qt::ShortcutFocusReason);
    // Selected so that typing replaces the previous search.
    m_txtFind->selectAll();
}

void DeliveryWorkTab::addGridMenu(QPushButton* cmdAsOrdered)
{
    // The keys are named, not bound: they are the grid's and the tab's already.
    const QList<std::pair<QString, std::function<void()>>> commands{
        {QStringLiteral("複製\tCtrl+C"), [this] { m_fgList->copySelection(); }},
        {QStringLiteral("貼上\tCtrl+V"), [this] { m_fgList->pasteClipboard(); }},
        {QStringLiteral("復原\tCtrl+Z"), [this] { m_fgList->undo(); }},
        {QStringLiteral("重做\tCtrl+Y"), [this] { m_fgList->redo(); }},
        {QString(), {}},
        {QStringLiteral("依訂貨量配送"), [cmdAsOrdered] { cmdAsOrdered->click(); }},
        {QString(), {}},
        {QStringLiteral("還原欄寬"), [this] { m_fgList->restoreColumnWidths(); }},
        {QString(), {}},
        {QStringLiteral("變更記錄"), [this] { showCellHistory(); }},
        {QString(), {}},
        {QStringLiteral("衝突: 以我的數量覆蓋"), [this] { resolveCurrentConflict(true); }},
        {QStringLiteral("衝突: 保留他人的數量"), [this] { resolveCurrentConflict(false); }},
    };
    QList<QAction*> actions;
    // An empty text gives a separator with no command; any other entry runs its command when
    // triggered.
    for (const auto& [text, command] : commands) {
        auto* action = new QAction(text, this);
        if (text.isEmpty())
            action->setSeparator(true);
        else
            connect(action, &QAction::triggered, this, command);
        actions << action;
    }
    // The frozen columns are a view of their own over the grid's left edge.
    for (QTableView* grid : {static_cast<QTableView*>(m_fgList), m_fgList->frozenView()}) {
        grid->addActions(actions);
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void DeliveryWorkTab::showCellHistory()
{
    const QModelIndex current = m_fgList->currentIndex();
    // The row is passed one-based as the model's row + 1, and a missing cursor is passed as row 0
    // and column -1.
    const QString text = fmDPX0509_CellHistory(m_sheet, current.isValid() ? current.row() + 1 : 0,
                                               current.isValid() ? current.column() : -1);
    ui().messageBox(text, QStringLiteral("變更記錄"), UiServices::Icon::Information, UiServices::OkOnly);
}

bool DeliveryWorkTab::eventFilter(QObject* watched, QEvent* event)
{
    // The find box would take the undo and redo keys for its own text: it leaves them to the tab.
    if (watched == m_txtFind && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ignoring the override and returning true keeps the line edit from claiming the key, so
        // the tab's shortcut fires instead.
        if (m_stepKeys.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeliveryWorkTab::fgList_AfterRowColChange()
{
    const QModelIndex current = m_fgList->currentIndex();
    // With no current cell the hint is cleared.
    emit hint(current.isValid()
                  ? fmDPX0509_StockHint(m_sheet, current.row() + 1, current.column(), m_stockCheck)
                  : QString());
}

void DeliveryWorkTab::showEditRefusal(const QString& message)
{
    emit dispElaMsg(message);
    // The message goes both to the status panel and to the line beside the grid.
    m_lblEditMsg->setText(message);
}

void DeliveryWorkTab::showStale(const QString& text)
{
    m_lblStale->setText(text);
    m_fraStale->show();
}

void DeliveryWorkTab::hideStale()
{
    m_fraStale->hide();
    m_lblStale->clear();
}

bool DeliveryWorkTab::staleShown() const
{
    // isHidden rather than isVisible: the bar counts as shown even while the tab itself is out of
    // sight.
    return !m_fraStale->isHidden();
}

void DeliveryWorkTab::resolveCurrentConflict(bool keepMine)
{
    const QModelIndex current = m_fgList->currentIndex();
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int col = current.isValid() ? current.column() : -1;
    // A false result is answered with a message saying the cell has no conflict with another
    // clerk's save, and nothing else changes.
    if (!m_sheet.resolveConflict(row, col,
                                 keepMine ? WorksheetModel::Resolution::KeepMine : WorksheetModel::Resolution::KeepTheirs)) {
        emit dispElaMsg(QStringLiteral("這一格沒有與其他人的存檔衝突"));
        return;
    }
    // Settling a conflict may change which rows the current filter keeps.
    m_fgList->refilter();
    // The status either counts the conflicts still open or says that saving is possible.
    const int left = m_sheet.conflictCount();
    emit status(left > 0 ? QStringLiteral("尚有 %1 格與其他人的存檔衝突").arg(left)
                         : QStringLiteral("衝突的格都已選定, 可以存檔"));
}
