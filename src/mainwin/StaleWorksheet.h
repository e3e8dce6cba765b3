#pragma once

#include "worksheet/DeliveryWatch.h"
#include "worksheet/WorksheetMerge.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class DeliveryWorkTab;
class Notifier;
class WorksheetModel;

/**
 * Keeps the shown worksheet in touch with other clerks' saves: watches the lines it was built
 * from, says over the grid and on the status panel which stores someone else saved, merges on
 * the clerk's word and keeps a save back until every conflict of the merge is settled.
 */
class StaleWorksheet : public QObject
{
    Q_OBJECT
public:
    StaleWorksheet(WorksheetModel& sheet, DeliveryWorkTab& tab, QObject* parent = nullptr);

    /** The worksheet was built: watch its date, order number and stores from now on. */
    void watchBuilt();
    /** A save of this window ended: what was read before it is out of date. */
    void saveEnded();
    void stop();
    /** True when the worksheet may be saved; else the clerk is told why and shown the first conflict. */
    bool readyToSave(Notifier& notifier);
    /** The other clerks' lines into the worksheet (重新整理 (保留我的修改)). */
    void merge();

    DeliveryWatch& watch() { return m_watch; }
    /** For the tests: how a watch polls. */
    void setTiming(const DeliveryWatch::Timing& timing) { m_timing = timing; }

signals:
    /** A text for the status panel. */
    void status(const QString& text);

private:
    void linesNow(const QVector<StoredDelivery>& lines, const QStringList& byWhom, qint64 readAt);

    WorksheetModel& m_sheet;
    DeliveryWorkTab& m_tab;
    DeliveryWatch m_watch;
    DeliveryWatch::Timing m_timing;
    QVector<StoredDelivery> m_lines;
    bool m_haveLines = false;
    QStringList m_byWhom;
    qint64 m_saveEndedAt = 0;
};
