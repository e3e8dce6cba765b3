#include "platform/RowStream.h"

#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QSqlError>

RowStream::RowStream(DbConnection& connection, const QString& sql) : m_query(connection.database())
{
    if (!connection.isOpen())
        throw Failure(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    m_query.setForwardOnly(true);
    m_query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    const bool sqlite = connection.driverName() == QLatin1String("QSQLITE");
    if (!m_query.exec(sqlite ? DbConnection::sqliteText(sql) : sql))
        throw DbConnection::failureOf(m_query.lastError());
}

bool RowStream::next()
{
    if (m_query.next())
        return true;
    // A failure in the middle of the rows ends them as well: it must not pass for their end.
    if (m_query.lastError().isValid())
        throw DbConnection::failureOf(m_query.lastError());
    return false;
}

QString RowStream::text(int index) const
{
    return DbRecordSet::defaultText(value(index));
}
