/*
 * File and folder checks, a blocking pause, path joining and twip/pixel conversion at the primary
 * screen's logical DPI.
 */
#include "app/Utilities.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>

void WaitSec(float seconds)
{
    // Fractions of a millisecond are dropped, and zero or negative seconds return at once.
    const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

bool IsDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

bool IsFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString AddPathSep(const QString& path, const QString& separator)
{
    if (path.isEmpty())
        return QString();
    // Only the separator's first character is compared: "C:\dir" with "\" becomes "C:\dir\", while
    // "C:\dir\" stays as it is. An empty separator returns the path unchanged.
    if (separator.isEmpty() || path.right(1) != separator.left(1))
        return path + separator;
    return path;
}

double twips::perPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // At 96 dpi this is 1440 / 96 = 15 twips per pixel; with no screen, or a non-positive DPI, 96
    // is assumed.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int twips::toPixels(double value)
{
    // Rounded to the nearest pixel: 100 twips at 15 per pixel is 6.67, so 7.
    return static_cast<int>(std::lround(value / perPixel()));
}

double twips::fromPixels(int pixels)
{
    return pixels * perPixel();
}
