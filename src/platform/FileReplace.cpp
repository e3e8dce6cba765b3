#include "platform/FileReplace.h"

#include "platform/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁碟已滿");
    case EACCES:
    case EPERM:
        return QStringLiteral("沒有寫入權限");
    case EROFS:
        return QStringLiteral("唯讀的檔案系統");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("目錄不存在");
    case EFBIG:
        return QStringLiteral("檔案太大");
    default:
        return QString();
    }
}

long numberOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return failure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return failure::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return failure::PathNotFound;
    default:
        return failure::PathFileAccess;
    }
}

[[noreturn]] void fail(const QString& path, int error)
{
    throw Failure(numberOf(error), fileWriteFailureText(path, error));
}

QString temporaryName(const QString& path)
{
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.%2.tmp").arg(::getpid()).arg(++counter);
}
} // namespace

QString fileWriteFailureText(const QString& path, int error)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    const QString reason = reasonOf(error);
    return QStringLiteral("無法寫入 ") + path + QStringLiteral(": ") +
           (reason.isEmpty() ? system : reason + QStringLiteral(" (") + system + QLatin1Char(')'));
}

void replaceFile(const QString& path, const QByteArray& bytes, std::optional<mode_t> mode)
{
    const QByteArray target = QFile::encodeName(path);
    const QString temporary = temporaryName(path);
    const QByteArray temp = QFile::encodeName(temporary);
    if (!mode) {
        struct stat existing;
        if (::stat(target.constData(), &existing) == 0)
            mode = existing.st_mode & 07777;
    }
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? *mode : 0666);
    if (fd < 0)
        fail(path, errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        fail(path, error);
    };
    // The mode asked for holds whatever the process's umask says.
    if (mode && ::fchmod(fd, *mode) != 0)
        abandon(errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        fail(path, error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        fail(path, error);
    }
}
