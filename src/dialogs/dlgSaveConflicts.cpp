#include "dialogs/dlgSaveConflicts.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
QString quantity(bool stored, double qty)
{
    return stored ? NumText(qty) : QStringLiteral("(無)");
}
} // namespace

dlgSaveConflicts::dlgSaveConflicts(QWidget* parent)
    : QDialog(parent), m_list(new QTableWidget(this)),
      m_cmdOverwrite(new QPushButton(QStringLiteral("以我的數量覆蓋"), this)),
      m_cmdKeepTheirs(new QPushButton(QStringLiteral("保留他人的數量, 存其餘"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("取消存檔"), this))
{
    setObjectName(QStringLiteral("dlgSaveConflicts"));
    setWindowTitle(QString::fromUtf16(app::Title));
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("下列配送數量在設定配送量之後已被其他人修改, 請選擇如何存檔:"), this);
    text->setWordWrap(true);
    column->addWidget(text);

    m_list->setObjectName(QStringLiteral("fgConflicts"));
    m_list->setColumnCount(5);
    m_list->setHorizontalHeaderLabels({QStringLiteral("分店"), QStringLiteral("物料"), QStringLiteral("設定時"),
                                       QStringLiteral("現在"), QStringLiteral("本次")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_cmdOverwrite, m_cmdKeepTheirs, m_cmdCancel})
        buttons->addWidget(button);
    column->addLayout(buttons);
    m_cmdCancel->setDefault(true);

    connect(m_cmdOverwrite, &QPushButton::clicked, this, [this] { done(OverwriteCode); });
    connect(m_cmdKeepTheirs, &QPushButton::clicked, this, [this] { done(KeepTheirsCode); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 360);
}

void dlgSaveConflicts::setConflicts(const QList<SaveConflict>& conflicts)
{
    m_list->setRowCount(int(conflicts.size()));
    for (int i = 0; i < conflicts.size(); ++i) {
        const SaveConflict& c = conflicts[i];
        const QStringList cells{c.storeId, c.matName, quantity(c.builtStored, c.builtQty),
                                quantity(c.nowStored, c.nowQty), NumText(c.mine)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(i, col, item);
        }
    }
    m_list->resizeColumnsToContents();
}

ConflictChoice dlgSaveConflicts::choiceOf(int code)
{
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
    return choiceOf(modals().showModal(dialog));
}
