#include "mainwin/fmDPX703.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "db/TypedDate.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "dialogs/FolderSelection.h"
#include "dialogs/SummaryPreviewWindow.h"
#include "dialogs/dlgSaveConflicts.h"
#include "dialogs/fmMultiSelect.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmVSPBlank.h"
#include "export/DeliveryFile.h"
#include "mainwin/MatTypeText.h"
#include "mainwin/PickerKeys.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/StatusPanel.h"
#include "mainwin/StoreList.h"
#include "mainwin/StoreListLoader.h"
#include "mainwin/StoreListView.h"
#include "mainwin/WindowNotifier.h"
#include "mainwin/WorksheetDelegate.h"
#include "mainwin/WorksheetView.h"
#include "platform/GridModel.h"
#include "platform/UiServices.h"
#include "print/PrintCanvas.h"
#include "reports/SummaryReports.h"
#include "selection/ChoiceQueries.h"
#include "selection/WindowQueries.h"
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#ifndef DPX_VERSION
#define DPX_VERSION "1.0.0"
#endif

namespace
{
const QColor kReadOnlyBack(0xE0, 0xFF, 0xFF); // light cyan: filled only through the pickers

QString programFile()
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return app::programFolder() + QLatin1Char('/') + app::programName() + suffix;
}
} // namespace

fmDPX703::fmDPX703(QWidget* parent)
    : QMainWindow(parent), m_storeList(new StoreList(this)), m_sheet(new WorksheetModel(this))
{
    setObjectName(QStringLiteral("fmDPX703"));
    setWindowTitle(QStringLiteral("DPX703 ") + QString::fromUtf16(app::Title));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(buildHeader());

    m_tabPage = new QTabWidget(central);
    m_tabPage->setObjectName(QStringLiteral("tabPage"));
    // The tab captions come from one text, as the classic tab control took them.
    const QStringList captions = QStringLiteral("設定分店|配送作業|設定").split(QLatin1Char('|'));
    m_tabPage->addTab(buildStoresTab(), captions[0]);
    m_tabPage->addTab(buildWorksheetTab(), captions[1]);
    m_tabPage->addTab(buildSettingsTab(), captions[2]);
    layout->addWidget(m_tabPage, 1);
    layout->addWidget(buildStatusBar());
    setCentralWidget(central);

    m_notifier = std::make_unique<WindowNotifier>(*this, *m_elaMsg);
    // The summaries show on the report preview window, each note run on a new blank preview.
    installSummaryPreviewWindow([this](const QString& text) { m_notifier->setStatus(text); });
    notePreviewFactory() = windowNotePreview<frmVSPBlank>();
    connect(this, &fmDPX703::exitConfirmed, qApp, [] { QCoreApplication::exit(0); });
    // The tabs turn from anywhere, the worksheet too, which keeps Tab for its cells.
    const QList<QPair<QKeySequence, int>> turns{{QKeySequence::NextChild, 1}, {QKeySequence::PreviousChild, -1}};
    for (const auto& [key, step] : turns) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, m_tabPage, [this, step = step] {
            const int count = m_tabPage->count();
            m_tabPage->setCurrentIndex((m_tabPage->currentIndex() + step + count) % count);
        });
    }
    resize(1024, 720);
}

fmDPX703::~fmDPX703() = default;

QLineEdit* fmDPX703::field(const QString& name, bool typed)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(!typed);
    if (!typed) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, kReadOnlyBack);
        edit->setPalette(palette);
    }
    edit->installEventFilter(this);
    return edit;
}

QLabel* fmDPX703::label(const QString& name, const QString& caption)
{
    auto* text = new QLabel(caption, this);
    text->setObjectName(name);
    return text;
}

QCheckBox* fmDPX703::checkBox(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
}

QPushButton* fmDPX703::button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    return b;
}

QWidget* fmDPX703::buildHeader()
{
    auto* elaHead = new QFrame(this);
    elaHead->setObjectName(QStringLiteral("elaHead"));
    elaHead->setFrameStyle(QFrame::Panel | QFrame::Raised);
    elaHead->setAutoFillBackground(true);
    QPalette palette = elaHead->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    elaHead->setPalette(palette);

    auto* row = new QHBoxLayout(elaHead);
    row->setContentsMargins(10, 6, 10, 6);
    const QString texts[3] = {QStringLiteral("DPX703"), QStringLiteral("總部配送作業"),
                              QStringLiteral("2000/00/00")};
    const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        m_lblHead[i] = new QLabel(texts[i], elaHead);
        m_lblHead[i]->setObjectName(QStringLiteral("lblHead%1").arg(i));
        m_lblHead[i]->setAlignment(aligns[i] | Qt::AlignVCenter);
        QFont font = m_lblHead[i]->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * (i == 1 ? 1.6 : 1.15));
        m_lblHead[i]->setFont(font);
        row->addWidget(m_lblHead[i], 1);
    }
    return elaHead;
}

QWidget* fmDPX703::buildStoresTab()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);

    auto* storeView = new StoreListView(page);
    storeView->setObjectName(QStringLiteral("fgStore"));
    storeView->setModel(m_storeList);
    m_fgStore = storeView;
    row->addWidget(m_fgStore, 1);

    auto* right = new QWidget(page);
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->setVerticalSpacing(8);
    int r = 0;

    m_chkSelectAll = checkBox(QStringLiteral("chkSelectAll"), QStringLiteral("選擇所有分店"));
    grid->addWidget(m_chkSelectAll, r++, 0, 1, 3);

    grid->addWidget(label(QStringLiteral("lblSC"), QStringLiteral("訂貨日期")), r, 0);
    m_txtOrderDate = field(QStringLiteral("txtOrderDate"), true);
    grid->addWidget(m_txtOrderDate, r++, 1, 1, 2);

    m_lblShift = label(QStringLiteral("lblShift"), QStringLiteral("班別"));
    grid->addWidget(m_lblShift, r, 0);
    m_txtShiftName = field(QStringLiteral("txtShiftName"));
    grid->addWidget(m_txtShiftName, r++, 1, 1, 2);
    m_txtShiftID = field(QStringLiteral("txtShiftID"));
    m_txtShiftID->hide();
    m_lblShift->hide();
    m_txtShiftName->hide();

    m_label2 = label(QStringLiteral("Label2"), QStringLiteral("物料類別"));
    m_label2->setCursor(Qt::PointingHandCursor);
    m_label2->installEventFilter(this);
    grid->addWidget(m_label2, r, 0);
    m_txtMatType = field(QStringLiteral("txtMatType"));
    grid->addWidget(m_txtMatType, r++, 1, 1, 2);

    QPushButton* cmdCalc = button(QStringLiteral("cmdCalc"), QStringLiteral("設定配送量"));
    connectCommand(cmdCalc, [this] { cmdCalc_Click(); });
    addShortcut(cmdCalc, QKeySequence(Qt::Key_F5));
    grid->addWidget(cmdCalc, r++, 1, 1, 2);

    auto* options = new QGroupBox(right);
    auto* optionRows = new QVBoxLayout(options);
    m_chkLandscape = checkBox(QStringLiteral("chkLandscape"), QStringLiteral("橫印"));
    m_chkNotPrintMatType = checkBox(QStringLiteral("chkNotPrintMatType"), QStringLiteral("不列印指定的類別"));
    m_chkPrintQty0 = checkBox(QStringLiteral("chkPrintQty0"), QStringLiteral("訂購數量0要列印"));
    m_chkPrintOrderNoAmt =
        checkBox(QStringLiteral("chkPrintOrderNoAmt"), QStringLiteral("分店送貨單不印金額"));
    for (QCheckBox* box : {m_chkLandscape, m_chkNotPrintMatType, m_chkPrintQty0, m_chkPrintOrderNoAmt})
        optionRows->addWidget(box);
    grid->addWidget(options, r++, 0, 1, 3);

    const QList<QPair<QString, QString>> prints = {
        {QStringLiteral("cmdPrintB"), QStringLiteral("分店配送統計表")},
        {QStringLiteral("cmdPrintC"), QStringLiteral("分店配送分類統計表")},
        {QStringLiteral("cmdPrintD"), QStringLiteral("分店送貨單[A4格式]")},
        {QStringLiteral("cmdPrintLetter"), QStringLiteral("分店送貨單[Letter]")},
        {QStringLiteral("cmdPrintA"), QStringLiteral("分店送貨單[M1格式]")},
        {QStringLiteral("cmdPrintF"), QStringLiteral("分店退貨單[M1格式]")},
    };
    for (int i = 0; i < prints.size(); ++i) {
        QPushButton* b = button(prints[i].first, prints[i].second);
        const QString name = prints[i].first;
        connectCommand(b, [this, name] { cmdPrint_Click(name); });
        addShortcut(b, QKeySequence(Qt::CTRL | (Qt::Key_1 + i)));
        grid->addWidget(b, r + i / 2, 1 + i % 2);
    }
    r += 3;

    m_label4 = label(QStringLiteral("Label4"), QStringLiteral("指定印表機:"));
    m_label4->installEventFilter(this);
    grid->addWidget(m_label4, r, 0);
    m_txtM1Printer = field(QStringLiteral("txtM1Printer"));
    grid->addWidget(m_txtM1Printer, r++, 1, 1, 2);

    QPushButton* cmdGenSendFile = button(QStringLiteral("cmdGenSendFile"), QStringLiteral("產生配送檔"));
    connectCommand(cmdGenSendFile, [this] { cmdGenSendFile_Click(); });
    addShortcut(cmdGenSendFile, QKeySequence(Qt::Key_F8));
    grid->addWidget(cmdGenSendFile, r++, 1, 1, 2);

    // Kept out of sight, as on the installations' screens; nothing limits the number of stores.
    QLabel* label1 = label(QStringLiteral("Label1"), QStringLiteral("注意：最多不可超過十二家分店"));
    label1->setStyleSheet(QStringLiteral("color: red;"));
    label1->hide();

    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    row->addWidget(right, 1);

    for (QCheckBox* box : {m_chkSelectAll, m_chkPrintOrderNoAmt})
        connect(box, &QCheckBox::clicked, this, [this, box] { checkBox_Click(box); });
    return page;
}

QWidget* fmDPX703::buildWorksheetTab()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);

    // Above the grid: what the clerk looks for among many materials, and which rows to see.
    auto* tools = new QHBoxLayout;
    m_cboRowFilter = new QComboBox(page);
    m_cboRowFilter->setObjectName(QStringLiteral("cboRowFilter"));
    m_cboRowFilter->addItems({QStringLiteral("全部物料"), QStringLiteral("有訂貨的物料"),
                              QStringLiteral("低於安全庫存的物料"), QStringLiteral("已修改未存檔的物料")});
    tools->addWidget(label(QStringLiteral("lblRowFilter"), QStringLiteral("顯示")));
    tools->addWidget(m_cboRowFilter);
    m_txtFind = new QLineEdit(page);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setPlaceholderText(QStringLiteral("尋找物料編號或名稱 (Ctrl+F, Enter 下一筆)"));
    m_txtFind->setClearButtonEnabled(true);
    tools->addWidget(m_txtFind, 1);
    QPushButton* cmdAsOrdered = button(QStringLiteral("cmdAsOrdered"), QStringLiteral("依訂貨量配送"));
    cmdAsOrdered->setToolTip(QStringLiteral("選取的分店欄: 配送量設為訂貨量"));
    tools->addWidget(cmdAsOrdered);
    column->addLayout(tools);

    m_fgList = new WorksheetView(page);
    m_fgList->setObjectName(QStringLiteral("fgList"));
    m_fgList->setModel(m_sheet);
    column->addWidget(m_fgList, 1);
    connect(m_fgList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &fmDPX703::fgList_AfterRowColChange);
    connect(m_fgList->delegate(), &WorksheetDelegate::editRefused, this, &fmDPX703::showEditRefusal);
    connect(m_sheet, &WorksheetModel::editRefused, this,
            [this](int, int, const QString& message) { showEditRefusal(message); });
    connect(m_sheet, &WorksheetModel::edited, this, [this] {
        m_lblEditMsg->clear();
        m_fgList->refilter();
    });
    connect(m_fgList, &WorksheetView::status, this,
            [this](const QString& text) { m_notifier->setStatus(text); });
    connect(m_fgList, &WorksheetView::pasteRefused, this, [](const QString& message) {
        ui().messageBox(message, QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
    });
    connect(m_cboRowFilter, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_fgList->setRowFilter(static_cast<WorksheetFilter::Rows>(index)); });
    connect(m_txtFind, &QLineEdit::returnPressed, this,
            [this] { m_fgList->findMaterial(m_txtFind->text()); });
    connect(cmdAsOrdered, &QPushButton::clicked, this, [this] {
        m_elaMsg->setText(QString());
        m_fgList->deliverAsOrdered();
        m_fgList->setFocus();
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_tabPage->setCurrentIndex(1);
        m_txtFind->setFocus(Qt::ShortcutFocusReason);
        m_txtFind->selectAll();
    });

    // The editing rule's refusal stays in sight beside the grid until the next accepted edit.
    m_lblEditMsg = label(QStringLiteral("lblEditMsg"), QString());
    m_lblEditMsg->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    m_lblLegend = label(
        QStringLiteral("lblLegend"),
        QStringLiteral("<span style='background:#ff0000'>&nbsp;&nbsp;&nbsp;&nbsp;</span> 庫存低於安全庫存"
                       "&nbsp;&nbsp;<span style='background:#ff00ff'>&nbsp;&nbsp;&nbsp;&nbsp;</span> "
                       "配送後低於安全庫存&nbsp;&nbsp;<b>粗體</b>: 已修改未存檔"));
    auto* notes = new QHBoxLayout;
    notes->addWidget(m_lblEditMsg, 1);
    notes->addWidget(m_lblLegend);
    column->addLayout(notes);

    auto* buttons = new QHBoxLayout;
    m_cmdCheckSCQty = button(QStringLiteral("cmdCheckSCQty"), QStringLiteral("檢查安全庫存"));
    m_cmdCheckSCQty->hide();
    connectCommand(m_cmdCheckSCQty, [this] { cmdCheckSCQty_Click(); });
    addShortcut(m_cmdCheckSCQty, QKeySequence(Qt::Key_F7));
    QPushButton* cmdAllocate = button(QStringLiteral("cmdAllocate"), QStringLiteral("依庫存分配"));
    connectCommand(cmdAllocate, [this] { cmdAllocate_Click(); });
    addShortcut(cmdAllocate, QKeySequence(Qt::Key_F6));
    m_chkAllocateSafety = checkBox(QStringLiteral("chkAllocateSafety"), QStringLiteral("可動用安全庫存"));
    connect(m_chkAllocateSafety, &QCheckBox::clicked, this, [this] { checkBox_Click(m_chkAllocateSafety); });
    m_chkUpdatePrice = checkBox(QStringLiteral("chkUpdatePrice"), QStringLiteral("存檔時使用目前的單價"));
    QPushButton* cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("存檔"));
    cmdSave->setMinimumWidth(120);
    connectCommand(cmdSave, [this] { cmdSave_Click(); });
    addShortcut(cmdSave, QKeySequence::Save);
    buttons->addWidget(m_cmdCheckSCQty);
    buttons->addWidget(cmdAllocate);
    buttons->addWidget(m_chkAllocateSafety);
    buttons->addStretch(1);
    buttons->addWidget(m_chkUpdatePrice);
    buttons->addWidget(cmdSave);
    column->addLayout(buttons);
    return page;
}

QWidget* fmDPX703::buildSettingsTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(10);

    grid->addWidget(label(QStringLiteral("Label5"), QStringLiteral("分店送貨單抬頭")), 0, 0);
    m_txtListHeadM1 = field(QStringLiteral("txtListHeadM1"), true);
    grid->addWidget(m_txtListHeadM1, 0, 1, 1, 2);

    m_chkPrintD_MatRemark =
        checkBox(QStringLiteral("chkPrintD_MatRemark"), QStringLiteral("分店送貨單(A4)加印物料備注"));
    grid->addWidget(m_chkPrintD_MatRemark, 1, 1, 1, 2);
    m_chkCheckSCQty = checkBox(QStringLiteral("chkCheckSCQty"), QStringLiteral("安全庫存量檢查"));
    grid->addWidget(m_chkCheckSCQty, 2, 1, 1, 2);

    grid->addWidget(label(QStringLiteral("Label3"), QStringLiteral("配送檔產生目錄")), 3, 0);
    m_txtSendFileDir = field(QStringLiteral("txtSendFileDir"));
    grid->addWidget(m_txtSendFileDir, 3, 1);
    QPushButton* cmdSelectFile = button(QStringLiteral("cmdSelectFile"), QStringLiteral("..."));
    cmdSelectFile->setFixedWidth(40);
    connect(cmdSelectFile, &QPushButton::clicked, this, &fmDPX703::cmdSelectFile_Click);
    grid->addWidget(cmdSelectFile, 3, 2);

    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 360);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    for (QCheckBox* box : {m_chkPrintD_MatRemark, m_chkCheckSCQty})
        connect(box, &QCheckBox::clicked, this, [this, box] { checkBox_Click(box); });
    return page;
}

QWidget* fmDPX703::buildStatusBar()
{
    auto* elaSBar = new QFrame(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    auto* row = new QHBoxLayout(elaSBar);
    row->setContentsMargins(0, 0, 0, 0);

    m_lblMode = label(QStringLiteral("lblMode"), QStringLiteral("R.210305"));
    m_lblMode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row->addWidget(m_lblMode);

    m_elaMsg = new StatusPanel(elaSBar);
    m_elaMsg->setObjectName(QStringLiteral("elaMsg"));
    connect(m_elaMsg, &StatusPanel::clicked, this, &fmDPX703::elaMsg_Click);
    row->addWidget(m_elaMsg, 1);

    m_lblStatus = label(QStringLiteral("lblStatus"), QStringLiteral("連線狀態"));
    m_lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lblStatus->setMinimumWidth(120);
    row->addWidget(m_lblStatus);

    m_cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("&Z結束"));
    m_cmdExit->setMinimumWidth(100);
    connect(m_cmdExit, &QPushButton::clicked, this, &fmDPX703::cmdExit_Click);
    row->addWidget(m_cmdExit);
    return elaSBar;
}

void fmDPX703::Form_Load()
{
    try {
        const QFileInfo file(programFile());
        if (IsFile(file.filePath()))
            m_lblHead[0]->setToolTip(QStringLiteral("檔案日期:") +
                                     file.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        m_lblHead[1]->setToolTip(QStringLiteral("V") + QStringLiteral(DPX_VERSION));
        m_lblHead[2]->setText(windowqueries::displayDate(QDate::currentDate()));
        m_lblStatus->setText(UserID);
        m_lblStatus->setToolTip(windowqueries::dataSource());
        QCoreApplication::processEvents();
        InitForm();
    } catch (...) {
        ErrLog(QStringLiteral("Form_Load"));
    }
}

void fmDPX703::InitForm()
{
    try {
        m_custApp = windowqueries::param(QStringLiteral("CustApp")).toUpper();
        m_txtListHeadM1->setText(windowqueries::param(QStringLiteral("DPX703_HeadM1")));
        m_shiftMatRpt = windowqueries::param(QStringLiteral("ShiftMatRpt")).toUpper();
        if (m_shiftMatRpt.isEmpty())
            m_shiftMatRpt = QStringLiteral("N");
        const bool shiftMode = m_shiftMatRpt == QStringLiteral("Y");
        m_lblShift->setVisible(shiftMode);
        m_txtShiftName->setVisible(shiftMode);

        const RememberedOptions options = RememberedOptions::load();
        m_txtMatType->setText(options.matType);
        m_txtM1Printer->setText(options.m1Printer);
        m_chkCheckSCQty->setChecked(options.checkSCQty);
        m_cmdCheckSCQty->setVisible(options.checkSCQty);
        m_chkAllocateSafety->setChecked(options.allocateDipping);
        m_fgList->setRememberedWidths(options.columnWidths);

        m_txtOrderDate->setText(windowqueries::displayDate(QDate::currentDate()));

        m_storeList->clear();
        // The clerk reads the store's name beside its code; the company number stays hidden.
        for (int col = 1; col < StoreList::ColumnCount; ++col)
            m_fgStore->setColumnHidden(col, col != StoreList::StoreNameCol);
        frmMenu_LoadStoreList(*m_storeList);
        m_fgStore->resizeColumnToContents(StoreList::StoreIdCol);

        m_chkPrintOrderNoAmt->setChecked(options.printOrderNoAmt);
        m_chkSelectAll->setChecked(options.selectAll);
        m_chkPrintD_MatRemark->setChecked(options.printDMatRemark);
        m_txtSendFileDir->setText(RememberedOptions::sendFileDirOrDefault(options.sendFileDir));

        m_tabPage->setCurrentIndex(0);
        // A maximised window cannot be moved; its restored place was set by start-up or is the
        // one the clerk left it in.
        if (!isMaximized() && !m_placedFromMemory)
            CenterForm(this);
    } catch (...) {
        ErrLog(QStringLiteral("InitForm"));
    }
}

Selection fmDPX703::selection() const
{
    Selection s;
    // A date typed but not yet taken (a command key pressed in the field) counts as taken.
    const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
    s.orderDate = typed.ok() ? typed.display() : m_txtOrderDate->text();
    s.shiftId = m_txtShiftID->text();
    s.shiftName = m_txtShiftName->text();
    s.matTypes = m_txtMatType->text();
    s.stores = m_storeList->SelectedStores(m_chkSelectAll->isChecked());
    s.m1Printer = m_txtM1Printer->text();
    s.listHeadM1 = m_txtListHeadM1->text();
    s.sendFileDir = m_txtSendFileDir->text();
    s.landscape = m_chkLandscape->isChecked();
    s.notPrintMatType = m_chkNotPrintMatType->isChecked();
    s.printQty0 = m_chkPrintQty0->isChecked();
    s.printOrderNoAmt = m_chkPrintOrderNoAmt->isChecked();
    s.printDMatRemark = m_chkPrintD_MatRemark->isChecked();
    s.checkSCQty = m_chkCheckSCQty->isChecked();
    s.updatePrice = m_chkUpdatePrice->isChecked();
    s.custApp = m_custApp;
    s.shiftMatRpt = m_shiftMatRpt;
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
    if (answer == UiServices::Yes && settleUnsavedEdits()) {
        rememberPlacement();
        emit exitConfirmed();
    }
}

void fmDPX703::closeEvent(QCloseEvent* event)
{
    try {
        m_elaMsg->setText(QString());
    } catch (...) {
    }
    if (!m_cmdExit->isEnabled()) {
        rememberPlacement();
        event->accept();
        return;
    }
    // The program ends only through the Yes answer, which ends it without closing first.
    event->ignore();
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
    return answer == UiServices::No;
}

void fmDPX703::cmdCalc_Click()
{
    if (!settleUnsavedEdits())
        return;
    if (fmDPX0509_cmdCalc_Click(selection(), *m_sheet, *m_notifier)) {
        QHash<QString, QString> names;
        for (int row = 0; row < m_storeList->rows(); ++row)
            if (!m_storeList->isHeading(row))
                names.insert(m_storeList->text(row, StoreList::StoreIdCol),
                             m_storeList->text(row, StoreList::StoreNameCol));
        m_sheet->setStoreNames(names);
        m_tabPage->setCurrentIndex(1);
        m_fgList->fitColumns();
        m_fgList->refilter();
    }
}

bool fmDPX703::saveWorksheet()
{
    const auto askClerk = [this](const QList<SaveConflict>& conflicts) {
        return dlgSaveConflicts::ask(this, conflicts);
    };
    const bool saved = fmDPX0509_cmdSave_Click(selection(), *m_sheet, *m_notifier, askClerk);
    m_fgList->refilter();
    return saved;
}

void fmDPX703::cmdSave_Click()
{
    if (saveWorksheet())
        m_tabPage->setCurrentIndex(0);
}

void fmDPX703::cmdCheckSCQty_Click()
{
    fmDPX703_cmdCheckSCQty_Click(*m_sheet, m_notifier.get());
    m_fgList->refilter();
}

void fmDPX703::cmdAllocate_Click()
{
    fmDPX703_cmdAllocate_Click(*m_sheet, *m_notifier, m_chkAllocateSafety->isChecked());
}

void fmDPX703::cmdGenSendFile_Click()
{
    fmDPX0509_cmdGenSendFile_Click(selection(), *m_notifier);
}

void fmDPX703::cmdPrint_Click(const QString& button)
{
    using Command = void (*)(const Selection&, Notifier&);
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

void fmDPX703::fgList_AfterRowColChange()
{
    m_elaMsg->setText(QString());
    const QModelIndex current = m_fgList->currentIndex();
    if (!current.isValid())
        return;
    m_elaMsg->setText(
        fmDPX0509_StockHint(*m_sheet, current.row() + 1, current.column(), m_chkCheckSCQty->isChecked()));
}

void fmDPX703::showEditRefusal(const QString& message)
{
    m_notifier->dispElaMsg(message);
    m_lblEditMsg->setText(message);
}

void fmDPX703::txtOrderDate_DblClick()
{
    // A failure here only leaves the date as it was.
    try {
        if (!m_frmFgDate) {
            m_frmFgDate = new frmFgDate(this);
            m_frmFgDate->setDateDisplay([](const QString& stored) {
                return windowqueries::displayDate(QDate::fromString(stored, QStringLiteral("yyyy/MM/dd")));
            });
            m_frmFgDate->openBeside(m_txtOrderDate);
        }
        // A date typed into the field is where the clerk is looking; otherwise the month shown last.
        const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
        const bool picked =
            typed.ok() ? m_frmFgDate->PickDate(typed.date()) : m_frmFgDate->PickDate();
        if (picked)
            m_txtOrderDate->setText(m_frmFgDate->DATEPICKED);
    } catch (...) {
    }
}

void fmDPX703::txtShiftName_DblClick()
{
    try {
        GridModel shifts;
        choicequeries::loadShifts(shifts);
        if (!m_frmCombo) {
            m_frmCombo = new frmCombo(this);
            m_frmCombo->setWindowTitle(QStringLiteral("選取班別"));
            m_frmCombo->openBeside(m_txtShiftName);
        }
        m_frmCombo->ShowPick(shifts, m_txtShiftID, m_txtShiftName, QStringLiteral("代碼"),
                             QStringLiteral("班別"));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtShiftName_DblClick"));
    }
}

void fmDPX703::txtMatType_DblClick()
{
    try {
        GridModel types;
        choicequeries::loadMaterialTypes(types);
        if (!m_fmMultiSelect) {
            m_fmMultiSelect = new fmMultiSelect(this);
            m_fmMultiSelect->openBeside(m_txtMatType);
        }
        if (!m_fmMultiSelect->SelectItems(types, QStringLiteral("物料類別"))) {
            m_txtMatType->clear();
            RememberedOptions::saveMatType(QString());
            return;
        }
        QStringList chosen;
        for (int row = 0; row < m_fmMultiSelect->dataRowCount(); ++row) {
            if (m_fmMultiSelect->rowSelected(row))
                chosen << m_fmMultiSelect->rowText(row);
        }
        m_txtMatType->setText(MatTypeText::fromPick(chosen, m_txtMatType->text()));
        RememberedOptions::saveMatType(m_txtMatType->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtMatType_DblClick"));
    }
}

void fmDPX703::Label2_Click()
{
    try {
        m_txtMatType->clear();
        RememberedOptions::saveMatType(QString());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_Label2_Click"));
    }
}

void fmDPX703::txtM1Printer_DblClick()
{
    try {
        if (!m_frmPickF2) {
            m_frmPickF2 = new frmPickF2(this);
            m_frmPickF2->setWindowTitle(QStringLiteral("選取印表機"));
            m_frmPickF2->openBeside(m_txtM1Printer);
        }
        m_frmPickF2->clearRows();
        const QStringList printers = PrintCanvas::installedPrinters();
        for (int i = 0; i < printers.size(); ++i)
            m_frmPickF2->addRow(QString::number(i) + QLatin1Char('\t') + printers[i]);
        if (m_frmPickF2->PickList(QString(), QStringLiteral("印表機名稱"))) {
            m_txtM1Printer->setText(m_frmPickF2->PickDscp);
            RememberedOptions::saveM1Printer(m_txtM1Printer->text());
        }
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtM1Printer_DblClick"));
    }
}

void fmDPX703::Label4_DblClick()
{
    // Single steps may fail without harm: the field is cleared either way.
    try {
        m_txtM1Printer->clear();
        RememberedOptions::saveM1Printer(QString());
    } catch (...) {
    }
}

void fmDPX703::txtListHeadM1_DblClick()
{
    try {
        if (!m_frmANumKey) {
            m_frmANumKey = new frmANumKey(this);
            m_frmANumKey->openBeside(m_txtListHeadM1);
        }
        QString typed;
        if (!m_frmANumKey->ShowInput2(typed, QStringLiteral("輸入M1表單抬頭"), m_txtListHeadM1->text()))
            return;
        m_txtListHeadM1->setText(typed.trimmed());
        windowqueries::saveParam(QStringLiteral("DPX703_HeadM1"), m_txtListHeadM1->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtListHeadM1_DblClick"));
    }
}

void fmDPX703::selectFolder(const QString& procedure)
{
    try {
        SelectDir(this, m_txtSendFileDir);
        if (!m_txtSendFileDir->text().isEmpty())
            RememberedOptions::saveSendFileDir(m_txtSendFileDir->text());
    } catch (...) {
        ErrLog(procedure);
    }
}

void fmDPX703::cmdSelectFile_Click()
{
    selectFolder(QStringLiteral("fmDPX703_cmdSelectFile_Click"));
}

void fmDPX703::txtSendFileDir_DblClick()
{
    selectFolder(QStringLiteral("fmDPX0509_txtSendFileDir_DblClick"));
}

void fmDPX703::checkBox_Click(QCheckBox* box)
{
    // A box that cannot be remembered still works for this run.
    try {
        const bool ticked = box->isChecked();
        if (box == m_chkCheckSCQty)
            m_cmdCheckSCQty->setVisible(ticked);
        if (box == m_chkSelectAll)
            RememberedOptions::saveSelectAll(ticked);
        else if (box == m_chkPrintOrderNoAmt)
            RememberedOptions::savePrintOrderNoAmt(ticked);
        else if (box == m_chkPrintD_MatRemark)
            RememberedOptions::savePrintDMatRemark(ticked);
        else if (box == m_chkCheckSCQty)
            RememberedOptions::saveCheckSCQty(ticked);
        else if (box == m_chkAllocateSafety)
            RememberedOptions::saveAllocateDipping(ticked);
    } catch (...) {
    }
}

bool fmDPX703::txtOrderDate_Validate(bool withBox)
{
    const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
    if (typed.ok()) {
        m_txtOrderDate->setText(typed.display());
        m_txtOrderDate->setModified(false);
        return true;
    }
    // The text stays (and stays unchecked) for the clerk to mend; a command run meanwhile finds
    // no date in it and refuses, so nothing ever runs on a date other than the one shown.
    if (withBox) {
        ui().messageBox(typed.message(), QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
        m_txtOrderDate->selectAll();
    } else {
        m_notifier->dispElaMsg(typed.message());
    }
    return false;
}

void fmDPX703::txtListHeadM1_Validate()
{
    try {
        m_txtListHeadM1->setModified(false);
        m_txtListHeadM1->setText(m_txtListHeadM1->text().trimmed());
        windowqueries::saveParam(QStringLiteral("DPX703_HeadM1"), m_txtListHeadM1->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtListHeadM1_Validate"));
    }
}

void fmDPX703::connectCommand(QPushButton* button, std::function<void()> command)
{
    connect(button, &QPushButton::clicked, this, [this, command = std::move(command)] {
        // What the panel shows afterwards is this command's: no earlier error, no fill left over
        // by a command that reports progress without holding the window.
        m_elaMsg->setText(QString());
        m_elaMsg->setFlood(0);
        command();
        m_elaMsg->setFlood(0);
    });
}

void fmDPX703::addShortcut(QPushButton* button, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (!button->isEnabled() || button->isHidden())
            return;
        // Taking the focus first ends an edit in progress, as a click on the button would.
        if (button->isVisible())
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    });
    button->setToolTip(QStringLiteral("快速鍵 ") + key.toString(QKeySequence::NativeText));
}

void fmDPX703::showPlaced()
{
    const RememberedOptions options = RememberedOptions::load();
    QRect geometry = options.windowGeometry;
    if (geometry.isValid()) {
        const QScreen* screen = QGuiApplication::screenAt(geometry.center());
        if (screen) {
            // Never larger than the screen it is on, e.g. after a change of resolution.
            const QRect room = screen->availableGeometry();
            geometry.setSize(geometry.size().boundedTo(room.size()));
            setGeometry(geometry);
            m_placedFromMemory = true;
        } else {
            // The screen it was left on is gone: keep the size, the window is centred.
            resize(geometry.size());
        }
    }
    m_placementRemembered = true;
    if (options.windowMaximized || !geometry.isValid())
        showMaximized();
    else
        showNormal();
}

void fmDPX703::rememberPlacement()
{
    // Leaving must work whatever fails here.
    try {
        if (m_placementRemembered)
            RememberedOptions::saveWindowPlacement(normalGeometry(), isMaximized());
        if (!m_fgList->rememberedWidths().isEmpty())
            RememberedOptions::saveColumnWidths(m_fgList->rememberedWidths());
    } catch (...) {
    }
}

bool fmDPX703::openPicker(QObject* watched)
{
    if (watched == m_txtOrderDate)
        txtOrderDate_DblClick();
    else if (watched == m_txtShiftName)
        txtShiftName_DblClick();
    else if (watched == m_txtMatType)
        txtMatType_DblClick();
    else if (watched == m_txtM1Printer)
        txtM1Printer_DblClick();
    else if (watched == m_txtListHeadM1)
        txtListHeadM1_DblClick();
    else if (watched == m_txtSendFileDir)
        txtSendFileDir_DblClick();
    else
        return false;
    return true;
}

bool fmDPX703::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == m_label4) {
            Label4_DblClick();
            return true;
        }
        if (openPicker(watched))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_label2) {
            Label2_Click();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Enter takes what was typed into a field that can be typed into; otherwise it opens
        // the picker, as F4 and Alt+Down always do.
        if (isEnterKey(key) && watched == m_txtOrderDate && m_txtOrderDate->isModified()) {
            txtOrderDate_Validate(true);
            return true;
        }
        if (isEnterKey(key) && watched == m_txtListHeadM1 && m_txtListHeadM1->isModified()) {
            txtListHeadM1_Validate();
            return true;
        }
        if (opensPicker(key) && openPicker(watched))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // Leaving a typed field takes its text, unless a window of ours only came up over it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == m_txtOrderDate && m_txtOrderDate->isModified())
            txtOrderDate_Validate(false);
        else if (watched == m_txtListHeadM1 && m_txtListHeadM1->isModified())
            txtListHeadM1_Validate();
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
