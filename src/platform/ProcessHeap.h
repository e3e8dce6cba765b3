#pragma once

/**
 * Readies the process's heap for what this program does: documents of thousands of pages and
 * worksheets of a million cells are laid out in memory freed and taken again page after page.
 * Called first thing in main (and by every page writer before its first page). Once per process;
 * harmless after.
 */
void prepareProcessHeap();
