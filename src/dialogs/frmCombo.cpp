/*
 * Shows a modal pick list of code and description rows taken from a grid model and writes the
 * picked row into the caller's line edits. ShowPick clears m_picked, loads the rows, sets any
 * given column titles and blocks in the modal service; a click, or Enter or Space with a current
 * row, calls fgCode_Click, which sets m_picked and closes. The current row is read only after the
 * window closes, so it stays in the table until the next load. The down-arrow button pages the
 * list through ListPaging, converting between scroll positions and row numbers that count the
 * title row.
 */
#include "dialogs/frmCombo.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "dialogs/CodeGrid.h"
#include "dialogs/ListPaging.h"
#include "platform/GridModel.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace
{
// Data rows in view at once; the table's fixed height holds these plus the title row.
constexpr int VisibleRows = 7;
}

frmCombo::frmCombo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_fgCode(new QTableWidget(0, 2, this)), m_cmdBottom(new QToolButton(this)),
      m_cmdCancel(new QPushButton(QStringLiteral("取消"), this))
{
    try {
        setWindowTitle(QStringLiteral("選取項目輔助視窗"));
        setUpCodeGrid(*m_fgCode);
        // The title row gets the same 330-twip height that the fixed table height below gives each
        // row.
        m_fgCode->horizontalHeader()->setFixedHeight(twips::toPixels(330));
        m_fgCode->setColumnWidth(0, twips::toPixels(1200));
        // Scrolling by item makes the scroll bar value a row index, which topRow and
        // cmdBottom_Click rely on.
        m_fgCode->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // Height for VisibleRows + 1 rows of 330 twips, 8 in all, plus the frame at top and
        // bottom.
        m_fgCode->setFixedSize(twips::toPixels(3900),
                               twips::toPixels(330) * (VisibleRows + 1) + 2 * m_fgCode->frameWidth());

        m_cmdBottom->setArrowType(Qt::DownArrow);
        m_cmdBottom->setFixedSize(twips::toPixels(495), twips::toPixels(495));
        m_cmdBottom->setFocusPolicy(Qt::NoFocus);
        // Enter belongs to the list, which picks with it; the cancel button answers Esc.
        m_cmdCancel->setAutoDefault(false);
        m_fgCode->installEventFilter(this);

        auto* layout = new QGridLayout(this);
        layout->addWidget(m_fgCode, 0, 0, 2, 1);
        layout->addWidget(m_cmdBottom, 1, 1, Qt::AlignBottom);
        layout->addWidget(m_cmdCancel, 2, 0, 1, 2, Qt::AlignRight);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        connect(m_fgCode, &QTableWidget::cellClicked, this, &frmCombo::fgCode_Click);
        connect(m_cmdBottom, &QToolButton::clicked, this, &frmCombo::cmdBottom_Click);
        connect(m_cmdCancel, &QPushButton::clicked, this, &frmCombo::cmdCancel_Click);
    } catch (...) {
        ErrLog(QStringLiteral("載入代碼輸入輔助視窗"));
    }
}

bool frmCombo::ShowPick(const GridModel& rows, QLineEdit* first, QLineEdit* second,
                        const std::optional<QString>& label0, const std::optional<QString>& label1)
{
    try {
        m_picked = false;
        load(rows);
        adjustSize();
        m_placement.placeOrBottomRight(*this);
        m_fgCode->setFocus();
        // Titles are set after load, and only for the labels given.
        if (label0)
            setTitle(0, *label0);
        if (label1)
            setTitle(1, *label1);
        modals().showModal(*this);
        if (!m_picked)
            return false;
        // The row the pick left current, read after the window has closed.
        const int row = m_fgCode->currentRow();
        const auto cellText = [this, row](int column) {
            const QTableWidgetItem* item = m_fgCode->item(row, column);
            return item ? item->text() : QString();
        };
        if (first)
            first->setText(cellText(0));
        if (second)
            second->setText(cellText(1));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("ShowPick"));
        return false;
    }
}

void frmCombo::load(const GridModel& rows)
{
    m_fgCode->setUpdatesEnabled(false);
    m_fgCode->setRowCount(0);
    // Heading rows are skipped: 6 model rows with 1 fixed give 5 list rows.
    const int records = rows.rows() - rows.fixedRows();
    if (records > 0) {
        m_fgCode->setColumnCount(rows.cols());
        m_fgCode->setRowCount(records);
        for (int record = 0; record < records; ++record)
            for (int column = 0; column < rows.cols(); ++column)
                m_fgCode->setItem(record, column,
                                  new QTableWidgetItem(rows.textMatrix(rows.fixedRows() + record, column)));
        // The first row is made current so Enter and Space pick it without a click.
        m_fgCode->setCurrentCell(0, 0);
    }
    // Each load starts scrolled to the top.
    m_fgCode->verticalScrollBar()->setValue(0);
    m_fgCode->setUpdatesEnabled(true);
}

void frmCombo::setTitle(int column, const QString& text)
{
    // A column the loaded rows do not have gets no title.
    if (column >= m_fgCode->columnCount())
        return;
    // An existing heading item is reused; otherwise one is created.
    if (QTableWidgetItem* item = m_fgCode->horizontalHeaderItem(column)) {
        item->setText(text);
        return;
    }
    m_fgCode->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

int frmCombo::topRow() const
{
    // The scroll value is the index of the first data row in view; adding 1 counts the title row
    // as row 0, so a list scrolled to the top gives 1.
    return m_fgCode->verticalScrollBar()->value() + 1;
}

void frmCombo::fgCode_Click()
{
    try {
        // Without a current row the window closes as a cancel.
        if (m_fgCode->currentRow() < 0) {
            done(QDialog::Rejected);
            return;
        }
        m_picked = true;
        done(QDialog::Accepted);
    } catch (...) {
        ErrLog(QStringLiteral("fgCode_Click"));
        hide();
    }
}

void frmCombo::cmdBottom_Click()
{
    // Rows counted with the title row, as the paging rule counts them.
    const int next = ListPaging::next(topRow(), m_fgCode->rowCount() + 1);
    // Turns the row number, counted with the title row, back into a scroll value.
    m_fgCode->verticalScrollBar()->setValue(next - 1);
}

void frmCombo::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

bool frmCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fgCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // The keyboard picks the current row as a click would; without one it does nothing.
            if (m_fgCode->currentRow() >= 0)
                fgCode_Click();
            // Consumed even without a current row, so these keys never reach the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
