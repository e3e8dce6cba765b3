#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>
#include <sys/types.h>

/**
 * Replaces the file \a path with \a bytes, whole or not at all: the bytes go to a new file beside
 * it, reach the disk, and the new file is renamed over the old one. The new file gets \a mode, or
 * the old file's mode, or the usual mode of a new file. Throws FileWriteFailure, whose text names
 * the file and the reason (disk full, no permission, ...); the old file is then as it was.
 */
void replaceFile(const QString& path, const QByteArray& bytes, std::optional<mode_t> mode = std::nullopt);

/** The Failure text for a failed write of \a path with the system's error \a error. */
QString fileWriteFailureText(const QString& path, int error);
/** Why a write failed, in the clerk's words and then the system's: "磁碟已滿 (No space left on device)". */
QString fileWriteReason(int error);

/** A file that could not be written: the Failure names it and says why; error() is the system's error. */
class FileWriteFailure : public Failure
{
public:
    FileWriteFailure(const QString& path, int error);
    int error() const { return m_error; }

private:
    int m_error;
};

/**
 * A file replaced whole or not at all, for writers that produce their output bit by bit (a
 * QPdfWriter paints into it as into any device): the bytes go to a new file beside the target,
 * and commit() renames it over the old file once every byte is on the disk. Until then, and after
 * any failure, the old file is as it was; the new one is removed when this device goes away
 * uncommitted.
 */
class FileReplacement : public QIODevice
{
public:
    /**
     * Starts the new file for \a path, its mode as replaceFile gives it. Throws FileWriteFailure
     * when the target cannot be written at all: no folder, no permission, a file that may not be
     * written, a folder of that name. A symbolic link keeps pointing where it did: the file it
     * names is replaced.
     */
    explicit FileReplacement(const QString& path, std::optional<mode_t> mode = std::nullopt);
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /** The system's error of the first write that failed; 0 while none has. Later writes fail at once. */
    int error() const { return m_error; }
    /**
     * Puts the new file in place of the old one. Throws FileWriteFailure for the first thing that
     * failed, an earlier write included; the new file is then removed and the old one stays.
     */
    void commit();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool drain();
    void fail(int error);

    QString m_path;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    QByteArray m_pending;
    int m_fd = -1;
    int m_error = 0;
};
