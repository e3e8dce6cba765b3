/*
 * Writes files whole or not at all. Bytes gather in a buffer and go to a hidden temporary file in
 * the target's folder; commit() syncs that file, renames it over the target and syncs the folder.
 * The first system error is kept and later becomes a FileWriteFailure, whose number and
 * clerk-language text come from the errno mappings at the top. The destructor removes a temporary
 * that was never committed, and replaceFile() is the one-shot form of construct, write and commit.
 */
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
// Gives "" for an errno without the clerk's wording, and fileWriteReason then shows the system's
// text alone.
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
    case EISDIR:
        return QStringLiteral("已有同名的資料夾");
    default:
        return QString();
    }
}

// EFBIG counts as disk full, and any errno not listed counts as a general path/file access error.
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

// The temporary lives in the target's own folder so rename() stays within one file system. The
// process id and the counter keep concurrent replacements apart: /home/a/report.pdf in process
// 4242 first gets /home/a/.report.pdf.4242.1.tmp.
QString temporaryName(const QString& path)
{
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.%2.tmp").arg(::getpid()).arg(++counter);
}
} // namespace

QString fileWriteReason(int error)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    const QString reason = reasonOf(error);
    return reason.isEmpty() ? system : reason + QStringLiteral(" (") + system + QLatin1Char(')');
}

QString fileWriteFailureText(const QString& path, int error)
{
    return QStringLiteral("無法寫入 ") + path + QStringLiteral(": ") + fileWriteReason(error);
}

FileWriteFailure::FileWriteFailure(const QString& path, int error)
    : Failure(numberOf(error), fileWriteFailureText(path, error)), m_error(error)
{
}

FileReplacement::FileReplacement(const QString& path, std::optional<mode_t> mode) : m_path(path)
{
    QString where = path;
    const QFileInfo info(path);
    // A dangling link has no canonical path, so the link's own path is kept.
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        where = info.canonicalFilePath();
    m_target = QFile::encodeName(where);
    m_folder = QFile::encodeName(QFileInfo(where).absolutePath());
    m_temporary = QFile::encodeName(temporaryName(where));
    struct stat existing;
    if (::stat(m_target.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            throw FileWriteFailure(path, EISDIR);
        // A file its owner made read-only is not to be replaced, though its folder would allow it.
        if (::access(m_target.constData(), W_OK) != 0)
            throw FileWriteFailure(path, errno);
        // An existing file passes its permission bits on when no mode was asked for.
        if (!mode)
            mode = existing.st_mode & 07777;
    }
    // O_EXCL refuses to reuse any file already at the temporary name.
    m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? *mode : 0666);
    if (m_fd < 0)
        throw FileWriteFailure(path, errno);
    // The mode asked for holds whatever the process's umask says.
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        const int error = errno;
        ::close(m_fd);
        ::unlink(m_temporary.constData());
        throw FileWriteFailure(path, error);
    }
    // Marks the device open for writing so that QIODevice::write() reaches writeData().
    QIODevice::open(QIODevice::WriteOnly);
}

FileReplacement::~FileReplacement()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.constData());
    }
}

void FileReplacement::fail(int error)
{
    // Only the first error is kept, so commit() reports the cause and not a follow-on failure.
    if (m_error == 0) {
        m_error = error;
        setErrorString(fileWriteFailureText(m_path, error));
    }
}

qint64 FileReplacement::writeData(const char* data, qint64 size)
{
    if (m_error != 0 || m_fd < 0)
        return -1;
    // Painters write many small pieces: they reach the file in blocks.
    m_pending.append(data, size);
    // Below 64 KiB nothing reaches the file yet, so a failed disk write may show only at a later
    // write or at commit().
    if (m_pending.size() >= 64 * 1024 && !drain())
        return -1;
    return size;
}

bool FileReplacement::drain()
{
    const char* data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0 && m_error == 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing and says nothing would repeat for ever.
            fail(written < 0 ? errno : EIO);
            break;
        }
        data += written;
        left -= written;
    }
    // Bytes left after a failure are dropped, since the device has failed for good by then.
    m_pending.clear();
    return m_error == 0;
}

void FileReplacement::commit()
{
    // A second commit() lands here with EBADF, because the descriptor was already closed.
    if (m_fd < 0)
        throw FileWriteFailure(m_path, m_error != 0 ? m_error : EBADF);
    // What the disk refuses may show only when the last bytes go, at the sync or at the close.
    if (drain() && ::fsync(m_fd) != 0)
        fail(errno);
    if (::close(m_fd) != 0)
        fail(errno);
    m_fd = -1;
    QIODevice::close();
    if (m_error == 0 && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    if (m_error != 0) {
        ::unlink(m_temporary.constData());
        throw FileWriteFailure(m_path, m_error);
    }
    // The new name itself reaches the disk with its folder.
    const int folder = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to sync the folder is not reported, since the file is already in place.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void replaceFile(const QString& path, const QByteArray& bytes, std::optional<mode_t> mode)
{
    // If any step throws, file's destructor removes the temporary.
    FileReplacement file(path, mode);
    file.write(bytes);
    file.commit();
}
