/*
 * Builds the settings tab, which holds the M1 heading, two boxes and the delivery-file folder;
 * addTo copies them into a Selection that SelectionPanel has filled. The heading is saved as the
 * parameter "DPX703_HeadM1" through windowqueries whenever it is taken: from the keypad picker, or
 * on Enter or focus-out after an edit. The folder and the boxes go to RememberedOptions. Events
 * reach the handlers through an event filter laid out like SelectionPanel's, with the same keys
 * and the same focus rule.
 */
#include "mainwin/SettingsTab.h"

#include "app/ErrorLog.h"
#include "app/Selection.h"
#include "dialogs/FolderSelection.h"
#include "dialogs/frmANumKey.h"
#include "mainwin/PickerKeys.h"
#include "mainwin/RememberedOptions.h"
#include "mainwin/WindowControls.h"
#include "selection/WindowQueries.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace windowcontrols;

SettingsTab::SettingsTab(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(10);

    grid->addWidget(label(this, QStringLiteral("Label5"), QStringLiteral("分店送貨單抬頭")), 0, 0);
    m_txtListHeadM1 = field(this, QStringLiteral("txtListHeadM1"), this, true);
    grid->addWidget(m_txtListHeadM1, 0, 1, 1, 2);

    m_chkPrintD_MatRemark =
        checkBox(this, QStringLiteral("chkPrintD_MatRemark"), QStringLiteral("分店送貨單(A4)加印物料備注"));
    grid->addWidget(m_chkPrintD_MatRemark, 1, 1, 1, 2);
    m_chkCheckSCQty = checkBox(this, QStringLiteral("chkCheckSCQty"), QStringLiteral("安全庫存量檢查"));
    grid->addWidget(m_chkCheckSCQty, 2, 1, 1, 2);

    grid->addWidget(label(this, QStringLiteral("Label3"), QStringLiteral("配送檔產生目錄")), 3, 0);
    m_txtSendFileDir = field(this, QStringLiteral("txtSendFileDir"), this);
    grid->addWidget(m_txtSendFileDir, 3, 1);
    QPushButton* cmdSelectFile = button(this, QStringLiteral("cmdSelectFile"), QStringLiteral("..."));
    cmdSelectFile->setFixedWidth(40);
    connect(cmdSelectFile, &QPushButton::clicked, this, &SettingsTab::cmdSelectFile_Click);
    grid->addWidget(cmdSelectFile, 3, 2);

    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 360);
    // The empty row 4 and column 3 take the spare space, keeping the controls at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    for (QCheckBox* box : {m_chkPrintD_MatRemark, m_chkCheckSCQty})
        connect(box, &QCheckBox::clicked, this, [this, box] { checkBox_Click(box); });
    // toggled also fires for setCheckSCQty and showRemembered, so listeners hear about those
    // changes too.
    connect(m_chkCheckSCQty, &QCheckBox::toggled, this, &SettingsTab::checkSCQtyChanged);
}

void SettingsTab::addTo(Selection& selection) const
{
    selection.listHeadM1 = m_txtListHeadM1->text();
    // The folder as shown, which may be the default that was shown because none was remembered.
    selection.sendFileDir = m_txtSendFileDir->text();
    selection.printDMatRemark = m_chkPrintD_MatRemark->isChecked();
    selection.checkSCQty = m_chkCheckSCQty->isChecked();
}

void SettingsTab::setListHeadM1(const QString& heading)
{
    m_txtListHeadM1->setText(heading);
}

void SettingsTab::setCheckSCQty(bool ticked)
{
    m_chkCheckSCQty->setChecked(ticked);
}

void SettingsTab::showRemembered(const RememberedOptions& options)
{
    m_chkPrintD_MatRemark->setChecked(options.printDMatRemark);
    // The default is only shown; it is stored once the clerk picks a folder.
    m_txtSendFileDir->setText(RememberedOptions::sendFileDirOrDefault(options.sendFileDir));
}

void SettingsTab::txtListHeadM1_DblClick()
{
    try {
        if (!m_frmANumKey) {
            m_frmANumKey = new frmANumKey(window());
            m_frmANumKey->openBeside(m_txtListHeadM1);
        }
        QString typed;
        // A false result leaves the heading and the saved parameter as they were.
        if (!m_frmANumKey->ShowInput2(typed, QStringLiteral("輸入M1表單抬頭"), m_txtListHeadM1->text()))
            return;
        // The heading is trimmed before it is shown and saved, as in txtListHeadM1_Validate.
        m_txtListHeadM1->setText(typed.trimmed());
        windowqueries::saveParam(QStringLiteral("DPX703_HeadM1"), m_txtListHeadM1->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtListHeadM1_DblClick"));
    }
}

void SettingsTab::txtListHeadM1_Validate()
{
    try {
        // The flag is cleared before the save, so a failing save does not make the next focus-out
        // take the text again.
        m_txtListHeadM1->setModified(false);
        m_txtListHeadM1->setText(m_txtListHeadM1->text().trimmed());
        windowqueries::saveParam(QStringLiteral("DPX703_HeadM1"), m_txtListHeadM1->text());
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_txtListHeadM1_Validate"));
    }
}

void SettingsTab::selectFolder(const QString& procedure)
{
    try {
        SelectDir(window(), m_txtSendFileDir);
        // An empty field is not saved, so the remembered folder stays as it was.
        if (!m_txtSendFileDir->text().isEmpty())
            RememberedOptions::saveSendFileDir(m_txtSendFileDir->text());
    } catch (...) {
        ErrLog(procedure);
    }
}

void SettingsTab::cmdSelectFile_Click()
{
    // Both entry points share selectFolder and differ only in the name they log under.
    selectFolder(QStringLiteral("fmDPX703_cmdSelectFile_Click"));
}

void SettingsTab::txtSendFileDir_DblClick()
{
    selectFolder(QStringLiteral("fmDPX0509_txtSendFileDir_DblClick"));
}

void SettingsTab::checkBox_Click(QCheckBox* box)
{
    // A box that cannot be remembered still works for this run.
    try {
        // Each box writes its own key; checkSCQty goes to the fixed section as "Y"/"N".
        if (box == m_chkPrintD_MatRemark)
            RememberedOptions::savePrintDMatRemark(box->isChecked());
        else if (box == m_chkCheckSCQty)
            RememberedOptions::saveCheckSCQty(box->isChecked());
    } catch (...) {
    }
}

bool SettingsTab::openPicker(QObject* watched)
{
    // The heading opens the keypad and the folder field opens the folder dialog; the boxes have no
    // picker.
    if (watched == m_txtListHeadM1)
        txtListHeadM1_DblClick();
    else if (watched == m_txtSendFileDir)
        txtSendFileDir_DblClick();
    else
        return false;
    return true;
}

bool SettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (openPicker(watched))
            return true;
        break;
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Enter takes what was typed into the heading; otherwise it opens the picker, as F4 and
        // Alt+Down always do.
        if (isEnterKey(key) && watched == m_txtListHeadM1 && m_txtListHeadM1->isModified()) {
            // Enter on an unmodified heading falls through to opensPicker and opens the keypad.
            txtListHeadM1_Validate();
            return true;
        }
        if (opensPicker(key) && openPicker(watched))
            return true;
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the heading takes its text, unless a window of ours only came up over it.
        if (leftForGood(*static_cast<QFocusEvent*>(event)) && watched == m_txtListHeadM1 &&
            m_txtListHeadM1->isModified())
            txtListHeadM1_Validate();
        break;
    }
    default:
        break;
    }
    // Unhandled events go on to their widgets.
    return QWidget::eventFilter(watched, event);
}
