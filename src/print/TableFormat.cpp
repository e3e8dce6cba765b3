#include "print/TableFormat.h"

#include "platform/Failure.h"

#include <QHash>

namespace
{
// Summaries make a format per number of stores; anything beyond this is not worth keeping.
constexpr qsizetype MostParsedFormats = 256;
} // namespace

TableFormat TableFormat::parse(const QString& format, QChar columnSep, QChar rowSep)
{
    // A document prints the same few formats row after row, page after page: each is read once.
    // A format that does not parse throws and is not kept.
    thread_local QHash<QString, TableFormat> parsed;
    QString key;
    key.reserve(format.size() + 2);
    key += columnSep;
    key += rowSep;
    key += format;
    if (const auto it = parsed.constFind(key); it != parsed.cend())
        return it.value();
    TableFormat result = parseText(format, columnSep, rowSep);
    if (parsed.size() >= MostParsedFormats)
        parsed.clear();
    parsed.insert(key, result);
    return result;
}

TableFormat TableFormat::parseText(const QString& format, QChar columnSep, QChar rowSep)
{
    TableFormat result;
    // Only the first row of a format counts; everything after its row separator is ignored.
    QString first = format;
    const qsizetype end = first.indexOf(rowSep);
    if (end >= 0)
        first.truncate(end);
    if (first.trimmed().isEmpty())
        return result;
    QString normalised = first;
    if (columnSep != QLatin1Char('|'))
        normalised.replace(columnSep, QLatin1Char('|'));
    const QStringList entries = normalised.split(QLatin1Char('|'));
    for (const QString& raw : entries) {
        QString entry = raw.trimmed();
        Column column;
        if (!entry.isEmpty()) {
            const QChar mark = entry.front();
            if (mark == QLatin1Char('<'))
                column.align = PrintAlign::Left;
            else if (mark == QLatin1Char('^'))
                column.align = PrintAlign::Center;
            else if (mark == QLatin1Char('>'))
                column.align = PrintAlign::Right;
            if (column.align)
                entry = entry.mid(1).trimmed();
        }
        bool ok = false;
        const int width = entry.toInt(&ok);
        if (!ok || width < 0)
            throw Failure(failure::InvalidCall, QStringLiteral("Invalid table format: %1").arg(format));
        column.width = width;
        result.m_columns.append(column);
    }
    return result;
}

TableRows TableFormat::splitRows(const QString& text, QChar columnSep, QChar rowSep)
{
    TableRows rows;
    if (text.isEmpty())
        return rows;
    QStringList pieces = text.split(rowSep);
    // A closing row separator ends the last row; it does not open an empty one.
    if (pieces.size() > 1 && pieces.back().isEmpty())
        pieces.removeLast();
    for (const QString& piece : pieces)
        rows.append(piece.split(columnSep));
    return rows;
}

double TableFormat::totalWidth() const
{
    double total = 0;
    for (const Column& c : m_columns)
        total += c.width;
    return total;
}

PrintAlign TableFormat::alignment(int column, PrintAlign fallback) const
{
    if (column < 0 || column >= columnCount())
        return fallback;
    return m_columns[column].align.value_or(fallback);
}
