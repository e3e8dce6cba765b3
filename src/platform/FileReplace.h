#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

/**
 * Replaces the file \a path with \a bytes, whole or not at all: the bytes go to a new file beside
 * it, reach the disk, and the new file is renamed over the old one. The new file gets \a mode, or
 * the old file's mode, or the usual mode of a new file. Throws Failure whose text names the file
 * and the reason (disk full, no permission, ...); the old file is then as it was.
 */
void replaceFile(const QString& path, const QByteArray& bytes, std::optional<mode_t> mode = std::nullopt);

/** The Failure text for a failed write of \a path with the system's error \a error. */
QString fileWriteFailureText(const QString& path, int error);
