#include "platform/SqliteRowWriter.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QSqlError>

#include <sqlite3.h>

bool SqliteRowWriter::available(DbConnection& connection)
{
    return connection.sqliteHandle() != nullptr;
}

SqliteRowWriter::SqliteRowWriter(DbConnection& connection, const QString& sql) : m_db(connection.sqliteHandle())
{
    if (!m_db)
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("not an open SQLite connection"));
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare16_v2(static_cast<sqlite3*>(m_db), sql.utf16(),
                                          int(sql.size() * sizeof(QChar)), &stmt, nullptr);
    m_stmt = stmt;
    if (code != SQLITE_OK)
        fail(code);
}

SqliteRowWriter::~SqliteRowWriter()
{
    sqlite3_finalize(static_cast<sqlite3_stmt*>(m_stmt));
}

void SqliteRowWriter::text(const QString& value)
{
    // Bound as the driver binds a QString: UTF-16, copied, an empty text for a null one.
    const int code = sqlite3_bind_text16(static_cast<sqlite3_stmt*>(m_stmt), m_next++,
                                         value.isNull() ? static_cast<const void*>(u"")
                                                        : static_cast<const void*>(value.utf16()),
                                         int(value.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteRowWriter::null()
{
    const int code = sqlite3_bind_null(static_cast<sqlite3_stmt*>(m_stmt), m_next++);
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteRowWriter::endRow()
{
    auto* stmt = static_cast<sqlite3_stmt*>(m_stmt);
    m_next = 1;
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        fail(code);
}

void SqliteRowWriter::fail(int code)
{
    auto* db = static_cast<sqlite3*>(m_db);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DbConnection::failureOf(QSqlError(QStringLiteral("QSQLITE: Unable to write rows"), message,
                                            QSqlError::StatementError,
                                            QString::number(extended ? extended : code)));
}
