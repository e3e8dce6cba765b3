#include "platform/PgCopy.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <libpq-fe.h>
#include <optional>

namespace
{

// About a megabyte of UTF-8 a message: large enough that the calls cost nothing, small enough
// that a chain's day never sits in memory twice.
constexpr qsizetype SendChars = 512 * 1024;

PGconn* pgConnOf(DbConnection& connection)
{
    if (connection.driverName() != QLatin1String("QPSQL"))
        return nullptr;
    const QSqlDatabase db = connection.database();
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt names the pointer by libpq's struct or by its typedef, as its headers saw it.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

QString textOf(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}

Failure failureOf(PGresult* result, PGconn* conn, const QString& what)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = textOf(result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    return DbConnection::failureOf(QSqlError(
        QStringLiteral("QPSQL: ") + what, message.isEmpty() ? textOf(PQerrorMessage(conn)) : message,
        QSqlError::StatementError, state ? QString::fromLatin1(state) : QString()));
}

} // namespace

bool PgCopy::available(DbConnection& connection)
{
    PGconn* conn = pgConnOf(connection);
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return false;
    // A statement the driver has not read to its end would be broken off by the COPY.
    const PGTransactionStatusType status = PQtransactionStatus(conn);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return false;
    return std::strcmp(pg_encoding_to_char(PQclientEncoding(conn)), "UTF8") == 0;
}

PgCopy::PgCopy(DbConnection& connection, const QString& copyFromStdin) : m_conn(pgConnOf(connection))
{
    auto* conn = static_cast<PGconn*>(m_conn);
    if (!conn)
        throw Failure(DbConnection::UnspecifiedError, QStringLiteral("COPY: not a PostgreSQL connection"));
    PGresult* result = PQexec(conn, copyFromStdin.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_COPY_IN) {
        const Failure failure = failureOf(result, conn, QStringLiteral("Unable to start COPY"));
        PQclear(result);
        // Whatever else the statement answered is read, so the connection is free again.
        while (PGresult* rest = PQgetResult(conn))
            PQclear(rest);
        throw failure;
    }
    PQclear(result);
    m_open = true;
    m_rows.reserve(SendChars + 4096);
}

PgCopy::~PgCopy()
{
    if (!m_open)
        return;
    auto* conn = static_cast<PGconn*>(m_conn);
    PQputCopyEnd(conn, "abandoned");
    while (PGresult* rest = PQgetResult(conn))
        PQclear(rest);
}

QString PgCopy::escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void PgCopy::startField()
{
    if (!m_first)
        m_rows += QLatin1Char('\t');
    m_first = false;
}

void PgCopy::text(const QString& value)
{
    startField();
    const bool plain = std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r');
    });
    m_rows += plain ? value : escaped(value);
}

void PgCopy::null()
{
    startField();
    m_rows += QLatin1String("\\N");
}

void PgCopy::endRow()
{
    m_rows += QLatin1Char('\n');
    m_first = true;
    // Sent at a row's end only: a character's two halves never go in two messages.
    if (m_rows.size() >= SendChars)
        send();
}

void PgCopy::send()
{
    if (m_rows.isEmpty())
        return;
    const QByteArray bytes = m_rows.toUtf8();
    m_rows.clear();
    if (PQputCopyData(static_cast<PGconn*>(m_conn), bytes.constData(), int(bytes.size())) != 1)
        fail(QStringLiteral("Unable to send COPY data"));
}

void PgCopy::finish()
{
    auto* conn = static_cast<PGconn*>(m_conn);
    send();
    m_open = false;
    if (PQputCopyEnd(conn, nullptr) != 1)
        fail(QStringLiteral("Unable to end COPY"));
    // The first answer is the COPY's own; the rest, if any, are read so the connection is free.
    PGresult* result = PQgetResult(conn);
    std::optional<Failure> failure;
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        failure = failureOf(result, conn, QStringLiteral("Unable to copy rows"));
    PQclear(result);
    while (PGresult* rest = PQgetResult(conn))
        PQclear(rest);
    if (failure)
        throw *failure;
}

void PgCopy::fail(const QString& what)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    const Failure failure = failureOf(nullptr, conn, what);
    if (m_open) {
        m_open = false;
        PQputCopyEnd(conn, "abandoned");
    }
    // The server's own word on why, when it gave one, says more than the send's.
    PGresult* result = PQgetResult(conn);
    const bool told = result && PQresultStatus(result) == PGRES_FATAL_ERROR;
    const Failure server = told ? failureOf(result, conn, what) : failure;
    PQclear(result);
    while (PGresult* rest = PQgetResult(conn))
        PQclear(rest);
    throw server;
}
