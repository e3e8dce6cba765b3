#pragma once

#include <QString>

class DbConnection;

/**
 * Rows sent to PostgreSQL by COPY ... FROM STDIN in its text format, on the QPSQL connection's own
 * libpq connection: inside the transaction the connection has open, without a statement per row
 * or an array literal per column. Every value is escaped for the text format (backslash, tab,
 * newline, carriage return) and goes as UTF-8, so the way is only offered where the connection's
 * client encoding is UTF8; a null is \N. The server reads each value with its column's own input
 * function, as it reads a quoted literal or a bound text. Failures throw Failure with the server's
 * SQLSTATE as its native code, like the driver's own.
 */
class PgCopy
{
public:
    /** Whether \a connection takes rows this way: QPSQL with its libpq connection at hand, UTF8,
        and no statement of the driver still running on it. */
    static bool available(DbConnection& connection);

    /** Starts \a copyFromStdin ("COPY t ( a, b ) FROM STDIN"); throws when the server refuses it. */
    PgCopy(DbConnection& connection, const QString& copyFromStdin);
    /** A COPY never finished is abandoned: the server keeps none of its rows. */
    ~PgCopy();

    PgCopy(const PgCopy&) = delete;
    PgCopy& operator=(const PgCopy&) = delete;

    /** The next value of the row: \a value as it is (a null QString is an empty text, not NULL). */
    void text(const QString& value);
    /** The next value of the row: NULL. */
    void null();
    /** Ends the row. */
    void endRow();
    /** Sends what is left and ends the COPY: the rows are in, or it throws. */
    void finish();

    /** \a value escaped for the text format, as text() sends it. */
    static QString escaped(const QString& value);

private:
    void startField();
    void send();
    [[noreturn]] void fail(const QString& what);

    void* m_conn = nullptr; // PGconn
    QString m_rows;         // written, not yet sent
    bool m_first = true;    // the next value is the first of its row
    bool m_open = false;
};
