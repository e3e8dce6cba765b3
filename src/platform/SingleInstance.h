#pragma once

#include <QString>

/**
 * Guards against a second running copy of a program for the same user: the holder keeps the
 * system's lock (flock) on a lock file, which the kernel lets go when the holder ends however it
 * ends. What the file holds does not matter, so an empty or garbled file that a crash or a power
 * cut left behind never blocks the next start.
 */
class SingleInstance {
public:
    /** \a name names the program; \a folder holds the lock, the runtime folder when empty. */
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /** True when this process now holds the lock (or already held it). */
    bool acquire();

    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
