/*
 * Wraps an executed Qt SQL query as a forward-only record set that stands on one row at a time.
 * The constructor caches every column's name and a client type code, and already moves to the
 * first row, so eof() is meaningful at once. The type code comes from the driver's declared type
 * where one is known, and otherwise from the first row's value. moveNext(), value() and the text
 * helpers then read the query's current row. A read at EOF or with an unknown field throws Failure
 * with the ADO error numbers, and defaultText() renders values in the client's fixed formats.
 */
#include "platform/DbRecordSet.h"

#include "platform/AdoType.h"
#include "platform/Failure.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <sqlite3.h>

namespace
{
// ADO: "Item cannot be found in the collection corresponding to the requested name or ordinal."
constexpr long ItemNotFound = 3265;
// ADO: "Either BOF or EOF is True, or the current record has been deleted."
constexpr long NoCurrentRecord = 3021;

// Asks SQLite itself for a column's declared type, since the Qt field carries none. Gives "" when
// the query's handle is not a SQLite statement, when the statement is null, or when the column is
// an expression without a declared type.
QString sqliteDeclared(const QSqlQuery& query, int index)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return QString();
    // The variant holds the sqlite3_stmt pointer, so its data is read as a pointer to that
    // pointer.
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!statement)
        return QString();
    const char* declared = sqlite3_column_decltype(statement, index);
    return declared ? QString::fromUtf8(declared) : QString();
}
} // namespace

DbRecordSet::DbRecordSet(std::unique_ptr<QSqlQuery> query, const QString& driverName)
    : m_query(std::move(query))
{
    const QSqlRecord record = m_query->record();
    const int count = record.count();
    m_names.reserve(count);
    m_types.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        m_names.append(field.name());
        // Empty marks a column whose type is still unknown, including every column of a driver not
        // listed below; the second loop fills it in.
        int type = adotype::Empty;
        if (driverName == QLatin1String("QSQLITE"))
            type = adotype::fromSqliteDeclared(sqliteDeclared(*m_query, i));
        else if (driverName == QLatin1String("QPSQL"))
            type = adotype::fromPostgresOid(field.typeID());
        else if (driverName == QLatin1String("QODBC"))
            type = adotype::fromOdbcSqlType(field.typeID());
        m_types.append(type);
    }
    // Moving to the first row here lets the type pass below look at real values, and makes eof()
    // true at once for an empty result.
    m_eof = !m_query->next();
    // Expressions carry no declared type: take the type of the value the first row holds.
    for (int i = 0; i < count; ++i) {
        if (m_types[i] != adotype::Empty)
            continue;
        const QVariant v = m_eof ? QVariant() : m_query->value(i);
        // A null or absent first value says nothing, so the field's own meta type decides. For
        // example, SELECT 1+1 yields an integer variant on its first row and takes that type.
        m_types[i] = v.isValid() && !v.isNull() ? adotype::fromMetaType(v.metaType())
                                                : adotype::fromMetaType(record.field(i).metaType());
    }
}

DbRecordSet::~DbRecordSet() = default;

void DbRecordSet::moveNext()
{
    if (m_eof)
        throw Failure(NoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    m_eof = !m_query->next();
}

void DbRecordSet::close()
{
    if (m_query)
        m_query->finish();
    m_eof = true;
}

QString DbRecordSet::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Failure(ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection (%1).").arg(index));
    return m_names.at(index);
}

int DbRecordSet::fieldType(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Failure(ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection (%1).").arg(index));
    return m_types.at(index);
}

int DbRecordSet::fieldIndex(const QString& name) const
{
    // Case-insensitive linear search; with duplicate names the first column wins.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DbRecordSet::checkedIndex(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Failure(ItemNotFound, QStringLiteral("Item cannot be found in the collection (%1).").arg(name));
    return index;
}

QVariant DbRecordSet::value(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Failure(ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection (%1).").arg(index));
    // The index is checked before the row, so a bad index reports ItemNotFound even at EOF.
    if (m_eof)
        throw Failure(NoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return m_query->value(index);
}

QVariant DbRecordSet::value(const QString& name) const
{
    return value(checkedIndex(name));
}

QString DbRecordSet::text(int index) const
{
    return defaultText(value(index));
}

QString DbRecordSet::text(const QString& name) const
{
    return text(checkedIndex(name));
}

QString DbRecordSet::shownText(int index) const
{
    QString t = text(index);
    // Only fixed-length text types lose trailing spaces: "AB  " becomes "AB", while a
    // variable-length "AB  " keeps them.
    if (adotype::isFixedLengthText(fieldType(index))) {
        qsizetype end = t.size();
        while (end > 0 && t.at(end - 1) == QLatin1Char(' '))
            --end;
        t.truncate(end);
    }
    return t;
}

QString DbRecordSet::defaultText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A timestamp at exactly midnight prints as a date alone: 2021-03-05 00:00 gives
        // "2021/03/05".
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy/MM/dd"))
                                        : dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Whole values below 1e15 print without a fraction or exponent, so 3.0 gives "3". Others
        // keep 15 significant digits: 2.5 gives "2.5" and 1e15 gives "1e+15".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}
