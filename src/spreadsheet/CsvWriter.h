#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * Writes a report grid as comma-separated text: UTF-8 with a byte-order mark, CR LF after every
 * line, every row cut or padded to the same number of cells, and a cell holding a comma, a double
 * quote or a line break quoted with its quotes doubled, so spreadsheet programs read it back as is.
 */
class CsvWriter
{
public:
    /** The file's bytes. */
    static QByteArray toBytes(const QList<QStringList>& rows, int columns);

    /** Replaces \a path whole or not at all (replaceFile); false with its failure text in \a error. */
    static bool write(const QString& path, const QList<QStringList>& rows, int columns,
                      QString* error = nullptr);
};
