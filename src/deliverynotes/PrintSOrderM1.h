#pragma once

#include "app/Selection.h"

#include <QString>

class PrintCanvas;

/**
 * Appends the M1 note of \a store for \a date (stored form) to the open document on \a vsp: pages
 * of ten item rows under a repeated head with "頁次:n/m", " 過次頁" where the note goes on, empty
 * rows filling the last page, the total, the DPX703_M1Foot text and the signature line. With
 * \a returns it is the return note of the negative rows, quantities shown positive. Prints
 * nothing for a store without rows. \a rowCount, when the caller has just counted the rows
 * (NoteRowCount), spares the note counting them again. Failures are logged as "PrintSOrderM1".
 */
void PrintSOrderM1(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, bool returns = false, long rowCount = -1);
