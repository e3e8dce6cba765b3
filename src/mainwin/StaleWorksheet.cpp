/*
 * Ties a DeliveryWatch to the shown worksheet. watchBuilt starts watching once the sheet has
 * stores, rows and a build date. linesNow compares each fresh read with the sheet and shows or
 * hides the stale notice on the tab. merge takes the other clerks' lines into the sheet, and
 * readyToSave refuses a save while conflicts remain. The last lines read and the names of the
 * clerks who saved are kept between the watch's reports and merge; stop clears both and hides the
 * notice, and saveEnded must follow each own save so that earlier reads are dropped.
 */
#include "mainwin/StaleWorksheet.h"

#include "app/ErrorLog.h"
#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "mainwin/DeliveryWorkTab.h"
#include "mainwin/WorksheetView.h"
#include "platform/DbConnection.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDateTime>
#include <QPushButton>

namespace
{
const QString WatchName = QStringLiteral("DeliveryWatch");
}

StaleWorksheet::StaleWorksheet(WorksheetModel& sheet, DeliveryWorkTab& tab, QObject* parent)
    : QObject(parent), m_sheet(sheet), m_tab(tab)
{
    connect(&m_watch, &DeliveryWatch::linesNow, this, &StaleWorksheet::linesNow);
    connect(&m_watch, &DeliveryWatch::trouble, this, [](const QString& description) {
        // The window goes on without the watch; the log keeps why it went quiet.
        ErrLogSilent(WatchName, ErrorInfo{DbConnection::UnspecifiedError, description});
    });
    connect(tab.cmdMerge(), &QPushButton::clicked, this, &StaleWorksheet::merge);
}

void StaleWorksheet::watchBuilt()
{
    // Any earlier watch is stopped and its lines dropped first, so a rebuilt sheet with nothing to
    // watch shows no stale notice left from the last one.
    stop();
    try {
        // With no stores, no rows or no build date there is nothing to watch, and the watch stays
        // stopped.
        if (m_sheet.storeCount() == 0 || m_sheet.lastRow() == 0 || m_sheet.builtDate().isEmpty())
            return;
        DbConnection& db = DBConn();
        m_watch.watch(
            DeliveryWatch::targetFor(m_sheet, db.connectionString(), DatabaseBehaviour::of(db).texts()),
            m_timing);
    } catch (...) {
        ErrLogSilent(WatchName);
    }
}

void StaleWorksheet::saveEnded()
{
    // Reads stamped before this moment are dropped by linesNow; recheck asks for a new read at
    // once.
    m_saveEndedAt = QDateTime::currentMSecsSinceEpoch();
    m_watch.recheck();
}

void StaleWorksheet::stop()
{
    m_watch.stop();
    m_lines.clear();
    m_haveLines = false;
    m_byWhom.clear();
    m_tab.hideStale();
}

void StaleWorksheet::linesNow(const QVector<StoredDelivery>& lines, const QStringList& byWhom, qint64 readAt)
{
    // Read before this window's own save ended: the lines it wrote would look like someone else's
    // change back. The save's commit is heard too, and its read follows.
    if (readAt < m_saveEndedAt)
        return;
    try {
        m_lines = lines;
        m_haveLines = true;
        // Names gather across reports without repeats until the sheet matches again or is merged,
        // so one notice names every clerk who saved in between.
        for (const QString& user : byWhom)
            if (!m_byWhom.contains(user))
                m_byWhom << user;
        const StaleCells stale =
            worksheetmerge::find(m_sheet, m_lines, DatabaseBehaviour::of(DBConn()).texts());
        if (stale.isEmpty()) {
            m_tab.hideStale();
            m_byWhom.clear();
            return;
        }
        const QString who =
            m_byWhom.isEmpty() ? QStringLiteral("其他人") : m_byWhom.join(QStringLiteral(", "));
        const QString text = QStringLiteral("%1 已存檔分店 %2 的配送量, %3 格與本表不同 (%4)")
                                 .arg(who, stale.stores.join(QStringLiteral(", ")))
                                 .arg(stale.cells.size())
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")));
        m_tab.showStale(text);
        emit status(text);
    } catch (...) {
        ErrLog(WatchName);
    }
}

void StaleWorksheet::merge()
{
    try {
        // Nothing has been read yet, so there is nothing to merge.
        if (!m_haveLines)
            return;
        // Found again from the sheet as it is now, not as it was at the last report.
        const StaleCells stale =
            worksheetmerge::find(m_sheet, m_lines, DatabaseBehaviour::of(DBConn()).texts());
        const worksheetmerge::Outcome outcome = worksheetmerge::merge(m_sheet, stale);
        m_tab.hideStale();
        m_byWhom.clear();
        m_tab.view().refilter();
        QString text = QStringLiteral("已重新整理: %1 格採用對方的數量, 您修改的格保留").arg(outcome.taken);
        if (m_sheet.conflictCount() > 0)
            text +=
                QStringLiteral(", %1 格兩人都修改過 (衝突), 請在格上按右鍵選擇").arg(m_sheet.conflictCount());
        emit status(text);
    } catch (...) {
        ErrLog(QStringLiteral("StaleWorksheet_Merge"));
    }
}

bool StaleWorksheet::readyToSave(Notifier& notifier)
{
    const QList<WorksheetModel::CellRef> conflicts = m_sheet.conflictCells();
    if (conflicts.isEmpty())
        return true;
    const WorksheetModel::CellRef first = conflicts.first();
    // Conflict rows count from 1 and model rows from 0: a conflict at row 5 selects model row 4,
    // while cellName takes the row as it is.
    m_tab.view().setCurrentIndex(m_sheet.index(first.row - 1, first.col));
    notifier.showMsg(QStringLiteral("有 %1 格與其他人的存檔衝突 (%2 等), 請先在格上按右鍵選擇"
                                    "「以我的數量覆蓋」或「保留他人的數量」再存檔")
                         .arg(conflicts.size())
                         .arg(m_sheet.cellName(first.row, first.col)));
    return false;
}
