/*
 * Encodes grid rows as BIFF8 ROW and LABELSST records in one growing byte buffer. Each non-empty
 * trimmed text goes to the shared string table the writer was given. Along the way it tracks the
 * first and last used rows and the widest used column, for the caller's sheet size record. The
 * first row is kept from the first row that has a cell, while the last row and column keep moving
 * across write calls.
 */
#include "spreadsheet/XlsRowWriter.h"

#include "spreadsheet/BiffRecord.h"
#include "spreadsheet/SharedStringTable.h"

#include <algorithm>

namespace
{

// Each block of up to 32 rows emits its ROW records first, then the cells of those rows.
constexpr int BlockRows = 32;

// Trims spaces only, as the export always has: other white space belongs to the text.
QString trimSpaces(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

XlsRowWriter::XlsRowWriter(SharedStringTable& strings, quint16 cellFormat)
    : m_strings(strings), m_format(cellFormat)
{
}

void XlsRowWriter::write(const QList<QStringList>& rows, int columns, quint32 firstRow)
{
    // Negative column counts write nothing, and counts above 256 are cut to 256.
    columns = std::clamp(columns, 0, MaxColumns);
    for (qsizetype blockStart = 0; blockStart < rows.size(); blockStart += BlockRows) {
        const qsizetype blockEnd = std::min(rows.size(), blockStart + BlockRows);
        QByteArray rowRecords;
        QByteArray cells;
        for (qsizetype r = blockStart; r < blockEnd; ++r) {
            // The caller decides firstRow and checks it against MaxRows; the row number goes into
            // a 16-bit field.
            const auto sheetRow = static_cast<quint16>(firstRow + static_cast<quint32>(r));
            const QStringList& row = rows.at(r);
            int firstColumn = -1, lastColumn = -1;
            // Columns past the end of a short row give no record, so padding costs nothing.
            for (int c = 0; c < columns && c < row.size(); ++c) {
                const QString text = trimSpaces(row.at(c));
                if (text.isEmpty())
                    continue;
                QByteArray cell = biff::le16(sheetRow);
                cell += biff::le16(static_cast<quint16>(c));
                cell += biff::le16(m_format);
                cell += biff::le32(m_strings.add(text));
                biff::append(cells, biff::LabelSst, cell);
                if (firstColumn < 0)
                    firstColumn = c;
                lastColumn = c;
            }
            // A row whose cells are all empty after trimming gets no ROW record at all.
            if (firstColumn < 0)
                continue;
            QByteArray rowData = biff::le16(sheetRow);
            rowData += biff::le16(static_cast<quint16>(firstColumn));
            // The last column is stored one past the last used cell; cells at columns 2 and 5 give
            // 2 and 6.
            rowData += biff::le16(static_cast<quint16>(lastColumn + 1));
            rowData += biff::le16(0x00FF);                                         // default height
            rowData += biff::le32(0);                                              // reserved
            rowData += biff::le32(0x0100u | static_cast<quint32>(m_format) << 16); // no row format of its own
            biff::append(rowRecords, biff::Row, rowData);
            // Only the first row that has cells sets m_firstRow; later rows only raise m_lastRow.
            if (!m_hasCells)
                m_firstRow = sheetRow;
            m_hasCells = true;
            m_lastRow = sheetRow;
            m_lastColumn = std::max(m_lastColumn, static_cast<quint16>(lastColumn));
        }
        // The block's ROW records must precede its cell records.
        m_bytes += rowRecords;
        m_bytes += cells;
    }
}
