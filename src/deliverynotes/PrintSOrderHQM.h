#pragma once

#include "app/Selection.h"

#include <QString>

class PrintCanvas;

/**
 * The HQM note (CustApp "MORVA"): a sales note of the company to its stores, seven item rows
 * per page, "0000" item numbers, the material number fitted to 16 CP950 bytes before the name,
 * quantity and amount totals with the 5 % tax split and the signature row. Prints nothing for a
 * store without rows; \a rowCount as for PrintSOrderM1. Failures are logged as
 * "fmDPX703_PrintSOrder_HQM".
 *
 * The company title line (followed by the store code) and the customer name of heading row 2
 * come from the parameter table:
 *   DPX703_HQMTitle     company title; default: the installation's customer name (CustName)
 *   DPX703_HQMCustName  customer name; default: "" (the field stays empty)
 */
void PrintSOrder_HQM(PrintCanvas& vsp, const Selection& selection, const QString& date,
                     const QString& matTypes, const QString& store, long rowCount = -1);

/** The amount total split into the net amount (total / 1.05 rounded down) and the tax (the rest, rounded
 * down). */
struct HqmTaxSplit {
    double net = 0;
    double tax = 0;
};
HqmTaxSplit hqmTaxSplit(double amountTotal);

/** The company title line and the customer name, from the parameters or their defaults. */
QString hqmCompanyTitle();
QString hqmCustomerName();
