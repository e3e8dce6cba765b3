#pragma once

#include <QByteArray>
#include <QString>

/**
 * Reads an input file whole, but never more than a limit its caller sets: a device such as
 * /dev/zero, a pipe that no one ever closes or a file far larger than any real one of its kind
 * would otherwise hold the program until memory runs out. Only a regular file is read, and at most
 * limit + 1 bytes of it; a pipe is never opened, so nothing waits for a writer.
 */
class InputFile
{
public:
    enum class Status {
        Read,
        Missing,    // no such file
        NotRegular, // a folder, device, pipe or socket
        TooLarge,   // more bytes than the limit
        Unreadable, // no permission, an I/O error
    };
    struct Result {
        Status status = Status::Read;
        QByteArray bytes;
        QString reason; // why it was not read, without the file's name; "" when read
        bool ok() const { return status == Status::Read; }
    };

    /** The bytes of \a path when it is a regular file of at most \a limit bytes. */
    static Result read(const QString& path, qint64 limit);
};
