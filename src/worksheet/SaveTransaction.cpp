#include "worksheet/SaveTransaction.h"

#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

namespace
{

// SQLITE_BUSY and SQLITE_LOCKED, with or without their extended codes.
bool sqliteBusy(const Failure& failure)
{
    const long primary = failure.number() & 0xff;
    return primary == 5 || primary == 6;
}

// PostgreSQL's lock_not_available (lock_timeout), by the SQLSTATE the native driver gives or the
// ODBC driver puts in its text; and query_canceled when it was a statement_timeout that ran out
// (a statement cancelled by hand or by an administrator is a failed save).
bool pgLockTimeout(const Failure& failure)
{
    const auto is = [&failure](const char* state) {
        return failure.nativeCode() == QLatin1String(state) ||
               failure.message().contains(QLatin1String(state));
    };
    return is("55P03") || (is("57014") && failure.message().contains(QLatin1String("statement timeout"))) ||
           (failure.nativeCode() != QLatin1String("57014") &&
            failure.message().contains(QLatin1String("canceling statement due to lock timeout")));
}

// SQL Server's 1222 (lock request time out period exceeded) and Oracle's ORA-30006 (resource busy,
// WAIT timeout expired).
bool serverLockTimeout(const Failure& failure)
{
    return failure.number() == 1222 || failure.number() == 30006 ||
           failure.message().contains(QLatin1String("ORA-30006"));
}

} // namespace

SaveTransaction::SaveTransaction(DbConnection& connection, int timeoutSeconds, const std::function<void()>& waiting)
    : m_connection(connection)
{
    m_lock = DatabaseBehaviour::of(connection).saveLock();

    m_timeoutMs = qint64(qMax(timeoutSeconds, 0)) * 1000;
    m_waiting = waiting;
    try {
        if (m_lock == Lock::SqliteWrite) {
            auto rs = m_connection.openRecordSet(QStringLiteral("PRAGMA cache_size"));
            m_cacheSizeBefore = rs->eof() ? QString() : QString::number(rs->value(0).toLongLong());
            rs.reset();
            m_connection.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(SqliteCacheKiB));
            // Every statement of the save, the commit waiting for readers included, waits for
            // other connections as long as the save waits for another save, and says so.
            m_busyWait = std::make_unique<DbConnection::BusyWait>(m_connection, int(m_timeoutMs), waiting);
        }
        begin();
        if (!tryLock()) {
            if (waiting)
                waiting();
            waitForLock(timeoutSeconds);
        }
        // Every later statement waits for another session's row or table locks no longer than
        // for the save lock.
        if (m_lock == Lock::PgAdvisory)
            m_connection.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax<qint64>(m_timeoutMs, 1)));
    } catch (const Failure& failure) {
        rollback();
        // Only the server's own word that the lock was not granted in time is a wait that ran
        // out; every other failure, however long it took, is a failed save.
        if (isLockTimeout(failure))
            throw TimedOut{timeoutSeconds};
        throw;
    } catch (...) {
        rollback();
        throw;
    }
}

bool SaveTransaction::isLockTimeout(const Failure& failure) const
{
    switch (m_lock) {
    case Lock::SqliteWrite:
        return sqliteBusy(failure);
    case Lock::PgAdvisory:
        if (pgLockTimeout(failure))
            return true;
        // psqlODBC hands no SQLSTATE through: the server is asked whether another session holds
        // the save lock (a connection that is gone cannot answer, and is a failure).
        if (m_connection.driverName() != QLatin1String("QPSQL"))
            return pgLockHeldElsewhere();
        return false;
    case Lock::SqlServerAppLock:
    case Lock::OracleTable:
    case Lock::Table:
        return serverLockTimeout(failure);
    }
    return false;
}

void SaveTransaction::claim(const QString& selectForUpdate)
{
    claim(selectForUpdate, {});
}

bool SaveTransaction::claim(const QString& selectForUpdate, const std::function<void(const QString&)>& read)
{
    if (m_lock != Lock::PgAdvisory)
        return false;
    // A first look that gives up at once, so that a wait for another session's locks (rows held
    // FOR UPDATE or by an open transaction, LOCK TABLE) is told before it begins; then the wait
    // itself, bounded like every statement of the save.
    m_connection.execute(QStringLiteral("SAVEPOINT dpx_claim"));
    m_connection.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(ClaimGlanceMs));
    try {
        if (read)
            read(selectForUpdate);
        else
            m_connection.openRecordSet(selectForUpdate);
        m_connection.execute(QStringLiteral("RELEASE SAVEPOINT dpx_claim"));
        m_connection.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax<qint64>(m_timeoutMs, 1)));
        return bool(read);
    } catch (const Failure& failure) {
        if (!isLockTimeout(failure))
            throw;
    }
    m_connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT dpx_claim"));
    if (m_waiting)
        m_waiting();
    // Counted on the server: after the wait only the locks are wanted.
    waitUnderLockTimeout(read ? QStringLiteral("select count(*) from ( ") + selectForUpdate +
                                    QStringLiteral(" ) claimed")
                              : selectForUpdate);
    return false;
}

void SaveTransaction::waitUnderLockTimeout(const QString& sql)
{
    // The lock's own time-out, and no statement time-out shorter than it while it waits.
    auto rs = m_connection.openRecordSet(QStringLiteral("SELECT current_setting('statement_timeout')"));
    const QString statementTimeout = rs->eof() ? QStringLiteral("0") : rs->text(0);
    rs.reset();
    m_connection.execute(QStringLiteral("SET LOCAL statement_timeout = 0"));
    m_connection.openRecordSet(sql);
    m_connection.execute(QStringLiteral("SELECT set_config('statement_timeout', '%1', true)")
                             .arg(statementTimeout.contains(QLatin1Char('\'')) ? QStringLiteral("0")
                                                                                : statementTimeout));
}

bool SaveTransaction::pgLockHeldElsewhere() const
{
    try {
        auto rs = m_connection.openRecordSet(
            QStringLiteral(
                "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND classid = 0 "
                "AND objid = %1 AND objsubid = 1 AND pid <> pg_backend_pid()")
                .arg(AdvisoryKey));
        return !rs->eof() && rs->value(0).toInt() > 0;
    } catch (const Failure&) {
        return false;
    }
}

SaveTransaction::~SaveTransaction()
{
    rollback();
}

void SaveTransaction::begin()
{
    if (m_lock == Lock::SqliteWrite)
        return; // the lock is the transaction itself, begun by tryLock()
    m_connection.beginTrans();
    m_open = true;
}

bool SaveTransaction::tryLock()
{
    switch (m_lock) {
    case Lock::SqliteWrite:
        // Waits under the busy handler, which tells of the wait itself.
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
        return true;
    case Lock::PgAdvisory: {
        auto rs = m_connection.openRecordSet(QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(AdvisoryKey));
        return !rs->eof() && rs->value(0).toBool();
    }
    case Lock::SqlServerAppLock: {
        auto rs = m_connection.openRecordSet(
            QStringLiteral("SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = '%1', "
                           "@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 0; SELECT @r")
                .arg(QLatin1String(AppLockResource)));
        return !rs->eof() && rs->value(0).toInt() >= 0;
    }
    case Lock::OracleTable:
        try {
            m_connection.execute(QStringLiteral("LOCK TABLE MATORDER IN EXCLUSIVE MODE NOWAIT"));
            return true;
        } catch (const Failure&) {
            return false;
        }
    case Lock::Table:
        m_connection.execute(QStringLiteral("LOCK TABLE MATORDER IN EXCLUSIVE MODE"));
        return true;
    }
    return false;
}

void SaveTransaction::waitForLock(int timeoutSeconds)
{
    const qint64 ms = qint64(qMax(timeoutSeconds, 0)) * 1000;
    switch (m_lock) {
    case Lock::SqliteWrite:
        return;
    case Lock::PgAdvisory:
        m_connection.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMax<qint64>(ms, 1)));
        waitUnderLockTimeout(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(AdvisoryKey));
        return;
    case Lock::SqlServerAppLock: {
        auto rs = m_connection.openRecordSet(
            QStringLiteral("SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = '%1', "
                           "@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = %2; SELECT @r")
                .arg(QLatin1String(AppLockResource))
                .arg(ms));
        // -1 is the time-out; -2 (cancelled), -3 (deadlock victim) and -999 are failures.
        const int granted = rs->eof() ? -999 : rs->value(0).toInt();
        if (granted == -1)
            throw Failure(1222, QStringLiteral("sp_getapplock: the save lock was not granted in time"));
        if (granted < 0)
            throw Failure(DbConnection::UnspecifiedError,
                          QStringLiteral("sp_getapplock: the save lock was refused (%1)").arg(granted));
        return;
    }
    case Lock::OracleTable:
        m_connection.execute(QStringLiteral("LOCK TABLE MATORDER IN EXCLUSIVE MODE WAIT %1").arg(ms / 1000));
        return;
    case Lock::Table:
        return;
    }
}

void SaveTransaction::commit()
{
    if (!m_open)
        return;
    if (m_lock == Lock::SqliteWrite)
        m_connection.execute(QStringLiteral("COMMIT"));
    else
        m_connection.commitTrans();
    m_open = false;
    restoreSqliteSettings();
}

void SaveTransaction::rollback()
{
    if (m_open) {
        m_open = false;
        try {
            if (m_lock == Lock::SqliteWrite)
                m_connection.execute(QStringLiteral("ROLLBACK"));
            else
                m_connection.rollbackTrans();
        } catch (...) {
        }
    }
    restoreSqliteSettings();
}

void SaveTransaction::restoreSqliteSettings()
{
    m_busyWait.reset();
    // Failures leave a setting as the save had it: harmless, and nothing to tell.
    if (!m_cacheSizeBefore.isEmpty()) {
        try {
            m_connection.execute(QStringLiteral("PRAGMA cache_size = ") + m_cacheSizeBefore);
        } catch (...) {
        }
        m_cacheSizeBefore.clear();
    }
}
