/*
 * Lays out the clerk's choices, with the command buttons among them, and sends the watched fields'
 * and labels' mouse, key and focus events through one event filter to the handlers named after the
 * window's events. Each picker dialog is made the first time it is needed, placed beside its
 * field, and kept for later opens. selection() reads every widget at the moment a command runs,
 * with the stores from the shared StoreList. The material types, the printer and two of the boxes
 * are saved to RememberedOptions as soon as the clerk changes them; the values set at start-up
 * through the show and set methods are not saved back.
 */
#include "mainwin/SelectionPanel.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/TypedDate.h"
#include "dialogs/fmMultiSelect.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmPickF2.h"
#include "mainwin/MatTypeText.h"
#include "mainwin/PickerKeys.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/StoreList.h"
#include "mainwin/WindowControls.h"
#include "platform/GridModel.h"
#include "platform/UiServices.h"
#include "selection/ChoiceQueries.h"
#include "selection/WindowQueries.h"
#include "ui/CanvasPrinter.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace windowcontrols;

SelectionPanel::SelectionPanel(StoreList& stores, QWidget* parent) : QWidget(parent), m_stores(stores)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->setVerticalSpacing(8);
    // r counts grid rows; each row that is placed moves it on by one.
    int r = 0;

    m_chkSelectAll = checkBox(this, QStringLiteral("chkSelectAll"), QStringLiteral("選擇所有分店"));
    grid->addWidget(m_chkSelectAll, r++, 0, 1, 3);

    grid->addWidget(label(this, QStringLiteral("lblSC"), QStringLiteral("訂貨日期")), r, 0);
    m_txtOrderDate = field(this, QStringLiteral("txtOrderDate"), this, true);
    grid->addWidget(m_txtOrderDate, r++, 1, 1, 2);

    m_lblShift = label(this, QStringLiteral("lblShift"), QStringLiteral("班別"));
    grid->addWidget(m_lblShift, r, 0);
    m_txtShiftName = field(this, QStringLiteral("txtShiftName"), this);
    grid->addWidget(m_txtShiftName, r++, 1, 1, 2);
    m_txtShiftID = field(this, QStringLiteral("txtShiftID"), this);
    // The ID field is never shown: the shift picker is handed it with the name, and selection()
    // reads the code from it.
    m_txtShiftID->hide();
    m_lblShift->hide();
    // The shift row stays hidden until setShiftMatRpt receives "Y".
    m_txtShiftName->hide();

    m_label2 = label(this, QStringLiteral("Label2"), QStringLiteral("物料類別"));
    m_label2->setCursor(Qt::PointingHandCursor);
    // The label itself is watched: releasing the mouse on it clears the material types.
    m_label2->installEventFilter(this);
    grid->addWidget(m_label2, r, 0);
    m_txtMatType = field(this, QStringLiteral("txtMatType"), this);
    grid->addWidget(m_txtMatType, r++, 1, 1, 2);

    m_cmdCalc = button(this, QStringLiteral("cmdCalc"), QStringLiteral("設定配送量"));
    grid->addWidget(m_cmdCalc, r++, 1, 1, 2);

    auto* options = new QGroupBox(this);
    auto* optionRows = new QVBoxLayout(options);
    m_chkLandscape = checkBox(this, QStringLiteral("chkLandscape"), QStringLiteral("橫印"));
    m_chkNotPrintMatType =
        checkBox(this, QStringLiteral("chkNotPrintMatType"), QStringLiteral("不列印指定的類別"));
    m_chkPrintQty0 = checkBox(this, QStringLiteral("chkPrintQty0"), QStringLiteral("訂購數量0要列印"));
    m_chkPrintOrderNoAmt =
        checkBox(this, QStringLiteral("chkPrintOrderNoAmt"), QStringLiteral("分店送貨單不印金額"));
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
        m_printButtons << button(this, prints[i].first, prints[i].second);
        // Two buttons per row: i / 2 picks the row and 1 + i % 2 the column, so i = 3
        // (cmdPrintLetter) sits one row down in column 2.
        grid->addWidget(m_printButtons.last(), r + i / 2, 1 + i % 2);
    }
    // The six buttons fill three rows.
    r += 3;

    m_label4 = label(this, QStringLiteral("Label4"), QStringLiteral("指定印表機:"));
    m_label4->installEventFilter(this);
    grid->addWidget(m_label4, r, 0);
    m_txtM1Printer = field(this, QStringLiteral("txtM1Printer"), this);
    grid->addWidget(m_txtM1Printer, r++, 1, 1, 2);

    m_cmdGenSendFile = button(this, QStringLiteral("cmdGenSendFile"), QStringLiteral("產生配送檔"));
    grid->addWidget(m_cmdGenSendFile, r++, 1, 1, 2);

    // Kept out of sight, as on the installations' screens; nothing limits the number of stores.
    QLabel* label1 = label(this, QStringLiteral("Label1"), QStringLiteral("注意：最多不可超過十二家分店"));
    label1->setStyleSheet(QStringLiteral("color: red;"));
    label1->hide();

    // The row after the last control takes the spare height, keeping the controls at the top.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // clicked fires only on the clerk's own clicks, so the setChecked calls in showRememberedBoxes
    // do not write the options back.
    for (QCheckBox* box : {m_chkSelectAll, m_chkPrintOrderNoAmt})
        connect(box, &QCheckBox::clicked, this, [this, box] { checkBox_Click(box); });
    // The list shows the stores the commands will take.
    connect(m_chkSelectAll, &QCheckBox::toggled, &m_stores, &StoreList::setAllChosen);
}

SelectionPanel::~SelectionPanel() = default;

Selection SelectionPanel::selection() const
{
    Selection s;
    // A date typed but not yet taken (a command key pressed in the field) counts as taken.
    const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
    // A text that does not read as a date is passed as it stands.
    s.orderDate = typed.ok() ? typed.display() : m_txtOrderDate->text();
    s.shiftId = m_txtShiftID->text();
    s.shiftName = m_txtShiftName->text();
    s.matTypes = m_txtMatType->text();
    // The tick decides whether the list gives all stores or only the ones picked in it.
    s.stores = m_stores.SelectedStores(m_chkSelectAll->isChecked());
    s.m1Printer = m_txtM1Printer->text();
    s.landscape = m_chkLandscape->isChecked();
    s.notPrintMatType = m_chkNotPrintMatType->isChecked();
    s.printQty0 = m_chkPrintQty0->isChecked();
    s.printOrderNoAmt = m_chkPrintOrderNoAmt->isChecked();
    s.custApp = m_custApp;
    s.shiftMatRpt = m_shiftMatRpt;
    return s;
}

void SelectionPanel::setCustApp(const QString& param)
{
    // Upper-cased once here, so later comparisons ignore case.
    m_custApp = param.toUpper();
}

void SelectionPanel::setShiftMatRpt(const QString& param)
{
    m_shiftMatRpt = param.toUpper();
    if (m_shiftMatRpt.isEmpty())
        m_shiftMatRpt = QStringLiteral("N");
    // An empty parameter becomes "N"; only "Y", in either case, shows the shift row.
    const bool shiftMode = m_shiftMatRpt == QStringLiteral("Y");
    m_lblShift->setVisible(shiftMode);
    m_txtShiftName->setVisible(shiftMode);
}

void SelectionPanel::setOrderDate(const QString& displayDate)
{
    m_txtOrderDate->setText(displayDate);
}

// Only fills the fields; nothing is saved.
void SelectionPanel::showRememberedPicks(const RememberedOptions& options)
{
    m_txtMatType->setText(options.matType);
    m_txtM1Printer->setText(options.m1Printer);
}

void SelectionPanel::showRememberedBoxes(const RememberedOptions& options)
{
    m_chkPrintOrderNoAmt->setChecked(options.printOrderNoAmt);
    m_chkSelectAll->setChecked(options.selectAll);
}

void SelectionPanel::txtOrderDate_DblClick()
{
    // A failure here only leaves the date as it was.
    try {
        // Made once with the top-level window as parent; openBeside is called only at creation.
        if (!m_frmFgDate) {
            m_frmFgDate = new frmFgDate(window());
            // The calendar's stored yyyy/MM/dd dates are turned into the window's display form.
            m_frmFgDate->setDateDisplay([](const QString& stored) {
                return windowqueries::displayDate(QDate::fromString(stored, QStringLiteral("yyyy/MM/dd")));
            });
            m_frmFgDate->openBeside(m_txtOrderDate);
        }
        // A date typed into the field is where the clerk is looking; otherwise the month shown last.
        const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
        const bool picked = typed.ok() ? m_frmFgDate->PickDate(typed.date()) : m_frmFgDate->PickDate();
        if (picked)
            m_txtOrderDate->setText(m_frmFgDate->DATEPICKED);
    } catch (...) {
    }
}

void SelectionPanel::txtShiftName_DblClick()
{
    try {
        // The shift list is reloaded on every open, so it reflects the database at that moment.
        GridModel shifts;
        choicequeries::loadShifts(shifts);
        if (!m_frmCombo) {
            m_frmCombo = new frmCombo(window());
            m_frmCombo->setWindowTitle(QStringLiteral("選取班別"));
            m_frmCombo->openBeside(m_txtShiftName);
        }
        // Both the hidden ID field and the visible name field are handed to the picker.
        m_frmCombo->ShowPick(shifts, m_txtShiftID, m_txtShiftName, QStringLiteral("代碼"),
                             QStringLiteral("班別"));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtShiftName_DblClick"));
    }
}

void SelectionPanel::txtMatType_DblClick()
{
    try {
        GridModel types;
        choicequeries::loadMaterialTypes(types);
        if (!m_fmMultiSelect) {
            m_fmMultiSelect = new fmMultiSelect(window());
            m_fmMultiSelect->openBeside(m_txtMatType);
        }
        // A false result from SelectItems clears the field and the remembered text alike.
        if (!m_fmMultiSelect->SelectItems(types, QStringLiteral("物料類別"))) {
            m_txtMatType->clear();
            RememberedOptions::saveMatType(QString());
            return;
        }
        QStringList chosen;
        // Only rows the dialog marks as selected are collected, in row order, which becomes the
        // literal order.
        for (int row = 0; row < m_fmMultiSelect->dataRowCount(); ++row) {
            if (m_fmMultiSelect->rowSelected(row))
                chosen << m_fmMultiSelect->rowText(row);
        }
        m_txtMatType->setText(MatTypeText::fromPick(chosen, m_txtMatType->text()));
        // Saved from the field after setText, so the remembered text is the one shown.
        RememberedOptions::saveMatType(m_txtMatType->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtMatType_DblClick"));
    }
}

void SelectionPanel::Label2_Click()
{
    try {
        // Clearing means "all types", both now and on the next run.
        m_txtMatType->clear();
        RememberedOptions::saveMatType(QString());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_Label2_Click"));
    }
}

void SelectionPanel::txtM1Printer_DblClick()
{
    try {
        if (!m_frmPickF2) {
            m_frmPickF2 = new frmPickF2(window());
            m_frmPickF2->setWindowTitle(QStringLiteral("選取印表機"));
            m_frmPickF2->openBeside(m_txtM1Printer);
        }
        // The dialog is reused, so its rows are cleared before the printers are listed again.
        m_frmPickF2->clearRows();
        const QStringList printers = CanvasPrinter::installedPrinters();
        for (int i = 0; i < printers.size(); ++i)
            m_frmPickF2->addRow(QString::number(i) + QLatin1Char('\t') + printers[i]);
        if (m_frmPickF2->PickList(QString(), QStringLiteral("印表機名稱"))) {
            m_txtM1Printer->setText(m_frmPickF2->PickDscp);
            // Saved only when a pick is made; dismissing the picker leaves field and setting
            // unchanged.
            RememberedOptions::saveM1Printer(m_txtM1Printer->text());
        }
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtM1Printer_DblClick"));
    }
}

void SelectionPanel::Label4_DblClick()
{
    // Single steps may fail without harm: the field is cleared either way.
    try {
        m_txtM1Printer->clear();
        RememberedOptions::saveM1Printer(QString());
    } catch (...) {
    }
}

void SelectionPanel::checkBox_Click(QCheckBox* box)
{
    // A box that cannot be remembered still works for this run.
    try {
        // One handler serves both boxes; the pointer decides which key is written.
        if (box == m_chkSelectAll)
            RememberedOptions::saveSelectAll(box->isChecked());
        else if (box == m_chkPrintOrderNoAmt)
            RememberedOptions::savePrintOrderNoAmt(box->isChecked());
    } catch (...) {
    }
}

bool SelectionPanel::txtOrderDate_Validate(bool withBox)
{
    const TypedDate typed = TypedDate::read(m_txtOrderDate->text());
    if (typed.ok()) {
        // Showing the display form and clearing the modified flag means the same text is not
        // checked again on focus-out or Enter.
        m_txtOrderDate->setText(typed.display());
        m_txtOrderDate->setModified(false);
        return true;
    }
    // The text stays (and stays unchecked) for the clerk to mend; a command run meanwhile finds
    // no date in it and refuses, so nothing ever runs on a date other than the one shown.
    if (withBox) {
        ui().messageBox(typed.message(), QString::fromUtf16(app::Title), UiServices::Icon::Exclamation,
                        UiServices::OkOnly);
        // Selecting the whole text lets the clerk type over it at once.
        m_txtOrderDate->selectAll();
    } else {
        // The refusal leaves as a signal; no box interrupts the focus change.
        emit dispElaMsg(typed.message());
    }
    return false;
}

bool SelectionPanel::openPicker(QObject* watched)
{
    // Each field maps to its double-click handler, so keys and mouse open the same picker.
    if (watched == m_txtOrderDate)
        txtOrderDate_DblClick();
    else if (watched == m_txtShiftName)
        txtShiftName_DblClick();
    else if (watched == m_txtMatType)
        txtMatType_DblClick();
    else if (watched == m_txtM1Printer)
        txtM1Printer_DblClick();
    else
        return false;
    return true;
}

bool SelectionPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Label4 is tested first: it is no field, so openPicker would not take it.
        if (watched == m_label4) {
            Label4_DblClick();
            // Returning true consumes the event, so the watched widget does not also handle it.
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
        // Enter takes what was typed into the date; otherwise it opens the picker, as F4 and
        // Alt+Down always do.
        if (isEnterKey(key) && watched == m_txtOrderDate && m_txtOrderDate->isModified()) {
            // An unmodified date, such as one set by the calendar (setText clears the flag), falls
            // through, and Enter opens the calendar instead.
            txtOrderDate_Validate(true);
            return true;
        }
        if (opensPicker(key) && openPicker(watched))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the date takes its text, unless a window of ours only came up over it.
        if (leftForGood(*static_cast<QFocusEvent*>(event)) && watched == m_txtOrderDate &&
            m_txtOrderDate->isModified())
            txtOrderDate_Validate(false);
        break;
    }
    default:
        break;
    }
    // Events not consumed above go on to their widgets.
    return QWidget::eventFilter(watched, event);
}
