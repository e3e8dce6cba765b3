#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * Lines of cells as spreadsheet programs write them to CSV files and to the clipboard: cells
 * split at a separator, a cell that starts with a quote runs to its closing quote (doubled quotes
 * inside, separators and line breaks kept), CR LF, LF or CR line ends. A quote inside an unquoted
 * cell is a character of the cell.
 */
class DelimitedText
{
public:
    /** The lines of \a text; a last line break ends the last line, it does not add an empty one. */
    static QList<QStringList> split(const QString& text, QChar separator);
};
