#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

/**
 * A forward-only record set: one current row, read by field index or name (names compared
 * without regard to case), with each field's name and the client's type code. A missing field
 * throws Failure.
 */
class DbRecordSet
{
public:
    /** Takes over an executed query of the Qt driver \a driverName and moves to its first row. */
    DbRecordSet(std::unique_ptr<QSqlQuery> query, const QString& driverName);
    ~DbRecordSet();

    bool eof() const { return m_eof; }
    void moveNext();
    void close();

    int fieldCount() const { return static_cast<int>(m_names.size()); }
    QString fieldName(int index) const;
    /** The client's type code of the field (adotype). */
    int fieldType(int index) const;
    /** Index of \a name, -1 when the record set has no such field. */
    int fieldIndex(const QString& name) const;

    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(int index) const { return value(index).isNull(); }
    /** The value as text: a null as "", dates as "YYYY/MM/DD" (and " hh:mm:ss" unless midnight). */
    QString text(int index) const;
    QString text(const QString& name) const;
    /** text() without the trailing blanks a fixed-length text column pads its values with. */
    QString shownText(int index) const;

    /** The client's default text of \a value (see text()). */
    static QString defaultText(const QVariant& value);

private:
    int checkedIndex(const QString& name) const;

    std::unique_ptr<QSqlQuery> m_query;
    QVector<QString> m_names;
    QVector<int> m_types;
    bool m_eof = true;
};
