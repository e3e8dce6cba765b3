#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

/**
 * Reads comma-separated text as spreadsheet programs write it: quoted cells with doubled quotes
 * and line breaks inside, CR LF, LF or CR line ends. The bytes are UTF-8 (with or without a
 * byte-order mark), or Big5 when they are not valid UTF-8, as local spreadsheet programs save.
 */
class CsvReader
{
public:
    /** The rows of \a bytes; a last line break ends the last row, it does not add an empty one. */
    static QList<QStringList> parse(const QByteArray& bytes);
    /** The text of \a bytes by the rule above. */
    static QString decode(const QByteArray& bytes);
};
