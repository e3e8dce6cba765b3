#pragma once

#include <QString>

/** Sleeps for the whole milliseconds of \a seconds; windows are not repainted meanwhile. */
void WaitSec(float seconds);
bool IsDir(const QString& path);
bool IsFile(const QString& path);
/** "" for "", \a path + \a separator when it does not already end with it, else \a path. */
QString AddPathSep(const QString& path, const QString& separator);

namespace twips {
/** Twips per device pixel of the primary screen (15 at 96 dpi). */
double perPixel();
int toPixels(double twips);
double fromPixels(int pixels);
} // namespace twips
