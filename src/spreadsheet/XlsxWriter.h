#pragma once

#include "spreadsheet/XlsWriter.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

/**
 * Writes one sheet as an Office Open XML workbook (.xlsx). Cells keep the kind they are given:
 * texts stay texts whatever they look like, numbers are numbers. Columns are made as wide as
 * their texts, counting a Chinese character as two. A file is replaced whole or not at all.
 */
class XlsxWriter
{
public:
    using Status = XlsWriter::Status;
    using Result = XlsWriter::Result;

    struct Sheet {
        QString name;
        /** Row by row: a QString cell is a text, a double a number, a null QVariant an empty cell. */
        QList<QVariantList> rows;
        QSet<int> boldRows;
        /** Rows kept in view above the part that scrolls; 0 freezes nothing. */
        int frozenRows = 0;
    };

    /** The most characters a cell can hold; a longer text fails the whole workbook. */
    static constexpr int MaxText = 32767;

    /** \a sheet as the only sheet of a new workbook at \a path. */
    static Result write(const QString& path, const Sheet& sheet);

    /**
     * The width of each column, in the program's character widths, that shows its widest cell;
     * 0 for a column that keeps the default. A text with nothing to its right in its row runs
     * over the empty cells beside it, as spreadsheet programs show it, and widens nothing.
     */
    static QList<double> columnWidths(const Sheet& sheet);

    /** \a text's width in narrow characters: wide East Asian characters count two. */
    static int textWidth(const QString& text);
};
