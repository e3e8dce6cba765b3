/*
 * Shows a month calendar and lets the clerk pick a day, which is written to DATEPICKED. DoCalendar
 * fills the grid from MonthGrid, puts the shown date in m_lblDate, keeps the month's tag in
 * m_gridTag and sets the current cell; the arrows, PgUp and PgDn redraw through it, reading the
 * date back from m_lblDate. A click or Enter on a day turns the cell into a date with
 * MonthGrid::pick, stores it in m_windowTag and closes. PickDate clears m_windowTag before
 * showing, so an empty tag after the modal call means the clerk left without a pick.
 */
#include "dialogs/frmFgDate.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "dialogs/MonthGrid.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The form of m_lblDate's text; stepMonth and stepDays parse the label with this same pattern.
const QString DateForm = QStringLiteral("yyyy/MM/dd");
}

frmFgDate::frmFgDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_label1(new QLabel(this)), m_imgPrev(new QToolButton(this)), m_imgNext(new QToolButton(this)),
      m_lblDate(new QLabel(this)), m_fgCal(new QTableWidget(MonthGrid::Rows, MonthGrid::Columns, this)),
      m_cmdExit(new QPushButton(QStringLiteral("離開"), this))
{
    setWindowTitle(QStringLiteral("選取日期"));
    setStyleSheet(QStringLiteral("frmFgDate { background: #000080; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips::toPixels(90), twips::toPixels(90), twips::toPixels(90),
                               twips::toPixels(90));
    layout->setSpacing(twips::toPixels(60));

    auto* titleRow = new QHBoxLayout;
    for (QToolButton* arrow : {m_imgPrev, m_imgNext}) {
        arrow->setAutoRaise(true);
        arrow->setIconSize(QSize(twips::toPixels(360), twips::toPixels(360)));
        arrow->setFixedSize(twips::toPixels(480), twips::toPixels(480));
        // The arrows take no focus, so the grid keeps the keyboard.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setStyleSheet(QStringLiteral("QToolButton { background: #ffff00; border-radius: 4px; }"));
    }
    m_imgPrev->setArrowType(Qt::LeftArrow);
    m_imgNext->setArrowType(Qt::RightArrow);
    QFont titleFont(QStringLiteral("新細明體"));
    titleFont.setPointSizeF(18);
    titleFont.setBold(true);
    m_label1->setFont(titleFont);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setStyleSheet(QStringLiteral("QLabel { color: #ffff00; background: #000080; }"));
    titleRow->addWidget(m_imgPrev);
    titleRow->addWidget(m_label1, 1);
    titleRow->addWidget(m_imgNext);
    layout->addLayout(titleRow);

    m_lblDate->setAlignment(Qt::AlignCenter);
    m_lblDate->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; }"));
    layout->addWidget(m_lblDate);

    QFont gridFont(QStringLiteral("新細明體"));
    gridFont.setPointSizeF(12);
    m_fgCal->setFont(gridFont);
    m_fgCal->horizontalHeader()->hide();
    m_fgCal->verticalHeader()->hide();
    m_fgCal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fgCal->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fgCal->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_fgCal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fgCal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fgCal->setFrameShape(QFrame::NoFrame);
    // Fixed size; DoCalendar shares GridWidth among the columns and GridHeight among the rows.
    m_fgCal->setFixedSize(twips::toPixels(GridWidth), twips::toPixels(GridHeight));
    m_fgCal->setStyleSheet(
        QStringLiteral("QTableWidget { background: #ffffff; gridline-color: #c0c0c0; }"
                       "QTableWidget::item:selected { background: #000080; color: #ffffff; }"));
    // The filter turns keys on the grid into picks, month steps and day steps.
    m_fgCal->installEventFilter(this);
    layout->addWidget(m_fgCal, 0, Qt::AlignHCenter);

    m_cmdExit->setAutoDefault(false);
    layout->addWidget(m_cmdExit, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_imgPrev, &QToolButton::clicked, this, &frmFgDate::imgPrev_Click);
    connect(m_imgNext, &QToolButton::clicked, this, &frmFgDate::imgNext_Click);
    connect(m_fgCal, &QTableWidget::cellClicked, this, &frmFgDate::fgCal_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmFgDate::cmdExit_Click);

    // Filled with today's month at once, so a showing without a date still has a month to show.
    DoCalendar(QDate::currentDate());
}

void frmFgDate::setDateDisplay(std::function<QString(const QString&)> display)
{
    // Kept for PickDate, which passes the picked text through it when one is set.
    m_display = std::move(display);
}

QString frmFgDate::title() const
{
    return m_label1->text();
}

QString frmFgDate::lblDate() const
{
    return m_lblDate->text();
}

bool frmFgDate::PickDate(std::optional<QDate> date)
{
    try {
        // Cleared so a pick from an earlier showing is not returned.
        m_windowTag.clear();
        // Without a date the month last shown stays; an invalid date shows today.
        if (date)
            DoCalendar(date->isValid() ? *date : QDate::currentDate());
        adjustSize();
        m_placement.place(*this);
        m_fgCal->setFocus();
        modals().showModal(*this);
        // Only fgCal_Click fills m_windowTag, so Exit, Esc and the close box end here.
        if (m_windowTag.isEmpty())
            return false;
        // Without a display function the global gets the date in yyyy/MM/dd form.
        DATEPICKED = m_display ? m_display(m_windowTag) : m_windowTag;
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("frmFgDate_PickDate"));
        return false;
    }
}

void frmFgDate::DoCalendar(const QDate& date)
{
    try {
        m_lblDate->setText(date.toString(DateForm));
        const MonthGrid month(date);
        // Every cell is made anew below, so old items and their colours go.
        m_fgCal->clearContents();
        for (int row = 0; row < MonthGrid::Rows; ++row) {
            for (int column = 0; column < MonthGrid::Columns; ++column) {
                auto* item = new QTableWidgetItem(month.cell(row, column));
                // Row 0 is the grey heading row; the day rows are right-aligned.
                if (row == 0) {
                    item->setTextAlignment(Qt::AlignCenter);
                    item->setBackground(QColor(0xc0, 0xc0, 0xc0));
                } else {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                // Column 0 of the day rows is drawn in red.
                if (column == 0 && row > 0)
                    item->setForeground(QColor(0xc0, 0x00, 0x00));
                m_fgCal->setItem(row, column, item);
            }
        }
        // The tag is kept for pick and for the month check in stepDays.
        m_gridTag = month.tag();
        m_label1->setText(month.title(Calendar));
        m_fgCal->setRowHeight(0, twips::toPixels(HeaderHeight));
        // The rows below the heading share the height weekRowHeight gives for the grid and heading
        // heights.
        const int weekRow = twips::toPixels(month.weekRowHeight(GridHeight, HeaderHeight));
        for (int row = 1; row < MonthGrid::Rows; ++row)
            m_fgCal->setRowHeight(row, weekRow);
        // Each column gets an equal share of GridWidth.
        for (int column = 0; column < MonthGrid::Columns; ++column)
            m_fgCal->setColumnWidth(column, twips::toPixels(GridWidth / MonthGrid::Columns));
        // The cell MonthGrid marks for the date becomes current.
        m_fgCal->setCurrentCell(month.markedRow(), month.markedColumn());
    } catch (...) {
        ErrLog(QStringLiteral("DoCalendar"));
    }
}

void frmFgDate::stepMonth(int months, const QString& procedure)
{
    try {
        // Steps from the date shown; when the label does not parse, from today.
        const QDate shown = QDate::fromString(m_lblDate->text(), DateForm);
        DoCalendar(MonthGrid::step(shown.isValid() ? shown : QDate::currentDate(), months));
    } catch (...) {
        ErrLog(procedure);
    }
}

void frmFgDate::imgPrev_Click()
{
    stepMonth(-1, QStringLiteral("imgPrev_Click"));
}

void frmFgDate::imgNext_Click()
{
    stepMonth(1, QStringLiteral("imgNext_Click"));
}

void frmFgDate::fgCal_Click()
{
    try {
        const QTableWidgetItem* item = m_fgCal->currentItem();
        if (!item)
            return;
        // pick turns the current row and cell text into a date within the month of m_gridTag; an
        // empty result leaves the window open.
        const QString picked = MonthGrid::pick(m_gridTag, m_fgCal->currentRow(), item->text());
        if (picked.isEmpty())
            return;
        // The label is set before the tag so both agree when the window closes.
        m_lblDate->setText(picked);
        m_windowTag = picked;
        done(QDialog::Accepted);
    } catch (...) {
        ErrLog(QStringLiteral("fgCal_Click"));
    }
}

void frmFgDate::cmdExit_Click()
{
    done(QDialog::Rejected);
}

bool frmFgDate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fgCal && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fgCal_Click();
            return true;
        }
        // Esc on the grid leaves the same way as the Exit button.
        if (key == Qt::Key_Escape) {
            cmdExit_Click();
            return true;
        }
        // PgUp and PgDn step a whole month from the date shown.
        if (key == Qt::Key_PageUp) {
            imgPrev_Click();
            return true;
        }
        if (key == Qt::Key_PageDown) {
            imgNext_Click();
            return true;
        }
        // The arrows walk the days, over the ends of a week and of a month, as on a calendar.
        static const QHash<int, int> days{
            {Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -7}, {Qt::Key_Down, 7}};
        // Consumed so the table does not also move its own current cell.
        if (days.contains(key)) {
            stepDays(days.value(key));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFgDate::stepDays(int days)
{
    try {
        // From the day the cursor is on; from the date shown when it is on no day.
        const QTableWidgetItem* item = m_fgCal->currentItem();
        // When the cursor sits on no day of the month, pick gives no valid date and the label's
        // date is used.
        QDate day = QDate::fromString(
            MonthGrid::pick(m_gridTag, m_fgCal->currentRow(), item ? item->text() : QString()), DateForm);
        if (!day.isValid())
            day = QDate::fromString(m_lblDate->text(), DateForm);
        // When neither parses, the key does nothing.
        if (!day.isValid())
            return;
        const QDate next = day.addDays(days);
        // A step out of the shown month redraws on the new date: Right on the last day of a month
        // draws the next month around its first day.
        if (next.toString(QStringLiteral("yyyy/MM")) != m_gridTag) {
            DoCalendar(next);
            return;
        }
        // Within the month the date shown follows the cursor, so PgUp and PgDn step from there.
        const MonthGrid month(next);
        // Only the cursor and the label move; the grid is not filled again.
        m_fgCal->setCurrentCell(month.markedRow(), month.markedColumn());
        m_lblDate->setText(next.toString(DateForm));
    } catch (...) {
        ErrLog(QStringLiteral("fgCal_KeyDown"));
    }
}
