#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class DbConnection;

/**
 * A query read once, first row to last, without the whole result held in memory: a worksheet of
 * a large chain reads hundreds of thousands of lines, and PostgreSQL then hands them over one at
 * a time. Nothing else may run on the connection until the stream is done. Failures throw.
 */
class RowStream
{
public:
    RowStream(DbConnection& connection, const QString& sql);

    /** Moves to the next row; false after the last. */
    bool next();
    QVariant value(int index) const { return m_query.value(index); }
    /** The value as the record sets give it as text (see DbRecordSet::defaultText). */
    QString text(int index) const;

private:
    QSqlQuery m_query;
};
