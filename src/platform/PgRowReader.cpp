#include "platform/PgRowReader.h"

#include "platform/DbConnection.h"
#include "platform/Failure.h"
#include "platform/PgHandle.h"

#include <charconv>
#include <cstring>
#include <libpq-fe.h>

namespace
{

int octal(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value of the text format with its backslash sequences turned back into their bytes, in place
// (the result is never longer); returns its new length.
int unescape(char* value, int size)
{
    int out = 0;
    for (int i = 0; i < size; ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < size) {
            c = value[++i];
            switch (c) {
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'v':
                c = '\v';
                break;
            case 'x':
                if (i + 1 < size && hex(value[i + 1]) >= 0) {
                    int v = hex(value[++i]);
                    if (i + 1 < size && hex(value[i + 1]) >= 0)
                        v = v * 16 + hex(value[++i]);
                    c = char(v);
                }
                break;
            default:
                if (octal(c) >= 0) {
                    int v = octal(c);
                    for (int n = 0; n < 2 && i + 1 < size && octal(value[i + 1]) >= 0; ++n)
                        v = v * 8 + octal(value[++i]);
                    c = char(v);
                }
                // Any other character stands for itself.
            }
        }
        value[out++] = c;
    }
    return out;
}

// The numbers a day's lines hold (quantities, prices, row numbers) as the server spells them: a sign,
// at most fifteen digits and a point. Those are read exactly without a library call: the digits make a
// whole number a double holds exactly, and one division by an exact power of ten rounds as reading
// the whole text would. False for any other spelling, left to from_chars.
bool plainNumber(const char* at, const char* end, double& value)
{
    static constexpr double Tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    quint64 whole = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, once there is one
    for (; at < end; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            if (++digits > 15)
                return false;
            whole = whole * 10 + quint64(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    value = double(whole) / Tens[decimals > 0 ? decimals : 0];
    if (negative)
        value = -value;
    return true;
}

} // namespace

bool PgRowReader::available(DbConnection& connection)
{
    return pghandle::idleUtf8(connection);
}

PgRowReader::PgRowReader(DbConnection& connection, const QString& sql)
    : m_conn(pghandle::startCopy(
          connection, QByteArrayLiteral("COPY ( ") + sql.toUtf8() + QByteArrayLiteral(" ) TO STDOUT"), false,
          QStringLiteral("Unable to execute statement"))),
      m_open(true)
{
}

PgRowReader::~PgRowReader()
{
    PQfreemem(m_row);
    if (!m_open)
        return;
    auto* conn = static_cast<PGconn*>(m_conn);
    char* row = nullptr;
    while (PQgetCopyData(conn, &row, 0) > 0)
        PQfreemem(row);
    pghandle::drain(conn);
}

bool PgRowReader::next()
{
    PQfreemem(m_row);
    m_row = nullptr;
    m_fields.clear();
    if (!m_open)
        return false;
    auto* conn = static_cast<PGconn*>(m_conn);
    char* row = nullptr;
    const int size = PQgetCopyData(conn, &row, 0);
    if (size > 0) {
        m_row = row;
        split(row, size);
        return true;
    }
    m_open = false;
    if (size == -2)
        fail(QStringLiteral("Unable to fetch row"));
    // The end of the rows; the COPY's own answer says whether they all came.
    PGresult* result = PQgetResult(conn);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        const Failure failure = pghandle::failureOf(result, conn, QStringLiteral("Unable to fetch row"));
        PQclear(result);
        pghandle::drain(conn);
        throw failure;
    }
    PQclear(result);
    pghandle::drain(conn);
    return false;
}

void PgRowReader::split(char* row, int size)
{
    // A row is its values joined by tabs and ended by a newline; a tab or newline inside a value
    // is always escaped, so the marks split it plainly.
    if (size > 0 && row[size - 1] == '\n')
        --size;
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        if (i < size && row[i] != '\t')
            continue;
        Field field;
        field.start = start;
        const int length = i - start;
        if (length == 2 && row[start] == '\\' && row[start + 1] == 'N')
            field.size = -1;
        else if (std::memchr(row + start, '\\', size_t(length)))
            field.size = unescape(row + start, length);
        else
            field.size = length;
        m_fields.append(field);
        start = i + 1;
    }
}

QByteArray PgRowReader::key(int index) const
{
    const Field& field = m_fields.at(index);
    return field.size < 0 ? QByteArray() : QByteArray::fromRawData(m_row + field.start, field.size);
}

QString PgRowReader::text(int index) const
{
    const Field& field = m_fields.at(index);
    return field.size < 0 ? QString() : QString::fromUtf8(m_row + field.start, field.size);
}

double PgRowReader::number(int index) const
{
    const Field& field = m_fields.at(index);
    if (field.size <= 0)
        return 0;
    // The server writes numbers in the C form whatever its locale; from_chars reads that form
    // whatever the process's locale is.
    const char* begin = m_row + field.start;
    double value = 0;
    if (plainNumber(begin, begin + field.size, value))
        return value;
    const auto [end, error] = std::from_chars(begin, begin + field.size, value);
    return error == std::errc() ? value : 0;
}

void PgRowReader::fail(const QString& what)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    PGresult* result = PQgetResult(conn);
    const Failure failure = pghandle::failureOf(
        result && PQresultStatus(result) == PGRES_FATAL_ERROR ? result : nullptr, conn, what);
    PQclear(result);
    pghandle::drain(conn);
    throw failure;
}
