/*
 * Splits text into lines of cells in one pass, using two flags. inQuotes says a quoted section is
 * open. wasQuoted says the current cell has already used its opening quote, so a later quote in
 * that cell is plain text.
 */
#include "spreadsheet/DelimitedText.h"

QList<QStringList> DelimitedText::split(const QString& text, QChar separator)
{
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    bool inQuotes = false;
    bool wasQuoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one literal quote, and both characters are
                // consumed.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted section only at the start of a cell, so in "ab"c"d the closing
        // quote is followed by the plain text c"d and the cell is abc"d.
        if (c == QLatin1Char('"') && cell.isEmpty() && !wasQuoted) {
            inQuotes = true;
            wasQuoted = true;
        } else if (c == separator) {
            line << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line end, while a lone CR or LF each ends a line.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            line << cell;
            lines << line;
            line.clear();
            cell.clear();
            wasQuoted = false;
        } else {
            cell += c;
        }
    }
    // Keeps a last line that has no line break; wasQuoted keeps a lone "" as one empty cell, and
    // empty text gives no lines.
    if (!cell.isEmpty() || !line.isEmpty() || wasQuoted) {
        line << cell;
        lines << line;
    }
    return lines;
}
