#pragma once

#include "worksheet/DeliveryHistory.h"

#include <QList>
#include <QString>
#include <optional>

/** What a save does about delivery lines that someone else changed since the worksheet was built. */
enum class ConflictChoice {
    Ask,        // save nothing and report them
    Overwrite,  // write the clerk's edited cells over them; cells never touched keep theirs
    KeepTheirs, // leave those lines as they are now and save the rest
    Cancel,     // save nothing (a clerk's answer)
};

/**
 * A delivery line that another clerk or job added, changed or removed since the worksheet was
 * built, and that this save would set to another value than it has now.
 */
struct SaveConflict {
    int row = 0; // worksheet row (the last one when a material is named twice)
    int col = 0; // its delivery column
    QString storeId;
    QString storeName; // as the store table names it; empty when it cannot tell
    QString matName;
    bool builtStored = false; // a line was stored when the worksheet was built
    double builtQty = 0;
    bool nowStored = false;   // a line is stored now
    double nowQty = 0;
    double mine = 0;          // the quantity this save would write
    /** The clerk changed the cell since the build. A cell never touched shows only what the
        clerk was shown, so it keeps the other clerk's line whatever the clerk chooses. */
    bool edited = false;
    /** The line changed again while the clerk was deciding about the conflicts of this save. */
    bool changedAgain = false;

    /** The same line, found in the same state. */
    bool sameAs(const SaveConflict& other) const
    {
        return row == other.row && col == other.col && nowStored == other.nowStored && nowQty == other.nowQty;
    }
};

/** How one save runs. */
struct SaveOptions {
    ConflictChoice choice = ConflictChoice::Ask;
    /**
     * The conflicts \a choice was made for, when a clerk chose after seeing them; a conflict not
     * among them (the line changed again meanwhile) stops the save again. Absent: \a choice holds
     * for whatever the save meets.
     */
    std::optional<QList<SaveConflict>> settled;
    /** Seconds to wait for another save; see SaveLockTimeout. */
    int lockTimeoutSeconds = 60;
    /** Who saves, for the delivery history: the window or batch mode. */
    deliveryhistory::How savedBy = deliveryhistory::How::Window;
};
