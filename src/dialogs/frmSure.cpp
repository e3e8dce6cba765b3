/*
 * Builds a confirmation dialog from three stacked panels: the message, an optional list of records
 * turned on their side, and the buttons. ShowMsg resets the answer, fills the message, lists the
 * records through PickRST when given, and decides which panels show. It then sets the button texts
 * and caption, places the buttons, sizes the height from the list's rows and shows the dialog
 * modally. The answer comes only from cmdOK_Click or cmdCancel_Click. Sizes are kept in twips and
 * turned into pixels where they are used.
 */
#include "dialogs/frmSure.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "dialogs/SureLayout.h"
#include "dialogs/TransposedList.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"
#include "ui/FormPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// All three are twips; LoadHeight applies only until ShowMsg sets the height through SureLayout.
constexpr int WindowWidth = 6195;
constexpr int LoadHeight = 5400;
constexpr int ButtonPanelHeight = 855;
} // namespace

frmSure::frmSure(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ela1(new QFrame(this)), m_elaMsg(new QLabel(m_ela1)), m_elaList(new QFrame(this)),
      m_fgList(new QTableWidget(m_elaList)), m_elaSure(new QFrame(this)),
      m_cmdOK(new QPushButton(QStringLiteral("確定"), m_elaSure)),
      m_cmdCancel(new QPushButton(QStringLiteral("取消"), m_elaSure))
{
    try {
        setFixedSize(twips::toPixels(WindowWidth), twips::toPixels(LoadHeight));

        auto* layout = new QVBoxLayout(this);
        // No bottom margin, so the button panel sits on the window's lower edge.
        layout->setContentsMargins(twips::toPixels(60), twips::toPixels(60), twips::toPixels(60), 0);
        layout->setSpacing(twips::toPixels(60));

        m_ela1->setFrameShape(QFrame::Panel);
        m_ela1->setFrameShadow(QFrame::Sunken);
        auto* msgLayout = new QVBoxLayout(m_ela1);
        m_elaMsg->setWordWrap(true);
        m_elaMsg->setAlignment(Qt::AlignCenter);
        QFont msgFont(QStringLiteral("新細明體"));
        msgFont.setPointSizeF(12);
        m_elaMsg->setFont(msgFont);
        msgLayout->addWidget(m_elaMsg);
        // Stretch 1 here against 2 for the list: with both shown, the list gets two thirds of the
        // height the button panel leaves.
        layout->addWidget(m_ela1, 1);

        auto* listLayout = new QVBoxLayout(m_elaList);
        listLayout->setContentsMargins(0, 0, 0, 0);
        m_fgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_fgList->horizontalHeader()->hide();
        m_fgList->verticalHeader()->hide();
        listLayout->addWidget(m_fgList);
        layout->addWidget(m_elaList, 2);

        m_elaSure->setFixedHeight(twips::toPixels(ButtonPanelHeight));
        layout->addWidget(m_elaSure);
        QFont buttonFont(QStringLiteral("新細明體"));
        buttonFont.setPointSizeF(14.25);
        buttonFont.setBold(true);
        for (QPushButton* button : {m_cmdOK, m_cmdCancel}) {
            button->setFont(buttonFont);
            // The buttons have no layout; they sit 150 twips from the panel's top at x 0 until
            // placeButtons moves them.
            button->setGeometry(0, twips::toPixels(150), twips::toPixels(ButtonWidth),
                                twips::toPixels(ButtonHeight));
        }
        connect(m_cmdOK, &QPushButton::clicked, this, &frmSure::cmdOK_Click);
        connect(m_cmdCancel, &QPushButton::clicked, this, &frmSure::cmdCancel_Click);

        m_elaMsg->setText(QString());
        m_fgList->setRowCount(0);
        m_fgList->setColumnCount(0);
        // The list starts empty and hidden, so a message without records shows only the message
        // and buttons.
        m_elaList->hide();
    } catch (...) {
        ErrLog(QStringLiteral("frmSure_Form_Load"));
    }
}

bool frmSure::ShowMsg(const QString& pvMsg, const QString& pvTitle, const QString& pvReturn,
                      const RecordRows* pRST, const QString& pvButtonOKTitle,
                      const QString& pvButtonCancelTitle, bool pbShortSize)
{
    try {
        // Reset first, so closing through the title bar, which calls neither button handler,
        // returns false.
        m_answer = false;
        // Pending repaints happen before the dialog shows; the clerk's input waits, as the dialog
        // may come up in the middle of a command's database work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_elaMsg->setText(pvMsg);
        if (pRST)
            PickRST(*pRST);
        // A list of a single column holds field names and no records, and PickRST also leaves one
        // column when the table comes back empty; either way the list stays hidden.
        const bool listShown = m_fgList->rowCount() > 0 && m_fgList->columnCount() != 1;
        m_elaList->setVisible(listShown);
        // A blank or whitespace-only message hides the message panel.
        m_ela1->setVisible(!pvMsg.trimmed().isEmpty());
        m_cmdOK->setText(pvButtonOKTitle);
        m_cmdCancel->setText(pvButtonCancelTitle);
        setWindowTitle(pvTitle);
        // Whether Cancel is offered comes from pvReturn through SureLayout.
        placeButtons(SureLayout::okOnly(pvReturn));
        // Only the height changes with the list's rows and pbShortSize; the width stays fixed.
        setFixedSize(twips::toPixels(WindowWidth),
                     twips::toPixels(SureLayout::height(m_fgList->rowCount(), pbShortSize)));
        CenterForm(this);
        modals().showModal(*this);
        return m_answer;
    } catch (...) {
        ErrLog(QStringLiteral("frmSure_ShowMsg"));
        return false;
    }
}

void frmSure::placeButtons(bool okOnly)
{
    // Buttons keep the vertical position the constructor gave them; only x changes.
    const int top = m_cmdOK->y();
    if (okOnly) {
        m_cmdCancel->hide();
        m_cmdOK->move(twips::toPixels(SureLayout::centredOkLeft(PanelWidth, ButtonWidth)), top);
        return;
    }
    m_cmdCancel->show();
    // The Cancel position is derived from OK's, so the pair keeps its spacing.
    const int okLeft = SureLayout::pairOkLeft(PanelWidth, ButtonWidth, ButtonWidth);
    m_cmdOK->move(twips::toPixels(okLeft), top);
    m_cmdCancel->move(twips::toPixels(SureLayout::pairCancelLeft(okLeft, ButtonWidth)), top);
}

void frmSure::PickRST(const RecordRows& pRST)
{
    try {
        // Clearing and setting one column first means an empty table returns with the list in the
        // hidden state ShowMsg tests for.
        m_fgList->clear();
        m_fgList->setColumnCount(1);
        m_fgList->setRowCount(0);
        const QList<QStringList> table = TransposedList::from(pRST);
        if (table.isEmpty())
            return;
        m_fgList->setRowCount(static_cast<int>(table.size()));
        // The column count comes from the first row.
        m_fgList->setColumnCount(static_cast<int>(table.front().size()));
        const QBrush fixedBrush = palette().button();
        for (int row = 0; row < table.size(); ++row) {
            for (int column = 0; column < table[row].size(); ++column) {
                auto* item = new QTableWidgetItem(table[row][column]);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                if (column == 0) {
                    // The names column stands for the grid's fixed column: shaded and not selectable.
                    item->setBackground(fixedBrush);
                    // Only ItemIsEnabled is set, so the names cannot be selected.
                    item->setFlags(Qt::ItemIsEnabled);
                }
                m_fgList->setItem(row, column, item);
            }
        }
        // Sized after all items are in, so each column fits its widest text.
        m_fgList->resizeColumnsToContents();
    } catch (...) {
        ErrLog(QStringLiteral("frmSure_PickRST"));
    }
}

void frmSure::cmdOK_Click()
{
    // Set before done so that ShowMsg, which reads m_answer after the modal show returns, sees it.
    m_answer = true;
    done(QDialog::Accepted);
}

void frmSure::cmdCancel_Click()
{
    m_answer = false;
    done(QDialog::Rejected);
}
