/*
 * Turns a grid of text rows into comma-separated bytes, then hands them to replaceFile. A
 * FileWriteFailure it throws becomes a false result and its message.
 */
#include "spreadsheet/CsvWriter.h"

#include "platform/FileReplace.h"

namespace
{

// Quotes a cell only when it holds a comma, a quote or a line break, doubling its quotes; a,"b
// becomes "a,""b".
QString field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray CsvWriter::toBytes(const QList<QStringList>& rows, int columns)
{
    // The UTF-8 byte-order mark.
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList& row : rows) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += u',';
            // A short row is padded with empty cells, and cells past columns are dropped.
            if (c < row.size())
                line += field(row.at(c));
        }
        line += QStringLiteral("\r\n");
        out += line.toUtf8();
    }
    return out;
}

bool CsvWriter::write(const QString& path, const QList<QStringList>& rows, int columns, QString* error)
{
    try {
        replaceFile(path, toBytes(rows, columns));
        return true;
    } catch (const FileWriteFailure& failure) {
        if (error)
            *error = failure.message();
        return false;
    }
}
