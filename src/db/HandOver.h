#pragma once

#include "platform/SettingsStore.h"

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

/** What the menu program leaves for the one start of a program it signs a user in for. */
struct Grant {
    QString apid;
    QString menuConnStr;
    QString group;
    QString user;
    QString mainConnStr;       // without its password
    QString scrambledPassword; // the database password through Encrypt
};

/** The values a start reads once and clears. */
struct Taken {
    QString menuConnStr;
    QString group;
    QString user;
};

/** Writes \a grant into the store as one step under the store's lock. */
void give(const Grant& grant);

/**
 * Reads IDMENUCNTSTR, GrpID and UserID and writes them back as "", in that order, as one step
 * under the store's lock: a menu program writing meanwhile is seen whole or not at all.
 */
Taken take();

/** True while a hand-over waits to be taken. */
bool pending();

/**
 * The one hand-over slot (handover.lock in the store's folder): a menu program holds it from
 * writing a hand-over until the program it started has taken it, so that sign-ins started together
 * never take or clear each other's. Waits and throws Failure as settings::LockFile does.
 */
class Slot
{
public:
    Slot();

private:
    settings::LockFile m_file;
};

} // namespace handover
