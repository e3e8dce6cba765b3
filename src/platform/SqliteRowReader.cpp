#include "platform/SqliteRowReader.h"

#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace
{

// The failure the driver's own statement would have raised: its words, SQLite's message and code.
Failure failureOf(void* db, const char* what, int code, QSqlError::ErrorType type)
{
    const QString message =
        QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(static_cast<sqlite3*>(db))));
    return DbConnection::failureOf(
        QSqlError(QString::fromLatin1(what), message, type, QString::number(code)));
}

} // namespace

SqliteRowReader::SqliteRowReader(DbConnection& connection, const QString& sql) : m_db(connection.sqliteHandle())
{
    if (!connection.isOpen() || !m_db)
        throw Failure(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    const QString text = DbConnection::sqliteText(sql);
    const int rc = sqlite3_prepare16_v2(static_cast<sqlite3*>(m_db), text.constData(),
                                        int((text.size() + 1) * sizeof(QChar)), &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw failureOf(m_db, "Unable to execute statement", rc, QSqlError::StatementError);
    }
}

SqliteRowReader::~SqliteRowReader()
{
    sqlite3_finalize(m_statement);
}

bool SqliteRowReader::next()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // A failure in the middle of the rows ends them as well: it must not pass for their end.
    const int code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_reset(m_statement);
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (rc != SQLITE_DONE)
        throw failureOf(m_db, "Unable to fetch row", code != SQLITE_OK ? code : rc,
                        QSqlError::ConnectionError);
    return false;
}

QByteArray SqliteRowReader::key(int index) const
{
    // A text's own bytes, read in place; a number, rare in a text column, is told by its text.
    // Reading a number as text would convert it where SQLite keeps it, and its type with it.
    const int type = sqlite3_column_type(m_statement, index);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return text(index).toUtf8();
    const auto* bytes = static_cast<const char*>(
        type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(m_statement, index))
                            : sqlite3_column_blob(m_statement, index));
    return QByteArray::fromRawData(bytes ? bytes : "", sqlite3_column_bytes(m_statement, index));
}

QString SqliteRowReader::text(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_FLOAT:
        return DbRecordSet::defaultText(QVariant(sqlite3_column_double(m_statement, index)));
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(m_statement, index));
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(m_statement, index)),
                                 sqlite3_column_bytes(m_statement, index));
    default:
        // Read as the bytes key() reads, so that a key taken before stays valid.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index)),
                                 sqlite3_column_bytes(m_statement, index));
    }
}

bool SqliteRowReader::number(int index, double& value) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_NULL:
        value = 0;
        return true;
    case SQLITE_INTEGER:
        value = double(sqlite3_column_int64(m_statement, index));
        return true;
    case SQLITE_FLOAT:
        value = sqlite3_column_double(m_statement, index);
        return true;
    default:
        return false;
    }
}
