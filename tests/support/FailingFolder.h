#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

/**
 * A folder where writing fails as a real one does: a small file system mounted for the test and
 * filled up, or mounted read-only. Without the right to mount, the same failures come from the
 * process's file-size limit and from the folder's mode (the only failures an ordinary user can
 * make happen); root ignores a folder's mode, so there the read-only folder cannot be had.
 * The folder holds one old file, written before the failure sets in.
 */
class FailingFolder
{
public:
    enum Kind { Full, ReadOnly };

    FailingFolder(Kind kind, const QString& path, const QString& oldFile, const QByteArray& oldBytes);
    ~FailingFolder();
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    /** Whether writing there fails at all (not for root when nothing could be mounted). */
    bool failing() const;
    /** Whether only this folder fails: not so under the file-size limit, which holds for every file. */
    bool confined() const;
    /** What the failure is called. */
    QString reason() const;
    /** Every file in the folder, hidden ones included, but the filler that fills it. */
    QStringList entries() const;

private:
    Kind m_kind;
    QString m_path;
    bool m_mounted = false;
    rlimit m_limit{};
};
