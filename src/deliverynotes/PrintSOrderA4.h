#pragma once

#include "app/Selection.h"

#include <QString>

class PrintCanvas;

/**
 * Appends the A4 delivery note of \a store for \a date (stored form) to the open document on
 * \a vsp: title block, item table with the material remark, total row and signature line. A
 * store without rows still gets the total row and the signature line. Failures are logged as
 * "fmDPX703_PrintSOrderA4"; what was drawn stays.
 */
void PrintSOrderA4(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store);
