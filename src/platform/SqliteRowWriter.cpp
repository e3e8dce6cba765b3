#include "platform/SqliteRowWriter.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>

bool SqliteRowWriter::available(DbConnection& connection)
{
    return connection.sqliteHandle() != nullptr;
}

SqliteRowWriter::SqliteRowWriter(DbConnection& connection, const QString& sql)
    : m_db(connection.sqliteHandle())
{
    if (!m_db)
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("not an open SQLite connection"));
    m_stmt = prepare(sql);
    m_parameters = sqlite3_bind_parameter_count(static_cast<sqlite3_stmt*>(m_stmt));
}

SqliteRowWriter::SqliteRowWriter(DbConnection& connection, const QString& head, const QString& tuple)
    : m_db(connection.sqliteHandle()), m_head(head), m_tuple(tuple)
{
    if (!m_db)
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("not an open SQLite connection"));
    // One row's statement first: it is refused as the driver would refuse it, it tells how many
    // values a row has, and it runs the rows that do not fill a group.
    m_stmt = prepare(head + tuple);
    m_parameters = sqlite3_bind_parameter_count(static_cast<sqlite3_stmt*>(m_stmt));
    m_rowsPerStatement = rowsPerStatement(m_db, m_parameters, 64);
}

SqliteRowWriter::~SqliteRowWriter()
{
    sqlite3_finalize(static_cast<sqlite3_stmt*>(m_stmt));
    sqlite3_finalize(static_cast<sqlite3_stmt*>(m_group));
}

int SqliteRowWriter::rowsPerStatement(void* db, int parameters, int cap)
{
    if (parameters <= 0)
        return 1;
    const int limit = sqlite3_limit(static_cast<sqlite3*>(db), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    return std::clamp(limit / parameters, 1, cap);
}

void* SqliteRowWriter::prepare(const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare16_v2(static_cast<sqlite3*>(m_db), sql.utf16(),
                                          int(sql.size() * sizeof(QChar)), &stmt, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(code);
    }
    return stmt;
}

void SqliteRowWriter::text(const QString& value)
{
    // Held as UTF-8 until the row's statement runs: the text SQLite stores is the one the driver's
    // UTF-16 binding gives, without SQLite translating and copying every value itself.
    Value held;
    held.offset = m_texts.size();
    const QChar* units = value.constData();
    const qsizetype size = value.size();
    qsizetype ascii = 0;
    while (ascii < size && units[ascii].unicode() < 0x80)
        ++ascii;
    if (ascii == size) {
        m_texts.resize(held.offset + size);
        char* out = m_texts.data() + held.offset;
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(units[i].unicode());
    } else {
        m_texts += QStringView(value).toUtf8();
    }
    held.size = int(m_texts.size() - held.offset);
    m_values.push_back(held);
}

void SqliteRowWriter::null()
{
    m_values.push_back(Value());
}

void SqliteRowWriter::endRow()
{
    if (qsizetype(m_values.size()) != qsizetype(m_rows + 1) * m_parameters)
        throw Failure(DbConnection::UnspecifiedError,
                      QStringLiteral("a row of %1 values was given %2")
                          .arg(m_parameters)
                          .arg(m_values.size() - qsizetype(m_rows) * m_parameters));
    ++m_rows;
    if (m_rows < m_rowsPerStatement)
        return;
    if (m_rowsPerStatement == 1) {
        run(m_stmt, 0, 1);
    } else {
        if (!m_group) {
            QString sql = m_head;
            for (int r = 0; r < m_rowsPerStatement; ++r) {
                if (r)
                    sql += QStringLiteral(", ");
                sql += m_tuple;
            }
            m_group = prepare(sql);
        }
        run(m_group, 0, m_rows);
    }
    release();
}

void SqliteRowWriter::finish()
{
    // The rows of a group not filled, each on its own, in order.
    for (int r = 0; r < m_rows; ++r)
        run(m_stmt, r, 1);
    release();
}

void SqliteRowWriter::run(void* statement, int firstRow, int rows)
{
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    // Bound where they lie: the texts stay put until the statement has run.
    const qsizetype first = qsizetype(firstRow) * m_parameters;
    const int count = rows * m_parameters;
    int code = SQLITE_OK;
    for (int i = 0; i < count && code == SQLITE_OK; ++i) {
        const Value& value = m_values[first + i];
        code = value.offset < 0 ? sqlite3_bind_null(stmt, i + 1)
                                : sqlite3_bind_text(stmt, i + 1, m_texts.constData() + value.offset,
                                                    value.size, SQLITE_STATIC);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    // Nothing bound may outlive the texts it points into.
    sqlite3_clear_bindings(stmt);
    if (code != SQLITE_DONE && code != SQLITE_ROW && code != SQLITE_OK)
        fail(code);
}

void SqliteRowWriter::release()
{
    m_values.clear();
    m_texts.resize(0); // the space stays for the next rows
    m_rows = 0;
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
