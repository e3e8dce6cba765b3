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

} // namespace cp950
