#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString fileOf(const QString& application)
{
    return settings::folder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString keyOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}
} // namespace

QString settings::folder()
{
    const QString overridden = qEnvironmentVariable("DPX_SETTINGS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/DPXSuite");
}

QString settings::get(const QString& application, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    QSettings store(fileOf(application), QSettings::IniFormat);
    return store.value(keyOf(section, key), defaultValue).toString();
}

void settings::save(const QString& application, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(folder());
    QSettings store(fileOf(application), QSettings::IniFormat);
    store.setValue(keyOf(section, key), value);
    store.sync();
}

void settings::remove(const QString& application, const QString& section, const QString& key)
{
    QSettings store(fileOf(application), QSettings::IniFormat);
    store.remove(keyOf(section, key));
    store.sync();
}
