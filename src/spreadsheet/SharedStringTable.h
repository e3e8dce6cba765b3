#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

/**
 * The workbook's shared string table (SST and its CONTINUE records). New strings are appended
 * after any strings the table already held, whose bytes stay as they were.
 */
class SharedStringTable
{
public:
    SharedStringTable();

    /** Continues a table read from a workbook: the data of its SST record and of its CONTINUE records. */
    static std::optional<SharedStringTable> continuing(const std::vector<QByteArray>& recordData);

    /** The index of \a text in the table, adding it when new; counts one more cell using it. */
    quint32 add(const QString& text);

    quint32 uniqueCount() const { return m_unique; }

    /** The SST record followed by its CONTINUE records, headers included. */
    QByteArray records() const;

private:
    QByteArray& room(qsizetype bytes);

    std::vector<QByteArray> m_records;
    quint32 m_total = 0;
    quint32 m_unique = 0;
    QHash<QString, quint32> m_added;
};
