#pragma once

#include <QString>

/**
 * The per-user settings store: application, section, key -> text. One plain INI file per
 * application (<application>.ini, CP950, CR LF) in the user's configuration folder
 * ($XDG_CONFIG_HOME/DPXSuite, or DPX_SETTINGS_DIR when set), shared by the suite's menu program,
 * its administrators and this program.
 *
 * A value is the rest of its line after "=", read as the system's INI reader reads it; what is
 * saved is what is read back. A value with blanks at an end, or enclosed in quotes, is written
 * in double quotes; one holding control characters (a scrambled password) as "hex:" and its
 * CP950 bytes. The folder is kept 0700 and the files 0600; a write replaces its file whole,
 * under the store's lock.
 */
namespace settings {

/**
 * The store's folder: DPX_SETTINGS_DIR when set, else $XDG_CONFIG_HOME/DPXSuite. A relative
 * DPX_SETTINGS_DIR is taken from the folder the process started in, whatever folder it has
 * gone to since, so every program of the suite started from one place finds the same store.
 */
QString folder();
QString get(const QString& application, const QString& section, const QString& key,
            const QString& defaultValue = QString());
/** Throws Failure when the value cannot be kept (a character CP950 lacks) or the file not written. */
void save(const QString& application, const QString& section, const QString& key, const QString& value);
void remove(const QString& application, const QString& section, const QString& key);

/** How long a lock waits while one holder keeps it. */
constexpr int LockWaitMs = 8000;

/**
 * An exclusive hold on the lock file \a name in the store's folder, which is made first. The hold
 * is the system's file lock, let go by the kernel when its holder dies, so a file a dead holder
 * left behind, whatever it holds, is no lock. Waits while one holder keeps the file, up to
 * LockWaitMs, then throws Failure (failure::PermissionDenied) naming the file; a lock path that is
 * a folder or cannot be opened throws at once (failure::PathFileAccess). Two holds in one process
 * exclude each other as holds in two processes do.
 */
class LockFile
{
public:
    explicit LockFile(const QString& name);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    QString m_path;
    int m_fd = -1;
};

/**
 * Holds the store's lock file (settings.lock in its folder) for its life, so that the reads and
 * writes made meanwhile are one step for every other program that takes the lock. Nests within
 * one process; waits for another holder as LockFile does, then throws Failure.
 */
class Lock
{
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

} // namespace settings
