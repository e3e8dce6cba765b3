/*
 * Watches one date and order number for saves made elsewhere, on a worker thread that `watch()`
 * starts and `stop()` ends. On that thread a `Watcher` opens its own connection and takes one of
 * two paths. If PostgreSQL accepts the subscription, notifications arrive by themselves and a slow
 * timer only checks the server. Otherwise a faster timer compares a stamp of the lines. Each sign
 * of a change arms a quiet timer that merges bursts of saves into one read of the stored lines.
 * The lines and any trouble reach the window through queued signals, and the thread's `finished`
 * signal deletes the watcher.
 */
#include "worksheet/DeliveryWatch.h"

#include "app/NumberText.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/RowStream.h"
#include "worksheet/StoreColumns.h"
#include "worksheet/WorksheetModel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>

#include <memory>

namespace
{

/** The watching itself, on the watch's thread: every connection and timer lives there. */
class Watcher : public QObject
{
    Q_OBJECT
public:
    Watcher(DeliveryWatch::Target target, DeliveryWatch::Timing timing)
        : m_target(std::move(target)), m_timing(timing)
    {
    }

    // The timers are created here rather than in the constructor, because only here does the
    // watcher already live on the watch thread, so its children do too.
    void start()
    {
        m_poll = new QTimer(this);
        m_quiet = new QTimer(this);
        m_quiet->setSingleShot(true);
        connect(m_poll, &QTimer::timeout, this, &Watcher::tick);
        connect(m_quiet, &QTimer::timeout, this, &Watcher::readLines);
        connectNow();
        // A save may have come in between the build's read and this start.
        changed(QString());
        // The interval depends on how `connectNow()` ended: `healthMs` while notifications come,
        // `pollMs` while polling or while there is no connection.
        m_poll->start(m_listening ? m_timing.healthMs : m_timing.pollMs);
    }

    void recheck()
    {
        // `m_quiet` is null until `start()` has run, and `changed()` needs it.
        if (m_quiet)
            changed(QString());
    }

    void finish()
    {
        // Runs on the worker thread as it finishes, just before the watcher is deleted, so the
        // timers stop and the connection closes on the thread that owns them.
        if (m_poll)
            m_poll->stop();
        if (m_quiet)
            m_quiet->stop();
        m_db.reset();
    }

signals:
    void linesNow(const QVector<StoredDelivery>& lines, const QStringList& byWhom, qint64 readAt);
    void trouble(const QString& description);

private:
    void connectNow()
    {
        m_listening = false;
        try {
            m_db = std::make_unique<DbConnection>();
            m_db->setConnectionString(m_target.connectionString);
            m_db->setConnectionTimeout(5);
            m_db->setCommandTimeout(30);
            m_db->open();
            m_sqlite = m_db->driverName() == QLatin1String("QSQLITE");
            if (m_db->driverName() == QLatin1String("QPSQL")) {
                QSqlDriver* driver = m_db->database().driver();
                connect(driver, &QSqlDriver::notification, this,
                        [this](const QString&, QSqlDriver::NotificationSource, const QVariant& payload) {
                            heard(payload.toString());
                        });
                // When the subscription fails, `m_listening` stays false and `tick()` polls the
                // stamp instead.
                m_listening = driver->subscribeToNotification(DeliveryWatch::channel());
            }
            // The baseline stamp at connect time, so the first poll reports only later saves.
            m_stamp = stamp();
            // Cleared so that the next loss is reported again.
            m_lost = false;
        } catch (const Failure& failure) {
            lost(failure.message());
        }
    }

    void lost(const QString& description)
    {
        m_listening = false;
        // Without `m_db`, the next `tick()` tries to connect again, and `readLines()` does nothing
        // until then.
        m_db.reset();
        // Said once a loss, not once a poll.
        if (!m_lost)
            emit trouble(description);
        m_lost = true;
    }

    /** Figures that change when a save commits; "" when they cannot be read. */
    QString stamp()
    {
        if (m_sqlite) {
            RowStream rs(*m_db, QStringLiteral("PRAGMA data_version"));
            return rs.next() ? rs.text(0) : QString();
        }
        RowStream rs(*m_db, m_target.stampSql);
        return rs.next() ? rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + rs.text(2)
                         : QString();
    }

    void tick()
    {
        if (!m_db) {
            connectNow();
            if (m_db)
                changed(QString()); // whatever was saved while the server was away
            // The timer is restarted because reconnecting may have switched between listening and
            // polling.
            m_poll->start(m_listening ? m_timing.healthMs : m_timing.pollMs);
            return;
        }
        try {
            if (m_listening) {
                // The notifications come by themselves; this only asks whether the server is still there.
                RowStream rs(*m_db, QStringLiteral("select 1"));
                rs.next();
                return;
            }
            const QString now = stamp();
            if (now != m_stamp) {
                m_stamp = now;
                changed(QString());
            }
        } catch (const Failure& failure) {
            lost(failure.message());
            // After a loss the watcher retries at `pollMs`, even if it was listening at
            // `healthMs`.
            m_poll->start(m_timing.pollMs);
        }
    }

    void heard(const QString& payload)
    {
        const QStringList parts = payload.split(QLatin1Char('|'));
        // The payload is date|orderNo|user, as `payload()` builds it; saves of other worksheets
        // are ignored.
        if (parts.size() < 3 || parts[0] != m_target.date || parts[1] != m_target.orderNo)
            return;
        // `section()` keeps everything after the second bar, so a payload "d|o|a|b" names the user
        // "a|b".
        changed(payload.section(QLatin1Char('|'), 2));
    }

    void changed(const QString& user)
    {
        if (!user.isEmpty() && !m_byWhom.contains(user))
            m_byWhom << user;
        // A new waiting window opens only when no read is pending, so `m_pending` measures from
        // the first save of a burst.
        if (!m_pending.isValid() || !m_quiet->isActive())
            m_pending.start();
        // Quiet for a moment, but never longer than the longest wait: a steady stream of saves
        // still gets read.
        const qint64 left = qMax<qint64>(0, m_timing.longestWaitMs - m_pending.elapsed());
        // With quiet 300 and longest 1500, suppose saves come every 200 ms. Each save pushes the
        // read back 300 ms until 1400 ms have passed; then only 100 is left, so the read happens
        // at 1500.
        m_quiet->start(int(qMin<qint64>(m_timing.quietMs, left)));
    }

    void readLines()
    {
        // Invalidated first, so a save heard during or after this read opens a new window.
        m_pending.invalidate();
        if (!m_db)
            return;
        try {
            const qint64 readAt = QDateTime::currentMSecsSinceEpoch();
            QVector<StoredDelivery> lines;
            RowStream rs(*m_db, m_target.linesSql);
            while (rs.next())
                lines.append(
                    StoredDelivery{rs.text(0), rs.text(1), NumVal(rs.value(2)), NumVal(rs.value(3))});
            // The names are handed over once and cleared, so each read names only the users heard
            // since the last one.
            const QStringList byWhom = m_byWhom;
            m_byWhom.clear();
            emit linesNow(lines, byWhom, readAt);
        } catch (const Failure& failure) {
            lost(failure.message());
        }
    }

    DeliveryWatch::Target m_target;
    DeliveryWatch::Timing m_timing;
    std::unique_ptr<DbConnection> m_db;
    QTimer* m_poll = nullptr;
    QTimer* m_quiet = nullptr;
    QElapsedTimer m_pending;
    QStringList m_byWhom;
    QString m_stamp;
    bool m_sqlite = false;
    bool m_listening = false;
    bool m_lost = false;
};

} // namespace

DeliveryWatch::DeliveryWatch(QObject* parent) : QObject(parent)
{
    // Needed because `linesNow` carries this type across threads through a queued connection.
    qRegisterMetaType<QVector<StoredDelivery>>();
}

DeliveryWatch::~DeliveryWatch()
{
    stop();
}

DeliveryWatch::Target DeliveryWatch::targetFor(const WorksheetModel& sheet, const QString& connectionString,
                                               const TextComparison& texts)
{
    const StoreColumns stores(sheet.storeIds(), texts.rule(TextComparison::Column::OrderStoreId));
    // The lines read and the stamp share this one condition, so the stamp changes exactly when
    // these lines do.
    const QString where = QStringLiteral(" from MATORDER Where OrderDate = ") + QuotDate(sheet.builtDate()) +
                          QStringLiteral("   And OrderNo = ") + QuotStr(sheet.builtOrderNo()) +
                          QStringLiteral("   And StoreID in ( ") + stores.inList() + QStringLiteral(" )");
    Target target;
    target.connectionString = connectionString;
    target.date = sheet.builtDate();
    target.orderNo = sheet.builtOrderNo();
    target.linesSql = QStringLiteral("select StoreID , MatName , Qty , RNo") + where;
    target.stampSql = QStringLiteral("select count(*) , max(UpdDate) , sum(Qty)") + where;
    return target;
}

QString DeliveryWatch::payload(const QString& date, const QString& orderNo, const QString& user)
{
    return date + QLatin1Char('|') + orderNo + QLatin1Char('|') + user;
}

void DeliveryWatch::watch(const Target& target, const Timing& timing)
{
    stop();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("DeliveryWatch"));
    auto* watcher = new Watcher(target, timing);
    // The watcher is created without a parent, which `moveToThread` requires. It is deleted by the
    // `finished` handler below, not by Qt.
    watcher->moveToThread(m_thread);
    connect(m_thread, &QThread::started, watcher, &Watcher::start);
    connect(
        m_thread, &QThread::finished, watcher,
        [watcher] {
            watcher->finish();
            delete watcher;
        },
        Qt::DirectConnection);
    // Queued, so the signals arrive in this object's thread and never on the watch thread.
    connect(watcher, &Watcher::linesNow, this, &DeliveryWatch::linesNow, Qt::QueuedConnection);
    connect(watcher, &Watcher::trouble, this, &DeliveryWatch::trouble, Qt::QueuedConnection);
    m_watcher = watcher;
    m_thread->start();
}

void DeliveryWatch::recheck()
{
    if (!m_watcher)
        return;
    auto* watcher = static_cast<Watcher*>(m_watcher);
    QMetaObject::invokeMethod(
        watcher, [watcher] { watcher->recheck(); }, Qt::QueuedConnection);
}

void DeliveryWatch::stop()
{
    if (!m_thread)
        return;
    // Finishing only closes a connection; a read under way is short or bounded by its time-out.
    m_watcher = nullptr;
    m_thread->quit();
    // This waits at most two seconds for the read under way. A `watch()` that follows always
    // starts a new thread either way.
    if (m_thread->wait(2000)) {
        delete m_thread;
    } else {
        // A read held up by a server that stopped answering ends at its time-out; the window
        // does not wait for it, and the thread cleans up after itself.
        QThread* thread = m_thread;
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
    m_thread = nullptr;
}

#include "DeliveryWatch.moc"
