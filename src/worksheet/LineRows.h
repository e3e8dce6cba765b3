#pragma once

#include "app/NumberText.h"
#include "platform/DbConnection.h"
#include "platform/PgRowReader.h"
#include "platform/RowStream.h"
#include "platform/SqliteRowReader.h"

#include <QByteArray>
#include <QString>

/**
 * The reads of hundreds of thousands of rows whose texts repeat a few thousand names, through the
 * fastest reader the connection offers: SQLite's own statement, PostgreSQL's COPY, or the driver's
 * statement for the rest. Each reader offers the same members to a generic reading function:
 *   next()         moves to the next row; false after the last;
 *   key(i)         a value equal exactly when the texts of two values are, valid until next();
 *   kept(key)      a key copied, to outlive the row;
 *   text(i)        the value as text (a text column's characters as the driver gives them);
 *   number(i)      the value as a number, as NumVal reads it.
 * Nothing else may run on the connection until the rows are done; failures throw.
 */
namespace linerows
{

class Streamed
{
public:
    Streamed(DbConnection& connection, const QString& sql) : m_rows(connection, sql) {}
    bool next() { return m_rows.next(); }
    QString key(int index) const { return m_rows.text(index); }
    static QString kept(const QString& key) { return key; }
    QString text(int index) const { return m_rows.text(index); }
    double number(int index) const { return NumVal(m_rows.value(index)); }

private:
    RowStream m_rows;
};

class Sqlite
{
public:
    Sqlite(DbConnection& connection, const QString& sql) : m_rows(connection, sql) {}
    bool next() { return m_rows.next(); }
    QByteArray key(int index) const { return m_rows.key(index); }
    static QByteArray kept(const QByteArray& key) { return QByteArray(key.constData(), key.size()); }
    QString text(int index) const { return m_rows.text(index); }
    double number(int index) const
    {
        double value = 0;
        return m_rows.number(index, value) ? value : NumVal(m_rows.text(index));
    }

private:
    SqliteRowReader m_rows;
};

class Pg
{
public:
    Pg(DbConnection& connection, const QString& sql) : m_rows(connection, sql) {}
    bool next() { return m_rows.next(); }
    QByteArray key(int index) const { return m_rows.key(index); }
    static QByteArray kept(const QByteArray& key) { return QByteArray(key.constData(), key.size()); }
    QString text(int index) const { return m_rows.text(index); }
    double number(int index) const { return m_rows.number(index); }

private:
    PgRowReader m_rows;
};

/** Runs \a sql and hands its reader to \a read (a function taking any of the readers above). */
template <typename Read> void read(DbConnection& connection, const QString& sql, Read&& read)
{
    if (connection.sqliteHandle()) {
        Sqlite rows(connection, sql);
        read(rows);
    } else if (PgRowReader::available(connection)) {
        Pg rows(connection, sql);
        read(rows);
    } else {
        Streamed rows(connection, sql);
        read(rows);
    }
}

} // namespace linerows
