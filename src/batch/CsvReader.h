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

    // A worksheet file is read whole into memory, several times its size once split into cells,
    // so one far larger than its worksheet is refused before it is read. A cell may take many
    // times what a quantity or a name needs (quotes, blanks, a long remark), and a small worksheet
    // still takes a file of some megabytes.
    static constexpr qint64 BytesPerCell = 64;
    static constexpr qint64 FloorBytes = 4 * 1024 * 1024;
    /** The most bytes a file of a worksheet of \a rows lines of \a columns cells may have. */
    static qint64 limitFor(qint64 rows, qint64 columns) { return FloorBytes + rows * columns * BytesPerCell; }
};
