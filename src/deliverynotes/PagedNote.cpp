/*
 * Runs the item pages of the M1 and HQM notes: the page total comes from a row count, then the row
 * query is read once, each record becomes a NoteItem, and the layout's callbacks draw it and keep
 * their own totals. The record set is advanced before a row is drawn, so the callback knows
 * whether that row is the note's last.
 */
#include "deliverynotes/PagedNote.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "print/PrintCanvas.h"

namespace
{
/** The fields of NoteQuery::m1Rows by their place. */
enum M1Field { M1MatName, M1OrderMatNo, M1Qty, M1MasterMatNo, M1Type, M1Unit, M1Price };

// Fields are read by position, so M1Field must follow the select list of NoteQuery::m1Rows.
NoteItem readItem(const DbRecordSet& rs)
{
    NoteItem item;
    item.matNo = rs.shownText(M1OrderMatNo);
    item.name = rs.shownText(M1MatName);
    item.unit = rs.shownText(M1Unit);
    item.qty = NumVal(rs.value(M1Qty));
    item.price = NumVal(rs.value(M1Price));
    return item;
}
} // namespace

// Zero when the count query returns no record.
long NoteRowCount(const Selection& selection, const QString& date, const QString& matTypes,
                  const QString& store, bool returns)
{
    SqlText = NoteQuery::noteRowCount(selection, date, matTypes, store, returns);
    auto rs = DBConn().openRecordSet(SqlText);
    return rs->eof() ? 0 : static_cast<long>(NumVal(rs->value(QStringLiteral("CountItem"))));
}

bool printPagedNote(PrintCanvas& vsp, const QString& sql, long rowCount, const PagedNoteLayout& layout)
{
    const int rowsPerPage = layout.rowsPerPage;
    // Ceiling division: 23 rows at 10 a page give (23 + 9) / 10 = 3 pages; rowsPerPage must be
    // above zero.
    const long pages = (rowCount + rowsPerPage - 1) / rowsPerPage;

    SqlText = sql;
    auto rs = DBConn().openRecordSet(SqlText);
    // Returns before any head is drawn, so the caller prints nothing for the store.
    if (rs->eof())
        return false;
    int item = 0;
    int page = 1;
    int rowOnPage = 1;
    vsp.setTextAlign(PrintAlign::Left);
    while (!rs->eof()) {
        if (rowOnPage == 1)
            layout.pageHead(page, static_cast<int>(pages));
        ++item;
        const NoteItem row = readItem(*rs);
        rs->moveNext();
        // fillsLastPage is true only when the last row lands in the page's final slot, for example
        // row 10 of 10.
        const bool last = rs->eof();
        layout.itemRow(row, item, last && rowOnPage == rowsPerPage);
        ++rowOnPage;
        // A continuation row follows a full page only when more rows come; the next row then opens
        // a new page.
        if (!last && rowOnPage == rowsPerPage + 1) {
            layout.continued();
            rowOnPage = 1;
            ++page;
        }
    }
    rs.reset();

    // Pads the last page; when the last row filled it, rowOnPage is already rowsPerPage + 1 and no
    // empty row is drawn.
    for (; rowOnPage <= rowsPerPage; ++rowOnPage)
        layout.emptyRow(rowOnPage == rowsPerPage);
    return true;
}
