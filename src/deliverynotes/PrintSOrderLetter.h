#pragma once

#include "app/Selection.h"
#include "deliverynotes/LetterQuantities.h"

#include <QString>

class PrintCanvas;

/**
 * Appends the Letter note of \a store for \a date (stored form) to the open document on \a vsp:
 * every material of the chosen types in two page columns of 37 rows, with the store's delivered
 * quantity (materials without one only with chkPrintQty0), and the RPTFooter703L text at the
 * foot of the note's last page. Failures are logged as "PrintSOrderLetter".
 */
void PrintSOrderLetter(PrintCanvas& vsp, const Selection& selection, const QString& date,
                       const QString& matTypes, const QString& store);
/** The same with the quantities looked up as \a mode says (\a orderNames: how MATORDER.MatName
    compares, for PerStore). */
void PrintSOrderLetter(PrintCanvas& vsp, const Selection& selection, const QString& date,
                       const QString& matTypes, const QString& store, LetterQuantities::Mode mode,
                       const TextComparison::Rule& orderNames = TextComparison::Rule());
