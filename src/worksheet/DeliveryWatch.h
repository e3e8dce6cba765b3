#pragma once

#include "worksheet/WorksheetMerge.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QThread;
class WorksheetModel;

/**
 * Tells the window, within seconds, that another clerk or job saved delivery lines of the date
 * and order number its worksheet shows. It works on a connection and a thread of its own, so
 * neither the build nor the save waits for it and a lost server never blocks the window:
 * PostgreSQL sends a notification from inside each save's transaction (heard on commit only);
 * an SQLite file is asked for its data version, a cheap header read; other servers for the
 * count, latest update time and total of the day's lines. On a change, quiet for a moment so
 * that a burst of saves makes one read, it reads the stored lines once and hands them over;
 * whether they differ from what the worksheet was built or saved from is the window's to tell
 * (worksheetmerge::find), so its own saves pass unnoticed.
 */
class DeliveryWatch : public QObject
{
    Q_OBJECT
public:
    struct Target {
        QString connectionString;
        QString date;    // stored form
        QString orderNo; // "DPX" + shift
        /** "select StoreID , MatName , Qty , RNo" of the stored lines of the date, order number and stores.
         */
        QString linesSql;
        /** One row of figures that changes with any save of those lines (count, latest UpdDate, total). */
        QString stampSql;
    };

    /** Milliseconds between two polls, between two looks at a notification channel, of quiet. */
    struct Timing {
        int pollMs = 1000;
        int healthMs = 5000;
        int quietMs = 300;
        int longestWaitMs = 1500;
    };

    /** What to watch for the worksheet as last built, through a connection like \a connectionString. */
    static Target targetFor(const WorksheetModel& sheet, const QString& connectionString,
                            const TextComparison& texts);

    explicit DeliveryWatch(QObject* parent = nullptr);
    ~DeliveryWatch() override;
    DeliveryWatch(const DeliveryWatch&) = delete;
    DeliveryWatch& operator=(const DeliveryWatch&) = delete;

    /** Watches \a target from now on, instead of what was watched before. */
    void watch(const Target& target, const Timing& timing);
    void watch(const Target& target) { watch(target, Timing()); }
    /** Watches nothing. */
    void stop();
    /** Reads the lines again soon, as if someone had saved: after this window's own save. */
    void recheck();
    bool isWatching() const { return m_thread != nullptr; }

    /** The PostgreSQL channel a save notifies. */
    static QString channel() { return QStringLiteral("dpx_matorder"); }
    /** What a save of \a date and \a orderNo by \a user sends on the channel. */
    static QString payload(const QString& date, const QString& orderNo, const QString& user);

signals:
    /**
     * The stored lines as they are after someone saved (or as they were when watching began);
     * \a byWhom names the users the notifications named, where the server tells; \a readAt is
     * when the read began (milliseconds since the epoch).
     */
    void linesNow(const QVector<StoredDelivery>& lines, const QStringList& byWhom, qint64 readAt);
    /** The watch lost its server or could not read; it goes on trying. For the error log. */
    void trouble(const QString& description);

private:
    QThread* m_thread = nullptr;
    QObject* m_watcher = nullptr; // lives on m_thread
};
