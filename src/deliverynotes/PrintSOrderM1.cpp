/*
 * Prints the M1 delivery or return note of one store through printPagedNote, ten item rows a page,
 * under a head that names the note and shows the date label and page number. A return note reads
 * only the negative rows and flips their sign. After the pages come the total row and a signature
 * line with the DPX703_M1Foot text.
 */
#include "deliverynotes/PrintSOrderM1.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "db/Params.h"
#include "deliverynotes/NoteParts.h"
#include "deliverynotes/NoteQuery.h"
#include "deliverynotes/PagedNote.h"
#include "print/PrintCanvas.h"

namespace
{
// Ten slots a page; the continuation row follows the tenth.
constexpr int RowsPerPage = 10;
const QString TitleRow = QStringLiteral("項次|  料 號|品  名|單位|單價|數量|金額|備 註;");
const QString TitleFormat = QStringLiteral("^800|<1600|^3000|^800|>900|>800|>1200|^1700;");
// It has the same widths as TitleFormat; only the alignments differ.
const QString BodyFormat = QStringLiteral("^800|<1600|<3000|^800|>900|>800|>1200|<1700;");
// As wide as the item table, the room after the store going to the type list.
const QString HeadingFormat = QStringLiteral("1400|<1500|100|>1000|<2400|400|>800|3200;");

void printPageHead(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, bool returns, int page, int pages)
{
    // Every page after the first starts on a new sheet.
    if (page > 1)
        vsp.BreakPage();
    vsp.setCurrentY(500);
    // A return note always gets the return title; otherwise a non-empty listHeadM1 replaces the
    // default title.
    if (returns)
        placeTitle(vsp, QStringLiteral("退  貨  單 "), 14);
    else if (!selection.listHeadM1.isEmpty())
        placeTitle(vsp, selection.listHeadM1, 14);
    else
        placeTitle(vsp, QStringLiteral("配  送  單 "), 14);
    placePageNumber(vsp, page, pages, QStringLiteral("\r\n"));
    vsp.setFontSize(12);
    vsp.setFontBold(true);
    printHeading(
        vsp, HeadingFormat,
        {noteHeading(vsp, HeadingFormat, returns ? QStringLiteral("退貨日期:") : QStringLiteral("配送日期:"),
                     date, store, matTypes)});
    vsp.setTableBorder(TableBorder::All);
    vsp.setFontSize(12);
    vsp.setFontBold(false);
    appendRows(vsp, TitleFormat, TitleRow);
}
} // namespace

void PrintSOrderM1(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, bool returns, long rowCount)
{
    try {
        // Every page holds ten rows of one line each: a name too long for its cell is set
        // smaller and cut rather than wrapped, so that the form's rows and pages hold.
        startNote(vsp, 125, CellOverflow::Cut);
        const TableFormat body = TableFormat::parse(BodyFormat);

        // A negative rowCount makes the note count its own rows, with the same returns filter as
        // its row query.
        const long count = rowCount >= 0 ? rowCount : NoteRowCount(selection, date, matTypes, store, returns);
        double total = 0;
        PagedNoteLayout layout;
        layout.rowsPerPage = RowsPerPage;
        layout.pageHead = [&](int page, int pages) {
            printPageHead(vsp, selection, date, matTypes, store, returns, page, pages);
        };
        layout.itemRow = [&](const NoteItem& row, int item, bool) {
            // A return note's rows are the negative ones, shown as the quantities taken back.
            const double qty = returns ? row.qty * -1 : row.qty;
            const double amount = row.price * qty;
            total += amount;
            appendRows(vsp, body,
                       {{QString::number(item), row.matNo, row.name, row.unit, NumText(row.price),
                         NumText(qty), NumText(amount), QString()}});
        };
        layout.continued = [&] {
            // Six separators put the continuation text in the seventh cell, the amount column.
            appendRows(vsp, BodyFormat, QStringLiteral("||||||") + QStringLiteral(" 過次頁|;"));
        };
        layout.emptyRow = [&](bool) { appendRows(vsp, BodyFormat, QStringLiteral("||||;")); };
        // Returns when the store has no rows, so no total or signature is drawn.
        if (!printPagedNote(vsp, NoteQuery::m1Rows(selection, date, matTypes, store, returns), count, layout))
            return;

        appendTotalRow(vsp, body, total);
        QString foot;
        // A missing parameter leaves the foot text empty.
        getParamValue(QStringLiteral("DPX703_M1Foot"), foot);
        placeSignature(vsp, QStringLiteral("送貨員: _____________      收貨人簽名: _________________  "),
                       foot);
    } catch (...) {
        ErrLog(QStringLiteral("PrintSOrderM1"));
    }
}
