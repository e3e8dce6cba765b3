#include "db/DatabaseBehaviour.h"

#include "platform/DbConnection.h"

#include <memory>

DatabaseBehaviour::DatabaseBehaviour(DbConnection& connection)
    : m_connection(connection), m_dialect(DialectOf(connection))
{
    // The lock of the database this connection reached, whatever the main connection's dialect.
    if (connection.driverName() == QLatin1String("QSQLITE"))
        m_saveLock = SaveLock::SqliteWrite;
    else if (m_dialect.dbType == QLatin1String("PG_SQL"))
        m_saveLock = SaveLock::PgAdvisory;
    else if (m_dialect.dbType == QLatin1String("MS_SQL"))
        m_saveLock = SaveLock::SqlServerAppLock;
    else if (m_dialect.dbType == QLatin1String("ORACLE"))
        m_saveLock = SaveLock::OracleTable;
}

DatabaseBehaviour& DatabaseBehaviour::of(DbConnection& connection)
{
    // Kept with the connection, which forgets it when it is opened again (perhaps elsewhere).
    using Kept = std::shared_ptr<DatabaseBehaviour>;
    if (const auto* kept = std::any_cast<Kept>(&connection.learned()))
        return **kept;
    Kept behaviour(new DatabaseBehaviour(connection));
    connection.learned() = behaviour;
    return *behaviour;
}

const TextComparison& DatabaseBehaviour::texts()
{
    if (!m_texts)
        m_texts = TextComparison::probe(m_connection);
    return *m_texts;
}
