#pragma once

#include "print/PrintPage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/** The rows of a table, each its cells' texts from left to right. */
using TableRows = QList<QStringList>;

/**
 * The table format string and the cell strings of the print canvas. A format lists the columns
 * left to right, each an optional mark ("<" left, "^" centred, ">" right) and a width in twips,
 * separated by the column separator and ended by the row separator: "^500|<2400|>600;".
 */
class TableFormat
{
public:
    struct Column {
        double width = 0;
        std::optional<PrintAlign> align; ///< empty: the table's default alignment
    };

    /** Parses \a format; "|" always separates columns besides \a columnSep. Throws Failure on a bad width. */
    static TableFormat parse(const QString& format, QChar columnSep = QLatin1Char('|'),
                             QChar rowSep = QLatin1Char(';'));

    /** The rows of a header or body string: rows end at \a rowSep, cells split at \a columnSep. */
    static TableRows splitRows(const QString& text, QChar columnSep, QChar rowSep);

    const QList<Column>& columns() const { return m_columns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    double totalWidth() const;
    /** The column's own mark, or \a fallback when it has none. */
    PrintAlign alignment(int column, PrintAlign fallback = PrintAlign::Left) const;

private:
    static TableFormat parseText(const QString& format, QChar columnSep, QChar rowSep);

    QList<Column> m_columns;
};
