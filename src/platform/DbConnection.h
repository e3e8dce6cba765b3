#pragma once

#include "platform/DbTarget.h"
#include "platform/Failure.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <any>
#include <functional>
#include <memory>

class DbRecordSet;

class QSqlError;

/**
 * One database connection opened from an ADO-style connection string (see DbTarget): provider
 * name, connection and command time-outs, statements with the rows they affected, forward
 * record sets, one command with a bound text parameter. Every failure throws Failure with the
 * driver's native code and text. Each object owns its own Qt connection.
 */
class DbConnection
{
public:
    /** ADO's "Unspecified error", for driver errors whose native code is not a number. */
    static constexpr long UnspecifiedError = -2147467259;

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    void setConnectionString(const QString& text) { m_connectionString = text; }
    const QString& connectionString() const { return m_connectionString; }
    /** Seconds an open may take; 0 = no limit. */
    void setConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }
    int connectionTimeout() const { return m_connectionTimeout; }
    /** Seconds a statement may take; 0 = no limit. Set before open. */
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }

    /** Opens with the connection string, closing first when open. */
    void open();
    void close();
    bool isOpen() const;

    /** The provider name as the client reports it ("SQLite", "PostgreSQL", "MSDASQL.1" ...). */
    QString provider() const;
    /** The Qt driver in use ("QSQLITE", "QPSQL", "QODBC"). */
    QString driverName() const { return m_target.qtDriver; }
    /** The file, or host and database, the connection reaches. */
    QString dataSource() const { return m_target.dataSource; }

    /** Runs a statement; the number of rows it affected (-1 when the driver cannot tell). */
    long execute(const QString& sql);
    /** Runs a query; the record set stands on its first row (or at its end when empty). */
    std::unique_ptr<DbRecordSet> openRecordSet(const QString& sql);
    /** Runs a query with one "?" bound to \a text. */
    std::unique_ptr<DbRecordSet> openRecordSet(const QString& sql, const QString& text);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();

    QSqlDatabase database() const { return m_db; }
    /** A forward-only statement prepared on this connection, for values bound one by one; throws on failure.
     */
    QSqlQuery preparedQuery(const QString& sql);

    /**
     * What the program learned of the database through this connection (how it compares texts,
     * say), kept until the connection is opened again: the tables' definitions are taken not to
     * change while a program is connected.
     */
    std::any& learned() { return m_learned; }

    /**
     * For its life, a statement of the connection that meets another connection's lock on an
     * SQLite file waits for it up to \a timeoutMs, and \a waiting is called once when the first
     * wait begins, so that it can be told; past the time-out the statement fails with SQLITE_BUSY.
     * Nests; the connection's own busy time-out is back afterwards. Other databases: nothing.
     */
    class BusyWait
    {
    public:
        BusyWait(DbConnection& connection, int timeoutMs, std::function<void()> waiting = {});
        ~BusyWait();
        BusyWait(const BusyWait&) = delete;
        BusyWait& operator=(const BusyWait&) = delete;

    private:
        static int onBusy(void* self, int count);

        DbConnection& m_connection;
        void* m_sqlite = nullptr;
        BusyWait* m_outer = nullptr;
        int m_timeoutMs;
        std::function<void()> m_waiting;
        QElapsedTimer m_clock;
    };

    /** The Failure a driver error becomes: native code when numeric, its text with the code. */
    static Failure failureOf(const QSqlError& error);
    /** The text SQLite is given for \a sql: its keyword LEFT called as a function is quoted. */
    static QString sqliteText(const QString& sql);
    /** The open SQLite connection's own handle (sqlite3*); nullptr for other databases. */
    void* sqliteHandle() const;

private:
    QString prepared(const QString& sql) const;
    bool forwardOnly() const;
    void afterOpen();
    /** True when the open connection leads to PostgreSQL (natively or through its ODBC driver). */
    bool reachesPostgres() const;
    /** Checks that the session reads strings the standard way; throws when it does not. */
    void requireStandardStrings();

    QString m_name;
    QString m_connectionString;
    BusyWait* m_busyWait = nullptr;
    std::any m_learned;
    int m_busyTimeoutMs = 0;
    int m_connectionTimeout = 15;
    int m_commandTimeout = 30;
    DbTarget m_target;
    QSqlDatabase m_db;
};
