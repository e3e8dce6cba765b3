#pragma once

#include "db/Dialect.h"
#include "db/TextComparison.h"

#include <optional>

class DbConnection;

/**
 * How the database a connection reached behaves, in one place: its dialect (the current time, the
 * identity of a new row), how a save locks it, whether many rows can be fed to one statement,
 * whether its planner needs a hint, and how it compares the texts the program matches in memory.
 * Learned from the connection the first time a command asks and kept with it until it is opened
 * again, so every command holding a connection asks it and none reads the global database type.
 */
class DatabaseBehaviour
{
public:
    /** The lock a save of delivery orders takes (see SaveTransaction). */
    enum class SaveLock { SqliteWrite, PgAdvisory, SqlServerAppLock, OracleTable, Table };

    /** The behaviour of \a connection's database; the object lives as long as the connection stays open. */
    static DatabaseBehaviour& of(DbConnection& connection);

    const DialectRow& dialect() const { return m_dialect; }
    /** The SQL expression of the current date and time (NowFunc of this database). */
    const QString& nowFunc() const { return m_dialect.nowFunc; }
    /** The query that gives the identity of the row just inserted on this connection. */
    const QString& identitySql() const { return m_dialect.identitySQL; }

    SaveLock saveLock() const { return m_saveLock; }
    /** True where one statement can take every row of a save as bound values (SQLite, PostgreSQL). */
    bool feedsRowsInBulk() const
    {
        return m_saveLock == SaveLock::SqliteWrite || m_saveLock == SaveLock::PgAdvisory;
    }
    /**
     * True where the planner has no statistics to weigh indexes by (SQLite): a query that must not
     * walk an index it would pick blindly says so in its SQL.
     */
    bool plansWithoutStatistics() const { return m_saveLock == SaveLock::SqliteWrite; }

    /**
     * True where a connection is a server process of its own that starts with nothing loaded
     * (PostgreSQL): its first statement on a table fills its catalog caches and maps every page of
     * the shared buffers it touches, which the same statement later finds done.
     */
    bool connectionsStartCold() const { return m_saveLock == SaveLock::PgAdvisory; }
    /** How the tables compare texts: asked of the server the first time, then kept. */
    const TextComparison& texts();

    /**
     * True when the database has the delivery history table MATORDERLOG with the columns the
     * program writes (see DeliveryHistory). A table with other columns is told once and then
     * left alone, so saving goes on without a history. Asked outside any transaction, then kept.
     */
    bool keepsDeliveryHistory();

private:
    explicit DatabaseBehaviour(DbConnection& connection);

    DbConnection& m_connection;
    DialectRow m_dialect;
    SaveLock m_saveLock = SaveLock::Table;
    std::optional<TextComparison> m_texts;
    std::optional<bool> m_history;
};
