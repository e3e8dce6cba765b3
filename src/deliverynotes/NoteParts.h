#pragma once

#include "print/PrintPage.h"
#include "print/TableFormat.h"

#include <QString>
#include <QStringList>

class PrintCanvas;

// The pieces the delivery notes draw alike. Each leaves the canvas's settings as the notes have
// always left them, so a note reads as the list of its own pieces.

/** The table settings every note starts with: ruled, \a lineSpacing percent, centred, "|;" separators. */
void startNote(PrintCanvas& vsp, int lineSpacing, CellOverflow overflow);

/** \a text placed centred in bold at \a size points: the note's title. */
void placeTitle(PrintCanvas& vsp, const QString& text, double size);

/** "\a page/\a pages", as the page heads number their pages. */
QString pageOf(int page, int pages);

/** "頁次:n/m" and \a trailing placed right-aligned, plain at 10 points. */
void placePageNumber(PrintCanvas& vsp, int page, int pages, const QString& trailing);

/**
 * The types of \a matTypes as a heading shows them in column \a column of \a format at the
 * canvas's font: the whole list when it fits on one line, else as many as fit, "…" and the count
 * ("A,B,C,D,… (共8類)"). A long list is never set smaller, cut silently or wrapped onto the table.
 */
QString typesFitting(PrintCanvas& vsp, const QString& matTypes, const TableFormat& format, int column);

/** The heading cells of the A4 and M1 notes in \a format: \a dateLabel and the date, the store,
    the types (last, fitted to their column). */
QStringList noteHeading(PrintCanvas& vsp, const QString& format, const QString& dateLabel,
                        const QString& date, const QString& store, const QString& matTypes);

/** \a rows as an unruled table of its own in \a format; the border stays off. */
void printHeading(PrintCanvas& vsp, const QString& format, const TableRows& rows);

/** \a rows continuing the table above, unshaded. */
void appendRows(PrintCanvas& vsp, const TableFormat& format, const TableRows& rows);
void appendRows(PrintCanvas& vsp, const QString& format, const QString& rows);

/** An item row: the first one starts the table under \a titles, the others continue it. */
void printItemRow(PrintCanvas& vsp, const TableFormat& format, const TableRows& titles, const TableRows& row,
                  bool first);

/** The total row of the eight item columns: "合 計" under the quantities, \a total under the amounts. */
void appendTotalRow(PrintCanvas& vsp, const TableFormat& format, double total);

/** 300 twips below the table: \a foot on the left when there is one, then \a signature on the right. */
void placeSignature(PrintCanvas& vsp, const QString& signature, const QString& foot = QString());
