#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class SharedStringTable;

/**
 * Writes grid rows as the cell table of a worksheet: ROW records in blocks of 32 rows, each block
 * followed by its cells as shared-string labels. Cell texts are trimmed of spaces; empty cells get
 * no record but keep their place.
 */
class XlsRowWriter
{
public:
    /** The limits of an Excel 97-2003 sheet. */
    static constexpr quint32 MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    XlsRowWriter(SharedStringTable& strings, quint16 cellFormat);

    /** Writes \a rows, each cut or padded to \a columns cells, from sheet row \a firstRow on. */
    void write(const QList<QStringList>& rows, int columns, quint32 firstRow);

    const QByteArray& bytes() const { return m_bytes; }
    bool hasCells() const { return m_hasCells; }
    quint32 firstUsedRow() const { return m_firstRow; }
    quint32 lastUsedRow() const { return m_lastRow; }
    quint16 lastUsedColumn() const { return m_lastColumn; }

private:
    SharedStringTable& m_strings;
    quint16 m_format;
    QByteArray m_bytes;
    bool m_hasCells = false;
    quint32 m_firstRow = 0;
    quint32 m_lastRow = 0;
    quint16 m_lastColumn = 0;
};
