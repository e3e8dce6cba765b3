/*
 * Reads a file in stages, each of which can refuse it. First the name is examined for existence,
 * kind and size. Then the file is opened without blocking, and the opened descriptor is checked
 * again with fstat. Last comes a bounded read. Each refusal is returned as a Result carrying a
 * Status and a reason rather than thrown, and bytes are returned only when the read stayed within
 * the limit.
 */
#include "platform/InputFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

InputFile::Result refused(InputFile::Status status, const QString& reason)
{
    InputFile::Result result;
    result.status = status;
    result.reason = reason;
    return result;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("larger than %1 bytes, the most such a file may hold").arg(limit);
}

const QString notRegular = QStringLiteral("not a regular file (a folder, device or pipe)");

} // namespace

InputFile::Result InputFile::read(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(Status::Missing, systemReason(ENOENT));
    if (!info.isFile())
        return refused(Status::NotRegular, notRegular);
    // This early size check only avoids a needless open; the read loop below enforces the limit
    // again.
    if (info.size() > limit)
        return refused(Status::TooLarge, tooLarge(limit));

    // The name may have been swapped for a pipe since it was looked at: opened without waiting,
    // and the opened file itself is what is checked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(errno == ENOENT ? Status::Missing : Status::Unreadable, systemReason(errno));
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(Status::NotRegular, notRegular);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QFile file;
    // AutoCloseHandle gives the descriptor to QFile, so only a failed open has to close it by
    // hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(Status::Unreadable, file.errorString());
    }
    // A file that grows while it is read still stops one byte past the limit.
    Result result;
    result.bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit) + 1));
    char buffer[65536];
    while (result.bytes.size() <= limit) {
        // Each read asks for at most the bytes still allowed plus one: with a limit of 10 and 8
        // bytes held, 3 are asked for, so an 11th byte shows the file is too large.
        const qint64 wanted = std::min<qint64>(sizeof buffer, limit + 1 - result.bytes.size());
        const qint64 got = file.read(buffer, wanted);
        if (got < 0)
            return refused(Status::Unreadable, file.errorString());
        // A zero-byte read means end of file.
        if (got == 0)
            break;
        result.bytes.append(buffer, static_cast<qsizetype>(got));
    }
    if (result.bytes.size() > limit)
        return refused(Status::TooLarge, tooLarge(limit));
    return result;
}
