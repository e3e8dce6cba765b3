/*
 * Shows a modal list of records taken from a grid model and lets the clerk mark any number of
 * them. SelectItems copies the model's data rows into the table, sizes m_selection to the row
 * count and blocks in the modal service; clicks, Space and the two buttons act on the list
 * meanwhile. The marks live in m_selection, and paintRow shows them only as row backgrounds, since
 * the table itself selects nothing. After the window closes, the caller reads the rows and marks
 * through dataRowCount, rowText and rowSelected, and the return value comes from the selection
 * together with m_cancelled.
 */
#include "dialogs/fmMultiSelect.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "platform/GridModel.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QColor fmMultiSelect::Marked = QColor(0x80, 0xff, 0xff);

fmMultiSelect::fmMultiSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_fgList(new QTableWidget(0, 2, this)), m_cmdOK(new QPushButton(QStringLiteral("確定"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("&X取消"), this))
{
    try {
        QFont listFont(QStringLiteral("新細明體"));
        listFont.setPointSizeF(12);
        m_fgList->setFont(listFont);
        m_fgList->setHorizontalHeaderLabels({QString(), QString()});
        m_fgList->verticalHeader()->hide();
        m_fgList->verticalHeader()->setDefaultSectionSize(twips::toPixels(330));
        m_fgList->horizontalHeader()->setStretchLastSection(true);
        m_fgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only the painted marks show the choice; the keyboard walks the rows with the focus frame.
        m_fgList->setSelectionMode(QAbstractItemView::NoSelection);
        m_fgList->setFocusPolicy(Qt::StrongFocus);
        // The filter takes Space and Enter before the table handles them.
        m_fgList->installEventFilter(this);
        m_fgList->setFixedSize(twips::toPixels(3600), twips::toPixels(4200));

        // Neither button turns default on focus, so Enter is answered only by the filter, which
        // confirms.
        m_cmdOK->setAutoDefault(false);
        m_cmdCancel->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_cmdOK);
        buttons->addWidget(m_cmdCancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_fgList);
        layout->addLayout(buttons);
        // The window takes its layout's size and cannot be resized by the clerk.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        connect(m_fgList, &QTableWidget::cellClicked, this, [this](int row, int) { fgList_Click(row); });
        connect(m_cmdOK, &QPushButton::clicked, this, &fmMultiSelect::cmdOK_Click);
        connect(m_cmdCancel, &QPushButton::clicked, this, &fmMultiSelect::cmdCancel_Click);
    } catch (...) {
        ErrLog(QStringLiteral("fmMenuDisp_Form_Load"));
    }
}

bool fmMultiSelect::SelectItems(const GridModel& rows, const QString& title)
{
    try {
        // Sized first so the placement works with the final window size.
        adjustSize();
        m_placement.placeOrBottomRight(*this);
        m_mode = QStringLiteral("SelectItems");
        // Cleared on every showing; only the cancel button, Esc or the close box set it.
        m_cancelled = false;
        // Repainting is held off while every cell is filled, then turned back on.
        m_fgList->setUpdatesEnabled(false);
        m_fgList->setRowCount(0);
        if (!title.isEmpty()) {
            m_fgList->setHorizontalHeaderItem(0, new QTableWidgetItem(title));
            setWindowTitle(title);
        }
        // Rows above fixedRows() are headings and are skipped: a model of 5 rows with 1 fixed
        // gives 4 records, read from model rows 1 to 4 into table rows 0 to 3.
        const int records = rows.rows() - rows.fixedRows();
        // With no records the table stays empty and its column count is left as it was.
        if (records > 0) {
            m_fgList->setColumnCount(rows.cols());
            m_fgList->setRowCount(records);
            for (int record = 0; record < records; ++record)
                for (int column = 0; column < rows.cols(); ++column)
                    m_fgList->setItem(
                        record, column,
                        new QTableWidgetItem(rows.textMatrix(rows.fixedRows() + record, column)));
        }
        m_fgList->setUpdatesEnabled(true);
        // A current row lets Space mark it without a click first.
        if (m_fgList->rowCount() > 0)
            m_fgList->setCurrentCell(0, 0);
        m_fgList->setFocus();
        // The marks are reset for the new rows before showing, so none carry over from an earlier
        // list.
        m_selection.reset(m_fgList->rowCount());
        modals().showModal(*this);
        return m_selection.result(m_cancelled);
    } catch (...) {
        ErrLog(QStringLiteral("SelectStore"));
        return false;
    }
}

int fmMultiSelect::dataRowCount() const
{
    return m_fgList->rowCount();
}

QString fmMultiSelect::rowText(int row) const
{
    const QTableWidgetItem* item = m_fgList->item(row, 0);
    return item ? item->text() : QString();
}

void fmMultiSelect::fgList_Click(int row)
{
    try {
        // Ignores -1, which currentRow gives when Space is pressed with no current row.
        if (row < 0 || row >= m_fgList->rowCount())
            return;
        m_selection.toggle(row);
        paintRow(row);
    } catch (...) {
        ErrLog(QStringLiteral("fmMenuDisp_fgList_Click"));
    }
}

void fmMultiSelect::paintRow(int row)
{
    // An empty brush brings back the default background when a row is unmarked.
    const QBrush brush = m_selection.isSelected(row) ? QBrush(Marked) : QBrush();
    for (int column = 0; column < m_fgList->columnCount(); ++column)
        if (QTableWidgetItem* item = m_fgList->item(row, column))
            item->setBackground(brush);
}

void fmMultiSelect::cmdOK_Click()
{
    try {
        done(QDialog::Accepted);
    } catch (...) {
        ErrLog(QStringLiteral("fmStoreDisp_cmdOK_Click"));
    }
}

void fmMultiSelect::cmdCancel_Click()
{
    // done() does not go through reject(), so the flag is set here as well.
    m_cancelled = true;
    done(QDialog::Rejected);
}

bool fmMultiSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fgList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            // Returning true keeps the table from handling Space a second time.
            fgList_Click(m_fgList->currentRow());
            return true;
        }
        // Enter confirms and leaves m_cancelled as it is.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void fmMultiSelect::reject()
{
    // Esc and the close box leave as "&X取消" does.
    m_cancelled = true;
    QDialog::reject();
}
