#pragma once

#include <QString>
#include <QStringList>

class GridModel;

/**
 * The stores a clerk chooses from, as the main window lists them and batch mode takes them: every
 * store outside zone "XXX", in one list by zone, list number and code when they fall into one
 * zone, else zone by zone (each zone a heading, its stores by list number and code). Codes, company
 * numbers and names come without the padding of fixed-length columns.
 */
namespace storedirectory
{

/** The columns of a store row; a heading row holds its zone in the first. */
enum Column { StoreIdCol, CompNoCol, StoreNameCol, ColumnCount };

/**
 * Fills \a grid's data rows with the list: a flat list through LoadFG, which logs its own failure
 * with the query; zone headings tagged "AREA", each followed by its stores. Any other failure
 * throws. Either way the rows read before it stay.
 */
void load(GridModel& grid);

/** \a row (grid numbering) is a zone heading. */
bool isHeading(const GridModel& grid, int row);

/** The store IDs of \a grid's store rows in list order: what 選擇所有分店 takes. */
QStringList storeIds(const GridModel& grid);

} // namespace storedirectory
