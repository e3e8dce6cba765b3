#pragma once

#include "app/Startup.h"

/**
 * The start-up stages this floor completes: the message catalogue, the main connection, the
 * program's parameter, the rights check (its window may be none) and the catalogue lookup.
 * The window and batch entries add what they show.
 */
StartupStages databaseStartupStages();
