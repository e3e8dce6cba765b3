#pragma once

#include <QString>

class DbConnection;
class Failure;
struct pg_conn;
struct pg_result;

/**
 * The libpq connection under a QPSQL connection, for the ways the driver does not offer (COPY),
 * and the failures of libpq calls worded as the driver words its own.
 */
namespace pghandle
{

/** The connection's PGconn, or null when it is not QPSQL or its handle is not at hand. */
pg_conn* of(DbConnection& connection);

/** Whether \a connection is open on a PGconn, idle or in a transaction with no statement of the
    driver still running, and speaks UTF8. */
bool idleUtf8(DbConnection& connection);

/** The failure of \a result (or of the connection, when null), as the driver reports its own:
    the server's SQLSTATE as its native code. */
Failure failureOf(pg_result* result, pg_conn* conn, const QString& what);

/**
 * Runs \a statement, a COPY, on \a connection's PGconn and returns it once the server is ready to
 * take or send the rows (\a inbound: COPY ... FROM STDIN). Throws when the connection is not
 * PostgreSQL's or the server refuses the statement (reported as \a what), leaving it free again.
 */
pg_conn* startCopy(DbConnection& connection, const QByteArray& statement, bool inbound, const QString& what);

/** Reads and drops whatever the connection still has to answer, so it is free again. */
void drain(pg_conn* conn);

} // namespace pghandle
