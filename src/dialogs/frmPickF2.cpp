/*
 * Shows a modal list of code and description rows and hands the picked row back. The caller fills
 * the list with clearRows and addRow, may call openBeside, and then calls PickList. PickList
 * clears the old pick, places the window, marks the showing as cancelled, sizes the columns, sets
 * the titles and preselects a row, then blocks in the modal show. A cell click, or Return, Enter
 * or Space in the grid, goes through pick, which clears the cancelled mark and accepts. The Cancel
 * button, Esc or the close button end the dialog with the mark still set, so PickList returns
 * false.
 */
#include "dialogs/frmPickF2.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "dialogs/CodeGrid.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmPickF2::frmPickF2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_fgCode(new QTableWidget(0, 2, this)), m_cmdCancel(new QPushButton(QStringLiteral("取消"), this))
{
    try {
        setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
        setUpCodeGrid(*m_fgCode);
        m_fgCode->setFixedSize(twips::toPixels(4500), twips::toPixels(3300));
        // The filter lets Return, Enter and Space reach pick before the table's own key handling
        // moves the cursor.
        m_fgCode->installEventFilter(this);

        // Esc answers the cancel button through QDialog; Enter belongs to the list.
        m_cmdCancel->setAutoDefault(false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_fgCode);
        layout->addWidget(m_cmdCancel, 0, Qt::AlignRight);
        // The dialog takes the layout's size and cannot be resized.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        connect(m_fgCode, &QTableWidget::cellClicked, this, &frmPickF2::fgCode_Click);
        connect(m_cmdCancel, &QPushButton::clicked, this, &frmPickF2::cmdCancel_Click);
    } catch (...) {
        ErrLog(QStringLiteral("載入代碼輸入輔助視窗"));
    }
}

void frmPickF2::clearRows()
{
    m_fgCode->setRowCount(0);
}

void frmPickF2::addRow(const QString& tabbedCells)
{
    // Cells beyond the table's two columns are dropped; a text without TAB such as "A01" fills
    // only the code cell, and the missing description item later reads as "".
    const QStringList cells = tabbedCells.split(QLatin1Char('\t'));
    const int row = m_fgCode->rowCount();
    m_fgCode->insertRow(row);
    for (int column = 0; column < m_fgCode->columnCount() && column < cells.size(); ++column)
        m_fgCode->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

bool frmPickF2::PickList(const std::optional<QString>& title0, const std::optional<QString>& title1)
{
    try {
        // Cleared first, so a cancel or a failure leaves both empty.
        PickCode.clear();
        PickDscp.clear();
        // adjustSize comes before placement so the placement works with the dialog's final size.
        adjustSize();
        m_placement.placeOrBottomRight(*this);
        // Reset at each showing; only pick clears it, so any other way out counts as a cancel.
        m_cancelled = true;
        m_fgCode->resizeColumnToContents(0);
        m_fgCode->resizeColumnToContents(1);
        if (title0)
            setTitle(0, *title0);
        if (title1)
            setTitle(1, *title1);
        // A first row is made current only when none is, so Return picks at once, while an
        // existing current row is kept.
        if (m_fgCode->rowCount() > 0 && m_fgCode->currentRow() < 0)
            m_fgCode->setCurrentCell(0, 0);
        m_fgCode->setFocus();
        modals().showModal(*this);
        if (m_cancelled)
            return false;
        const int row = m_fgCode->currentRow();
        const QTableWidgetItem* code = m_fgCode->item(row, 0);
        const QTableWidgetItem* dscp = m_fgCode->item(row, 1);
        PickCode = code ? code->text() : QString();
        PickDscp = dscp ? dscp->text() : QString();
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("frmPickF2_PickList"));
        return false;
    }
}

void frmPickF2::setTitle(int column, const QString& text)
{
    // An existing header item is reused; a new one is created only for a column that has none.
    if (QTableWidgetItem* item = m_fgCode->horizontalHeaderItem(column)) {
        item->setText(text);
        return;
    }
    m_fgCode->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void frmPickF2::pick()
{
    // With no current row (an empty list) a click or Enter does nothing and the dialog stays open.
    if (m_fgCode->currentRow() < 0)
        return;
    m_cancelled = false;
    done(QDialog::Accepted);
}

void frmPickF2::fgCode_Click()
{
    try {
        pick();
    } catch (...) {
        ErrLog(QStringLiteral("fgCode_Click"));
    }
}

void frmPickF2::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

bool frmPickF2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fgCode && event->type() == QEvent::KeyPress) {
        try {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true swallows the key, so the table does not also act on it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                pick();
                return true;
            }
        } catch (...) {
            ErrLog(QStringLiteral("fgCode_KeyDown"));
            // The key is swallowed even when handling it failed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
