#pragma once

/** The drop-down pick list's page button: rows counted with the title row as row 0. */
class ListPaging
{
public:
    static constexpr int Page = 7;

    /** The row to show first after a press: 7 further down while that stays inside the list,
     *  else back to the first data row. */
    static int next(int firstVisibleRow, int rowCount);
};
