#pragma once

/** True when any network interface other than the loopback is up and running. */
bool IsNetworkAlive();
