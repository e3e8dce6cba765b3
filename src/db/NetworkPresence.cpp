#include "db/NetworkPresence.h"

#include <ifaddrs.h>
#include <net/if.h>

// Walks the getifaddrs list for a non-loopback interface that is both up and running; a failing
// getifaddrs counts as no network.
bool IsNetworkAlive()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool alive = false;
    for (ifaddrs* a = list; a && !alive; a = a->ifa_next)
        alive = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return alive;
}
