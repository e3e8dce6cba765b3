#pragma once

#include <QString>
#include <memory>

class QLockFile;

/**
 * Guards against a second running copy of a program for the same user. The lock file records
 * the holder's process id, so a copy that crashed leaves no lock that blocks the next start.
 */
class SingleInstance {
public:
    /** \a name names the program; \a folder holds the lock, the runtime folder when empty. */
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    ~SingleInstance();

    /** True when this process now holds the lock (or already held it). */
    bool acquire();

    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
