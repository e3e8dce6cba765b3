/*
 * Steps the pick list's first visible row one page further, wrapping back to row 1.
 */
#include "dialogs/ListPaging.h"

int ListPaging::next(int firstVisibleRow, int rowCount)
{
    return firstVisibleRow + Page < rowCount ? firstVisibleRow + Page : 1;
}
