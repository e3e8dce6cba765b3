#include "platform/PgCopy.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"
#include "platform/PgHandle.h"

#include <algorithm>
#include <libpq-fe.h>
#include <optional>

namespace
{

// About a megabyte of UTF-8 a message: large enough that the calls cost nothing, small enough
// that a chain's day never sits in memory twice.
constexpr qsizetype SendChars = 512 * 1024;

} // namespace

bool PgCopy::available(DbConnection& connection)
{
    return pghandle::idleUtf8(connection);
}

PgCopy::PgCopy(DbConnection& connection, const QString& copyFromStdin)
    : m_conn(pghandle::startCopy(connection, copyFromStdin.toUtf8(), true,
                                 QStringLiteral("Unable to start COPY")))
{
    m_open = true;
    m_rows.reserve(SendChars + 4096);
}

PgCopy::~PgCopy()
{
    if (!m_open)
        return;
    auto* conn = static_cast<PGconn*>(m_conn);
    PQputCopyEnd(conn, "abandoned");
    pghandle::drain(conn);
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
        failure = pghandle::failureOf(result, conn, QStringLiteral("Unable to copy rows"));
    PQclear(result);
    pghandle::drain(conn);
    if (failure)
        throw *failure;
}

void PgCopy::fail(const QString& what)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    const Failure failure = pghandle::failureOf(nullptr, conn, what);
    if (m_open) {
        m_open = false;
        PQputCopyEnd(conn, "abandoned");
    }
    // The server's own word on why, when it gave one, says more than the send's.
    PGresult* result = PQgetResult(conn);
    const bool told = result && PQresultStatus(result) == PGRES_FATAL_ERROR;
    const Failure server = told ? pghandle::failureOf(result, conn, what) : failure;
    PQclear(result);
    pghandle::drain(conn);
    throw server;
}
