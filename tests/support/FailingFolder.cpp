/*
 * Makes a folder where writes fail. With an effective user id of 0, it mounts a 64 KiB tmpfs on
 * the folder and either fills it with a filler file (Full) or remounts it read-only. Without the
 * mount, it lowers the process's file-size limit to 16 bytes (Full) or sets the folder's mode to
 * 0555 (ReadOnly). The destructor undoes whichever of these was done. failing, confined and reason
 * report which case holds, and entries lists the folder without the filler.
 */
#include "support/FailingFolder.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The file that fills the tmpfs; entries() drops it so that tests see only their own files.
const QString Filler = QStringLiteral("filler");
}

FailingFolder::FailingFolder(Kind kind, const QString& path, const QString& oldFile, const QByteArray& oldBytes)
    : m_kind(kind), m_path(path)
{
    QDir().mkpath(path);
    const QByteArray where = QFile::encodeName(path);
    // A mount is tried only by an effective root. When it fails, m_mounted stays false and the
    // fallbacks below apply.
    m_mounted = ::geteuid() == 0 && ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    {
        // The old file is written and closed at the end of this block, before the folder fills up
        // or is locked, so its bytes are really on disk.
        QFile old(path + QLatin1Char('/') + oldFile);
        old.open(QIODevice::WriteOnly);
        old.write(oldBytes);
    }
    if (m_mounted && kind == Full) {
        QFile filler(path + QLatin1Char('/') + Filler);
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(512, 'x');
        // Unbuffered 512-byte writes go on until one comes up short, which means the tmpfs is
        // full.
        while (filler.write(block) == block.size()) {
        }
    } else if (m_mounted) {
        ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    } else if (kind == Full) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        // Only the soft limit drops to 16 bytes, and the hard limit is kept so the destructor can
        // restore m_limit. SIGXFSZ is ignored just above so that an oversized write returns an
        // error instead of ending the process.
        const rlimit small{16, m_limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    } else {
        ::chmod(where.constData(), 0555);
    }
}

FailingFolder::~FailingFolder()
{
    const QByteArray where = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(where.constData(), MNT_DETACH);
    else if (m_kind == Full)
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
    else
        ::chmod(where.constData(), 0755);
}

bool FailingFolder::failing() const
{
    // Root without a mount, in the ReadOnly case, gets only the chmod, which root ignores, so
    // nothing fails.
    return confined() || m_kind == Full;
}

bool FailingFolder::confined() const
{
    return m_mounted || (m_kind == ReadOnly && ::geteuid() != 0);
}

QString FailingFolder::reason() const
{
    if (m_kind == ReadOnly)
        return m_mounted ? QStringLiteral("唯讀的檔案系統") : QStringLiteral("沒有寫入權限");
    return m_mounted ? QStringLiteral("磁碟已滿") : QStringLiteral("檔案太大");
}

QStringList FailingFolder::entries() const
{
    QStringList files = QDir(m_path).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(Filler);
    return files;
}
