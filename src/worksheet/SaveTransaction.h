#pragma once

#include "db/DatabaseBehaviour.h"
#include "platform/DbConnection.h"

#include <QString>
#include <functional>
#include <memory>

class Failure;

/**
 * The transaction a save of delivery orders runs in, holding the save lock: two workstations
 * never save at once, so the second finds the first one's lines and updates them instead of
 * inserting the same line twice, whatever indexes the database has. The lock by dialect:
 *
 * - SQLite: the write lock, taken at the start (BEGIN IMMEDIATE), every statement waiting for other
 *   connections under a busy handler with the save's time-out (DbConnection::BusyWait) and a page
 *   cache of SqliteCacheKiB for the life of the transaction;
 * - PostgreSQL (native or through ODBC): a transaction-scoped advisory lock under lock_timeout;
 * - SQL Server: sp_getapplock owned by the transaction, with its lock time-out;
 * - Oracle: LOCK TABLE MATORDER IN EXCLUSIVE MODE WAIT n;
 * - any other database: LOCK TABLE MATORDER IN EXCLUSIVE MODE, waiting as the server waits.
 *
 * SQLite and PostgreSQL are covered by tests; the other three are written from their manuals.
 * The transaction rolls back unless committed, and a constructor that throws has rolled back
 * first: no failure leaves the connection inside a transaction.
 */
class SaveTransaction {
public:
    /** Thrown when another save held the lock for the whole time-out; nothing was begun. */
    struct TimedOut {
        int seconds;
    };

    /**
     * Begins and takes the lock, waiting up to \a timeoutSeconds for another save; \a waiting is
     * called once, before the wait, when another save holds the lock.
     */
    SaveTransaction(DbConnection& connection, int timeoutSeconds, const std::function<void()>& waiting = {});
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    /**
     * Takes another session's row or table locks that \a selectForUpdate (a SELECT ... FOR UPDATE)
     * meets, telling of the wait first (PostgreSQL; elsewhere the save lock covers them). A wait
     * past the time-out throws the server's lock time-out: see isLockTimeout().
     */
    void claim(const QString& selectForUpdate);
    /**
     * The same, the claimed rows read by \a read (given the statement to run) while the first look
     * takes their locks: one pass over the lines instead of two. True when \a read has read them
     * so; false when a wait came first (what the statement's snapshot saw may since have changed)
     * or on databases without the claim: the caller then reads the rows itself. A first look
     * given up is rolled back to before it, and \a read runs again from its start if ever.
     */
    bool claim(const QString& selectForUpdate, const std::function<void(const QString&)>& read);

    /** True when \a failure is the server saying a lock was not granted within the time-out. */
    bool isLockTimeout(const Failure& failure) const;

    void commit();
    /** Rolls back now; failures of the rollback itself are ignored (the connection drops the work). */
    void rollback();

    /** The advisory lock key delivery-order saves share on PostgreSQL. */
    static constexpr long long AdvisoryKey = 7030001;
    /**
     * The SQLite page cache a save works with: a day's lines touch thousands of index pages, and a
     * cache that cannot hold them reads the same pages again and again.
     */
    static constexpr int SqliteCacheKiB = 32768;
    /** The application lock resource delivery-order saves share on SQL Server. */
    static constexpr const char* AppLockResource = "DPX703_MATORDER";

private:
    using Lock = DatabaseBehaviour::SaveLock;

    void begin();
    bool tryLock();
    bool pgLockHeldElsewhere() const;
    /** Runs \a sql, which waits for a lock, under lock_timeout alone (PostgreSQL). */
    void waitUnderLockTimeout(const QString& sql);
    void waitForLock(int timeoutSeconds);
    void restoreSqliteSettings();

    /** How long claim() first looks before it tells of a wait. */
    static constexpr int ClaimGlanceMs = 100;

    DbConnection& m_connection;
    Lock m_lock;
    bool m_open = false;
    qint64 m_timeoutMs = 0;
    std::function<void()> m_waiting;
    std::unique_ptr<DbConnection::BusyWait> m_busyWait;
    QString m_cacheSizeBefore;
};
