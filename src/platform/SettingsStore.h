#pragma once

#include <QString>

/**
 * The per-user settings store: application, section, key -> text. One INI file per application
 * in the user's configuration folder ($XDG_CONFIG_HOME/DPXSuite, or DPX_SETTINGS_DIR when set),
 * shared by the suite's menu program and this program.
 */
namespace settings {

QString folder();
QString get(const QString& application, const QString& section, const QString& key,
            const QString& defaultValue = QString());
void save(const QString& application, const QString& section, const QString& key, const QString& value);
void remove(const QString& application, const QString& section, const QString& key);

} // namespace settings
