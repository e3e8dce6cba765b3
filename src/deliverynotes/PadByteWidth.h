#pragma once

#include <QString>

/**
 * \a text fitted to exactly \a width bytes of CP950: spaces added on the right, or cut after the
 * width-th byte. A double-byte character that the cut would split becomes one space, so the
 * result never holds half a character and always measures \a width bytes.
 */
QString PadByteWidth(const QString& text, int width);
