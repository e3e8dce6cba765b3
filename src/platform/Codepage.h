#pragma once

#include <QByteArray>
#include <QString>

// The suite's files (INI, logs, the delivery file) are in the Big5 code page CP950.
namespace cp950 {

/** Encodes \a text; a character that CP950 cannot hold becomes "?" so a write never aborts. */
QByteArray encode(const QString& text);

/** Decodes \a bytes; an invalid sequence becomes U+FFFD. */
QString decode(const QByteArray& bytes);

/** Number of bytes \a text takes in CP950 (a Chinese character counts two). */
int byteWidth(const QString& text);

/**
 * Decodes \a bytes keeping every byte: a byte that starts no CP950 character becomes the lone
 * surrogate U+DC00 + byte, so encodeBytes() gives back exactly the bytes that were read.
 */
QString decodeBytes(const QByteArray& bytes);

/**
 * The inverse of decodeBytes(): CP950 with the lone surrogates U+DC80..U+DCFF written back as
 * their bytes. False in \a ok when a character has no CP950 form (it becomes "?").
 */
QByteArray encodeBytes(const QString& text, bool* ok = nullptr);

} // namespace cp950
