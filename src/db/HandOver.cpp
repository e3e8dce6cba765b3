/*
 * Moves the menu program's hand-over through the settings store, each step under the store's lock.
 * give writes all six values. take reads the three one-time values and blanks them. pending
 * reports whether the menu connection string or the user is still there.
 */
#include "db/HandOver.h"

#include "platform/SettingsStore.h"

void handover::give(const Grant& grant)
{
    settings::Lock lock;
    settings::save(SysApp, IdSection, ApIdKey, grant.apid);
    settings::save(SysApp, IdSection, MenuConnKey, grant.menuConnStr);
    settings::save(SysApp, IdSection, GroupKey, grant.group);
    settings::save(SysApp, IdSection, UserKey, grant.user);
    settings::save(KitApp, ConnSection, grant.apid, grant.mainConnStr);
    settings::save(KitApp, PasswordSection, grant.apid, grant.scrambledPassword);
}

handover::Taken handover::take()
{
    settings::Lock lock;
    Taken taken;
    taken.menuConnStr = settings::get(SysApp, IdSection, MenuConnKey);
    taken.group = settings::get(SysApp, IdSection, GroupKey);
    taken.user = settings::get(SysApp, IdSection, UserKey);
    // Cleared only after all three are read and under the same lock, so a later start or pending()
    // finds them empty.
    settings::save(SysApp, IdSection, MenuConnKey, QString());
    settings::save(SysApp, IdSection, GroupKey, QString());
    settings::save(SysApp, IdSection, UserKey, QString());
    return taken;
}

bool handover::pending()
{
    return !settings::get(SysApp, IdSection, MenuConnKey).isEmpty() ||
           !settings::get(SysApp, IdSection, UserKey).isEmpty();
}

handover::Slot::Slot() : m_file(QStringLiteral("handover.lock")) {}
