#pragma once

#include "app/Selection.h"

#include <QString>
#include <functional>

class PrintCanvas;

/** One item row of an M1 or HQM note as NoteQuery::m1Rows reads it. */
struct NoteItem {
    QString matNo; ///< the order row's own material number
    QString name;
    QString unit;
    double qty = 0;
    double price = 0;
};

/**
 * What an M1-like note draws on its pages; printPagedNote says where. The note keeps its totals
 * in what it hands over.
 */
struct PagedNoteLayout {
    int rowsPerPage = 0;
    /** The head of page \a page of \a pages, the item titles included. */
    std::function<void(int page, int pages)> pageHead;
    /** Item \a number; \a fillsLastPage: the note's last item, in its page's last slot. */
    std::function<void(const NoteItem& item, int number, bool fillsLastPage)> itemRow;
    /** The row that closes a full page the note goes on from. */
    std::function<void()> continued;
    /** An empty slot of the last page; \a lastSlot: the page's last. */
    std::function<void(bool lastSlot)> emptyRow;
};

/**
 * The item pages of an M1 or HQM note: the rows of \a sql (NoteQuery::m1Rows), \a rowCount of
 * them, in fixed slots under a head repeated on every page, the last page filled with empty rows.
 * False, with nothing drawn, when the query has no rows.
 */
bool printPagedNote(PrintCanvas& vsp, const QString& sql, long rowCount, const PagedNoteLayout& layout);

/** The rows of the M1 (and HQM) note of \a store: CountItem of the note's conditions. */
long NoteRowCount(const Selection& selection, const QString& date, const QString& matTypes,
                  const QString& store, bool returns);
