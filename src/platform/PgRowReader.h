#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

class DbConnection;

/**
 * A query on a QPSQL connection read once, first row to last, as COPY ( query ) TO STDOUT in its
 * text format on the connection's own libpq connection. The driver would hand each row over in a
 * result of its own and make a QVariant of every value; COPY sends the rows in large messages and
 * a value is read where it arrived. For the reads of hundreds of thousands of rows. Offered only
 * where PgCopy is (available()); inside the transaction the connection has open. Nothing else may
 * run on the connection until the rows are done. Failures throw as the driver's statements fail.
 *
 * A value's text is the server's output text of its type: a text column's own characters, the
 * blanks of a CHAR column included, exactly as the driver gives them; a number is read by number().
 */
class PgRowReader
{
public:
    static bool available(DbConnection& connection);

    PgRowReader(DbConnection& connection, const QString& sql);
    /** Rows not read are read and dropped, so the connection is free again. */
    ~PgRowReader();
    PgRowReader(const PgRowReader&) = delete;
    PgRowReader& operator=(const PgRowReader&) = delete;

    /** Moves to the next row; false after the last. */
    bool next();
    /** The value's bytes (UTF-8), not copied, valid until next(); a null is empty. */
    QByteArray key(int index) const;
    /** The value as text; a null is a null QString. */
    QString text(int index) const;
    /** The value read as a number; a null, or a text that is none, is 0. */
    double number(int index) const;

private:
    void split(char* row, int size);
    [[noreturn]] void fail(const QString& what);

    void* m_conn = nullptr; // PGconn
    char* m_row = nullptr;  // libpq's buffer of the current row, unescaped in place
    bool m_open = false;
    struct Field {
        int start = 0;
        int size = -1; // -1: null
    };
    QVarLengthArray<Field, 16> m_fields;
};
