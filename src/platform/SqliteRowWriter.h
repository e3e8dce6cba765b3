#pragma once

#include <QString>

class DbConnection;

/**
 * Many rows through one prepared SQLite statement, stepped once per row on the connection's own
 * sqlite3 handle: no Qt value per cell and no JSON text to take apart again, inside whatever
 * transaction the connection has open. The values of a row are bound in order as texts or NULL,
 * as the driver binds a QString; the columns' affinities then store them as the driver's own
 * statements would. Failures throw Failure with SQLite's extended result code.
 */
class SqliteRowWriter
{
public:
    /** Whether \a connection takes rows this way: QSQLITE, its handle at hand. */
    static bool available(DbConnection& connection);

    /** Prepares \a sql, whose parameters are the values of a row; throws when SQLite refuses it. */
    SqliteRowWriter(DbConnection& connection, const QString& sql);
    ~SqliteRowWriter();

    SqliteRowWriter(const SqliteRowWriter&) = delete;
    SqliteRowWriter& operator=(const SqliteRowWriter&) = delete;

    /** The next value of the row: \a value as a text (a null QString is an empty text). */
    void text(const QString& value);
    /** The next value of the row: NULL. */
    void null();
    /** Runs the statement for the row's values. */
    void endRow();

private:
    [[noreturn]] void fail(int code);

    void* m_db = nullptr;   // sqlite3
    void* m_stmt = nullptr; // sqlite3_stmt
    int m_next = 1;         // the next parameter
};
