#pragma once

#include <QByteArray>
#include <QString>

class DbConnection;
struct sqlite3_stmt;

/**
 * A query on an SQLite connection read once, first row to last, straight from SQLite's own
 * statement: a value is read where SQLite keeps it, in the form asked for, and no row is copied
 * into QVariants first. For the reads of hundreds of thousands of rows whose texts repeat a few
 * thousand names. Nothing else may run on the connection until the rows are done. Failures throw
 * as the connection's own statements fail.
 */
class SqliteRowReader
{
public:
    SqliteRowReader(DbConnection& connection, const QString& sql);
    ~SqliteRowReader();
    SqliteRowReader(const SqliteRowReader&) = delete;
    SqliteRowReader& operator=(const SqliteRowReader&) = delete;

    /** Moves to the next row; false after the last. */
    bool next();
    /**
     * Bytes that are equal when the texts of two values are: a text's own bytes, not copied
     * (QByteArray::fromRawData), valid until next().
     */
    QByteArray key(int index) const;
    /** The value as the record sets give it as text (see DbRecordSet::defaultText). */
    QString text(int index) const;
    /**
     * True when SQLite holds the value as a number or null, put into \a value (a null as 0);
     * false for a text or blob, which only its text() tells the worth of.
     */
    bool number(int index, double& value) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    void* m_db = nullptr;
};
