#pragma once

#include "app/NumberText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbConnection;

/**
 * Writes many delivery lines of one date and order number with a fixed number of statements,
 * every value bound: on PostgreSQL the new lines by COPY (through the QPSQL connection's libpq,
 * where it speaks UTF-8) or one INSERT fed by arrays (unnest), the stored ones by one UPDATE fed by
 * arrays; on SQLite through SQLite's own API a prepared INSERT taking 64 lines a step and a prepared
 * UPDATE stepped once per line, or through the driver one
 * INSERT and one UPDATE fed by one bound JSON text (json_each), or, where the SQLite in use has no
 * JSON functions, one prepared INSERT and one prepared UPDATE reused for each line.
 * The rows are those of the per-line procedures: an insert stamps FileDate and UpdDate with the
 * database's current time, an update keeps RNo, the key columns and FileDate and sets Qty,
 * MatPrice, MatNo, Remark (""), and UpdDate. Failures throw.
 */
class MatOrderBulk
{
public:
    struct Row {
        double rno = 0; // updates: the row to rewrite
        QString storeId;
        QString matName;
        QString matNo;
        double qty = 0;
        double price = 0;
    };

    /** How the values reach the statements. */
    enum class Feed {
        Chosen,  // the fastest the connection takes
        Arrays,  // PostgreSQL: one array per value column
        Copy,    // PostgreSQL through QPSQL: new lines by COPY FROM STDIN, updates as Arrays
        Json,    // SQLite: one JSON text, an array of rows
        EachRow, // SQLite: the prepared statement run once per row
        Native,  // SQLite: through SQLite's own API, inserts 64 rows a step, updates one
    };

    MatOrderBulk(DbConnection& connection, const QString& date, const QString& orderNo,
                 Feed feed = Feed::Chosen);

    /** The fastest feed \a connection takes (never Chosen). */
    static Feed feedOf(DbConnection& connection);

    /** Whether the SQLite of \a connection has the JSON functions and UPDATE ... FROM (Feed::Json). */
    static bool sqliteTakesJson(DbConnection& connection);

    /** How the values go in: the feed asked for, or the one chosen for the connection. */
    Feed feed() const { return m_feed; }

    /** Fills \a row with the row \a index as it is written: many rows need no list of their own. */
    using RowSource = std::function<void(qsizetype index, Row& row)>;

    void insert(const QList<Row>& rows);
    void update(const QList<Row>& rows);
    /** The same for \a count rows given one at a time by \a rows, in that order. */
    void insert(qsizetype count, const RowSource& rows);
    void update(qsizetype count, const RowSource& rows);

    /** The most rows one statement is fed with. */
    static constexpr qsizetype ChunkRows = 20000;

    /** Appends \a item to a PostgreSQL array literal being written: ",\"item\"" (see write()). */
    static void appendArrayItem(QString& array, const QString& item);
    /** The text PostgreSQL reads the date literal \a literal (QuotDate) from; null for NULL. */
    static QString dateValue(const QString& literal);
    /** The database's current time (nowFunc) as the text of a timestamp, asked of PostgreSQL:
        within one transaction every row then gets the time the statement would have given it. */
    static QString pgNowText(DbConnection& connection);
    /** What a statement of a save writes for the database's current time: on SQLite the time
        asked once, as a literal, so every row of the save carries the same time, as a server's
        transaction time gives it; elsewhere the time function itself (nowFunc). */
    static QString nowLiteral(DbConnection& connection);

    /** Appends \a item to a JSON text being written as a JSON string. */
    static void appendJsonString(QString& json, const QString& item);

private:
    /** \a value in the number text form (NumText), formatted once per value. */
    const QString& number(double value);
    /** The value \a index of the JSON row the statement is at, for the SELECT over json_each. */
    static QString jsonValue(int index);
    /** Runs \a sql once (arrays, JSON) or once per row, the values of each row bound in order.
        Given a \a tuple, \a sql is an INSERT's head and \a tuple one row's VALUES, which SQLite's
        own API then takes several rows to a statement. */
    void write(const QString& sql, qsizetype count, const RowSource& rows, int columns,
               const std::function<void(const Row&, QString*)>& values, const QString& tuple = QString());
    static RowSource listed(const QList<Row>& rows);
    void copyInsert(qsizetype count, const RowSource& rows);

    DbConnection& m_db;
    Feed m_feed;
    QString m_dateLiteral;
    QString m_orderNoLiteral;
    QString m_date;
    QString m_orderNo;
    QString m_now; // the database's current time
    NumTexts m_numbers;
};
