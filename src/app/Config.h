#pragma once

#include <QString>

/**
 * Reads the configuration file (DAT folder beside the program folder), fixes IniPath, LogPath
 * and ErrPath, trims oversized logs and fills the INI settings. Logs under "InitGlobal".
 */
void InitGlobal(const QString& iniFile = QStringLiteral("IDPARAM.INI"));

/** The value of \a key in \a section of the CP950 INI \a file, cut to 255 characters; "" when absent. */
QString ReadIniKey(const QString& file, const QString& section, const QString& key);

/** The signed-in user's name. */
QString GetWinUserName();

namespace app {
/** The DAT and LOG folders beside the program folder, with a trailing separator. */
QString datFolder();
QString logFolder();
} // namespace app
