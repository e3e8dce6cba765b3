#pragma once

class DbConnection;

/**
 * The transaction a save of delivery orders runs in. It also keeps two workstations from saving
 * at once: the second waits until the first has committed and then finds the first one's lines,
 * so it updates them instead of inserting the same line twice. This holds on databases created
 * without our unique index too. SQLite takes its write lock at the start (BEGIN IMMEDIATE);
 * PostgreSQL takes a transaction-scoped advisory lock. Rolls back unless committed.
 */
class SaveTransaction {
public:
    explicit SaveTransaction(DbConnection& connection);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    void commit();
    /** Rolls back now; failures of the rollback itself are ignored (the connection drops the work). */
    void rollback();

    /** The advisory lock key delivery-order saves share on PostgreSQL. */
    static constexpr long long AdvisoryKey = 7030001;

private:
    DbConnection& m_connection;
    bool m_sqliteStatements = false;
    bool m_open = false;
};
