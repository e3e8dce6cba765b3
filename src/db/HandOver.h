#pragma once

#include <QString>

/**
 * The per-user settings the suite's menu program hands over to the program it starts, and the
 * setting that holds the key of the stored database password. One place for every name.
 */
namespace handover
{

// Application SYS, section ID: the application id stays; the other three are read once and cleared.
inline const QString SysApp = QStringLiteral("SYS");
inline const QString IdSection = QStringLiteral("ID");
inline const QString ApIdKey = QStringLiteral("APID");
inline const QString MenuConnKey = QStringLiteral("IDMENUCNTSTR");
inline const QString GroupKey = QStringLiteral("GrpID");
inline const QString UserKey = QStringLiteral("UserID");

// Application ID_KIT: per application id, the main connection string and the scrambled password.
inline const QString KitApp = QStringLiteral("ID_KIT");
inline const QString ConnSection = QStringLiteral("ADOCntStr");
inline const QString PasswordSection = QStringLiteral("DBPWD");

// Application ID_KIT, section Security, key DBPwdKey: the six characters that scramble DBPWD.
inline const QString KeySection = QStringLiteral("Security");
inline const QString KeyName = QStringLiteral("DBPwdKey");
inline const QString DefaultKey = QStringLiteral("IDMENU");

} // namespace handover
