#include "worksheet/SaveTransaction.h"

#include "app/globals.h"
#include "platform/DbConnection.h"

SaveTransaction::SaveTransaction(DbConnection& connection) : m_connection(connection)
{
    m_sqliteStatements = connection.driverName() == QLatin1String("QSQLITE");
    if (m_sqliteStatements) {
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
        return;
    }
    m_connection.beginTrans();
    m_open = true;
    if (DBType == QLatin1String("PG_SQL")) {
        m_connection.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(AdvisoryKey));
    }
}

SaveTransaction::~SaveTransaction()
{
    rollback();
}

void SaveTransaction::commit()
{
    if (!m_open)
        return;
    if (m_sqliteStatements)
        m_connection.execute(QStringLiteral("COMMIT"));
    else
        m_connection.commitTrans();
    m_open = false;
}

void SaveTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        if (m_sqliteStatements)
            m_connection.execute(QStringLiteral("ROLLBACK"));
        else
            m_connection.rollbackTrans();
    } catch (...) {
    }
}
