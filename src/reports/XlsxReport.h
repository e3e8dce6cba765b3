#pragma once

#include "spreadsheet/XlsxWriter.h"

class ExportGrid;

/**
 * The export grid as the sheet REPORT of the .xlsx copy: every row as the report added it, with
 * no name row; cells trimmed as in the .xls copy; in rows of figures the quantities and amounts
 * as numbers (the text columns, such as material codes, stay texts even when they are digits);
 * title lines and column titles bold, and everything down to the column titles kept in view.
 */
class XlsxReport
{
public:
    static XlsxWriter::Sheet sheetOf(const ExportGrid& grid);
};
