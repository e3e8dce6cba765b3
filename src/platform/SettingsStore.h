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

QString folder();
QString get(const QString& application, const QString& section, const QString& key,
            const QString& defaultValue = QString());
/** Throws Failure when the value cannot be kept (a character CP950 lacks) or the file not written. */
void save(const QString& application, const QString& section, const QString& key, const QString& value);
void remove(const QString& application, const QString& section, const QString& key);

/**
 * Holds the store's lock file (settings.lock in its folder) for its life, so that the reads and
 * writes made meanwhile are one step for every other program that takes the lock. Nests within
 * one process; waits up to 30 seconds for another holder, then throws Failure.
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
