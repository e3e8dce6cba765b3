#pragma once

class StoreList;

/** Fills \a grid with the stores outside zone "XXX": flat when they fall into one zone, under zone
    headings tagged "AREA" when into several. Logs under "frmMenu_LoadStoreList"; a failure
    leaves the rows loaded so far. */
void frmMenu_LoadStoreList(StoreList& grid);
