/*
 * Lists the delivery quantities that clash on saving and lets the clerk overwrite, keep the other
 * quantities or cancel. ask builds the dialog and fills it through setConflicts, then sizes it to
 * the parent's screen with fitInto, and maps the modal result through choiceOf. fitInto must come
 * after setConflicts because it measures the rows and column widths that setConflicts produced.
 * Rows flagged changedAgain are bold and reveal the red notice above the list.
 */
#include "dialogs/dlgSaveConflicts.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
QString quantity(bool stored, double qty)
{
    // A quantity that was not stored shows a marker instead of a number, so it is not mistaken for
    // zero.
    return stored ? NumText(qty) : QStringLiteral("(無)");
}

QString store(const SaveConflict& c)
{
    // Without a name the store shows as its id alone; otherwise as the id and the name joined by a
    // space.
    return c.storeName.isEmpty() ? c.storeId : c.storeId + QLatin1Char(' ') + c.storeName;
}

// Room for the window manager's title bar and borders around the dialog.
const QSize FrameAllowance(16, 48);
} // namespace

dlgSaveConflicts::dlgSaveConflicts(QWidget* parent)
    : QDialog(parent), m_changedAgain(new QLabel(this)), m_list(new QTableWidget(this)),
      m_cmdOverwrite(new QPushButton(QStringLiteral("以我的數量覆蓋(&O)"), this)),
      m_cmdKeepTheirs(new QPushButton(QStringLiteral("保留他人的數量, 存其餘(&K)"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("取消存檔(&C)"), this))
{
    setObjectName(QStringLiteral("dlgSaveConflicts"));
    setWindowTitle(QString::fromUtf16(app::Title));
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("下列配送數量在設定配送量之後已被其他人修改, 請選擇如何存檔:"), this);
    text->setWordWrap(true);
    column->addWidget(text);

    // Hidden until setConflicts finds at least one row flagged changedAgain.
    m_changedAgain->setObjectName(QStringLiteral("elaChangedAgain"));
    m_changedAgain->setText(QStringLiteral("對方在您查看時又修改了這些數量 (粗體的行), 請再確認一次。"));
    m_changedAgain->setWordWrap(true);
    m_changedAgain->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_changedAgain->hide();
    column->addWidget(m_changedAgain);

    m_list->setObjectName(QStringLiteral("fgConflicts"));
    m_list->setColumnCount(5);
    m_list->setHorizontalHeaderLabels({QStringLiteral("分店"), QStringLiteral("物料"), QStringLiteral("設定時"),
                                       QStringLiteral("現在"), QStringLiteral("本次")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab must reach the buttons: inside the list the arrow keys move.
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    // The room to spare goes to the names; the quantities stay side by side.
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Stretch factor 1 gives the list all the extra height when the dialog grows.
    column->addWidget(m_list, 1);

    auto* untouched = new QLabel(
        QStringLiteral("以我的數量覆蓋只寫入您修改過的格子; 您沒有修改的格子保留對方的數量。"), this);
    untouched->setWordWrap(true);
    column->addWidget(untouched);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_cmdOverwrite, m_cmdKeepTheirs, m_cmdCancel})
        buttons->addWidget(button);
    column->addLayout(buttons);
    // Enter on opening writes nothing: only a button the clerk moved to or named does.
    m_cmdCancel->setDefault(true);
    setTabOrder(m_list, m_cmdOverwrite);
    setTabOrder(m_cmdOverwrite, m_cmdKeepTheirs);
    setTabOrder(m_cmdKeepTheirs, m_cmdCancel);
    m_list->setFocus();

    // Overwrite and keep-theirs end with their own result codes. Cancel, like closing the window,
    // ends through reject, which choiceOf maps to Cancel.
    connect(m_cmdOverwrite, &QPushButton::clicked, this, [this] { done(OverwriteCode); });
    connect(m_cmdKeepTheirs, &QPushButton::clicked, this, [this] { done(KeepTheirsCode); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The starting size, used as is when ask finds no screen to fit.
    resize(640, 360);
}

void dlgSaveConflicts::setConflicts(const QList<SaveConflict>& conflicts)
{
    // Accumulates over every row, so one flagged row shows the notice for the whole list.
    bool changedAgain = false;
    m_list->setRowCount(int(conflicts.size()));
    for (int i = 0; i < conflicts.size(); ++i) {
        const SaveConflict& c = conflicts[i];
        changedAgain = changedAgain || c.changedAgain;
        const QStringList cells{store(c), c.matName, quantity(c.builtStored, c.builtQty),
                                quantity(c.nowStored, c.nowQty),
                                c.edited ? NumText(c.mine) : QStringLiteral("(未修改)")};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Columns from 2 on hold quantities and are aligned right.
            if (col >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.changedAgain) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            m_list->setItem(i, col, item);
        }
    }
    m_changedAgain->setVisible(changedAgain);
    // Sized after all items are in, so the widths fit the text that fitInto later measures.
    m_list->resizeColumnsToContents();
    // The first row is made current so the arrow keys start at the top; an empty list gets no
    // current cell.
    if (!conflicts.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void dlgSaveConflicts::fitInto(const QRect& available)
{
    // The list as large as its lines, the rest of the dialog as its layout wants it, all of it
    // within the screen; a long list scrolls while the buttons stay below it.
    const int frame = 2 * m_list->frameWidth();
    const QAbstractItemView* view = m_list;
    // The width the list needs: its frame, a vertical scroll bar, and for each column the wider of
    // its content and its header.
    int listWidth = frame + m_list->verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < m_list->columnCount(); ++col)
        listWidth += qMax(view->sizeHintForColumn(col), m_list->horizontalHeader()->sectionSizeHint(col));
    // The height that shows every line: the frame, the header, and the summed row heights the
    // vertical header spans.
    const int listHeight =
        frame + m_list->horizontalHeader()->sizeHint().height() + m_list->verticalHeader()->length();
    // How far the list wants to grow beyond its own size hint, never negative.
    const QSize grow = (QSize(listWidth, listHeight) - m_list->sizeHint()).expandedTo(QSize(0, 0));
    // The screen less the frame allowance, but never below the layout's minimum, so a small screen
    // cannot squeeze the dialog smaller than its layout.
    const QSize room = (available.size() - FrameAllowance).expandedTo(minimumSizeHint());
    // Example: a hint of 600×400 and growth of 200×300 give 800×700, which stays above 560×300. On
    // a 1280×720 screen the room is 1264×672, so the dialog becomes 800×672 and the list scrolls.
    resize((sizeHint() + grow).expandedTo(QSize(560, 300)).boundedTo(room));
}

ConflictChoice dlgSaveConflicts::choiceOf(int code)
{
    // Every code other than the two custom ones, including a rejected or closed dialog, means
    // Cancel.
    switch (code) {
    case OverwriteCode: return ConflictChoice::Overwrite;
    case KeepTheirsCode: return ConflictChoice::KeepTheirs;
    default: return ConflictChoice::Cancel;
    }
}

ConflictChoice dlgSaveConflicts::ask(QWidget* parent, const QList<SaveConflict>& conflicts)
{
    dlgSaveConflicts dialog(parent);
    dialog.setConflicts(conflicts);
    // Without a parent the primary screen is used; with no screen at all the dialog keeps its
    // starting size.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.fitInto(screen->availableGeometry());
    return choiceOf(modals().showModal(dialog));
}
