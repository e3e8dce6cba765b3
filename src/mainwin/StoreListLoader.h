#pragma once

class StoreList;

/** Fills \a list with the store directory: flat when the stores fall into one zone, under zone
    headings tagged "AREA" when into several. A failure of the flat list is logged by its loader,
    any other under "frmMenu_LoadStoreList"; either leaves the rows loaded so far. */
void frmMenu_LoadStoreList(StoreList& list);
