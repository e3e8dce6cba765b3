#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class DbConnection;

/**
 * Many rows through prepared SQLite statements on the connection's own sqlite3 handle: no Qt value
 * per cell and no JSON text to take apart again, inside whatever transaction the connection has
 * open. The values of a row are given in order as texts or NULL, as the driver binds a QString;
 * the columns' affinities then store them as the driver's own statements would.
 *
 * Given one statement, it runs once per row. Given an INSERT's head and one row's VALUES tuple,
 * the rows go in several to a statement, in the order given, and finish() runs the last ones:
 * a statement's set-up and its AUTOINCREMENT bookkeeping are paid once per group, not per row.
 * Failures throw Failure with SQLite's extended result code.
 */
class SqliteRowWriter
{
public:
    /** Whether \a connection takes rows this way: QSQLITE, its handle at hand. */
    static bool available(DbConnection& connection);

    /** Prepares \a sql, whose parameters are the values of a row; throws when SQLite refuses it. */
    SqliteRowWriter(DbConnection& connection, const QString& sql);
    /**
     * Rows of an INSERT: \a head up to and including VALUES, \a tuple one row's parenthesised
     * values, whose parameters are the row's values. finish() must follow the last row.
     */
    SqliteRowWriter(DbConnection& connection, const QString& head, const QString& tuple);
    ~SqliteRowWriter();

    SqliteRowWriter(const SqliteRowWriter&) = delete;
    SqliteRowWriter& operator=(const SqliteRowWriter&) = delete;

    /** The next value of the row: \a value as a text (a null QString is an empty text). */
    void text(const QString& value);
    /** The next value of the row: NULL. */
    void null();
    /** Ends the row: runs the statement for it, or for the group it completes. */
    void endRow();
    /** Runs the rows not yet run (an INSERT's last group); nothing for one statement per row. */
    void finish();

private:
    /** Rows an INSERT takes in one statement: at most \a cap, within SQLite's parameter limit. */
    static int rowsPerStatement(void* db, int parameters, int cap);

    struct Value {
        qsizetype offset = -1; // into m_texts; -1 for NULL
        int size = 0;
    };

    void* prepare(const QString& sql);
    void run(void* stmt, int firstRow, int rows);
    void release();
    [[noreturn]] void fail(int code);

    void* m_db = nullptr;    // sqlite3
    void* m_stmt = nullptr;  // sqlite3_stmt: one row
    void* m_group = nullptr; // sqlite3_stmt: a full group of rows, prepared when first wanted
    QString m_head;          // an INSERT's head and tuple, for the last, shorter group
    QString m_tuple;
    int m_rowsPerStatement = 1;
    int m_parameters = 0; // a row's
    int m_rows = 0;       // rows held, not yet run
    std::vector<Value> m_values;
    QByteArray m_texts; // the held values' UTF-8, bound without a copy
};
