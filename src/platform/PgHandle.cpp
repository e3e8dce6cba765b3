/*
 * Finds the libpq connection beneath a QPSQL DbConnection and runs COPY statements on it. of()
 * reads the driver's handle QVariant and returns the PGconn pointer only when both the driver name
 * and the handle's type name match, and idleUtf8() and startCopy() both start from it. startCopy()
 * sends the statement with PQexec. On any answer other than the expected COPY state, it builds a
 * Failure through failureOf(), drains what is left, and throws. drain() reads the remaining
 * results so that the connection can take a statement again.
 */
#include "platform/PgHandle.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cstring>
#include <libpq-fe.h>

namespace
{

QString textOf(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}

} // namespace

PGconn* pghandle::of(DbConnection& connection)
{
    if (connection.driverName() != QLatin1String("QPSQL"))
        return nullptr;
    const QSqlDatabase db = connection.database();
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt names the pointer by libpq's struct or by its typedef, as its headers saw it.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The QVariant holds the pointer itself, so constData() points at a PGconn*, which is
    // dereferenced here.
    return *static_cast<PGconn* const*>(handle.constData());
}

bool pghandle::idleUtf8(DbConnection& connection)
{
    PGconn* conn = of(connection);
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return false;
    // A statement the driver has not read to its end would be broken off by a COPY.
    const PGTransactionStatusType status = PQtransactionStatus(conn);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return false;
    // Only a client encoding named "UTF8" passes; any other encoding gives false.
    return std::strcmp(pg_encoding_to_char(PQclientEncoding(conn)), "UTF8") == 0;
}

Failure pghandle::failureOf(PGresult* result, PGconn* conn, const QString& what)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A trimmed message that is empty, for example from a null result, falls back to the
    // connection's own message below.
    const QString message = textOf(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    return DbConnection::failureOf(QSqlError(
        QStringLiteral("QPSQL: ") + what, message.isEmpty() ? textOf(PQerrorMessage(conn)) : message,
        QSqlError::StatementError, state ? QString::fromLatin1(state) : QString()));
}

PGconn* pghandle::startCopy(DbConnection& connection, const QByteArray& statement, bool inbound,
                            const QString& what)
{
    PGconn* conn = of(connection);
    if (!conn)
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("COPY: not a PostgreSQL connection"));
    PGresult* result = PQexec(conn, statement.constData());
    // A null result from PQexec has the status PGRES_FATAL_ERROR, so it takes this branch too.
    if (PQresultStatus(result) != (inbound ? PGRES_COPY_IN : PGRES_COPY_OUT)) {
        // The Failure is built before PQclear because it reads the result's fields.
        const Failure failure = failureOf(result, conn, what);
        PQclear(result);
        // Whatever else the statement answered is read, so the connection is free again.
        drain(conn);
        throw failure;
    }
    PQclear(result);
    return conn;
}

void pghandle::drain(PGconn* conn)
{
    // PQgetResult returns null once nothing is left, which ends the loop.
    while (PGresult* rest = PQgetResult(conn))
        PQclear(rest);
}
