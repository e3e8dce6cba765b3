/*
 * Reads the save-lock wait in seconds from the INI file; with no INI path, or text that is not a
 * whole number from 0 to MaxSeconds, it gives DefaultSeconds.
 */
#include "worksheet/SaveLockTimeout.h"

#include "app/Config.h"
#include "app/globals.h"

int SaveLockTimeout::seconds()
{
    if (IniPath.isEmpty())
        return DefaultSeconds;
    return fromText(ReadIniKey(IniPath, QLatin1String(Section), QLatin1String(Key)));
}

int SaveLockTimeout::fromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= MaxSeconds ? value : DefaultSeconds;
}
