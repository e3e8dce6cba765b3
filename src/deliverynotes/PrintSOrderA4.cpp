/*
 * Prints the A4 delivery note of one store from NoteQuery::a4Rows in a single pass. Each row's
 * amount is price times quantity and is summed into the total. The title block is drawn only when
 * the first row arrives. Rows grow with their text instead of filling fixed slots, so no paging is
 * done here.
 */
#include "deliverynotes/PrintSOrderA4.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "deliverynotes/NoteParts.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "print/PrintCanvas.h"

namespace
{
// Eight cells, one for each title in ItemTitles and each value of an item row.
const QString ItemFormat = QStringLiteral("<800|<1600|<3000|<800|>900|>800|>1200|<2000;");
// Price and amount kept in the row but 1 twip wide: unseen on paper.
const QString ItemFormatNoAmount = QStringLiteral("<800|<1600|<3000|<800|>1|>800|>1|<2000;");
const QString ItemTitles = QStringLiteral("項次|料號|品名|單位|單價|數量|金額|備註;");
// As wide as the item table, the room after the store going to the type list.
const QString HeadingFormat = QStringLiteral("1400|<1500|400|>1000|^1500|700|>800|3800;");

// Called from the row loop before the first item, so a store without rows gets no title block; it
// leaves 12-point regular text with all borders for the items.
void printTitleBlock(PrintCanvas& vsp, const Selection& selection, const QString& date,
                     const QString& matTypes, const QString& store)
{
    vsp.setCurrentY(200);
    placeTitle(vsp, QStringLiteral("配  送  單 \n"), 14);
    vsp.setFontSize(12);
    vsp.setFontBold(true);
    // In shift mode a left-aligned shift line comes first, and centring is restored for the
    // heading.
    if (selection.shiftMode()) {
        vsp.setTextAlign(PrintAlign::Left);
        vsp.AddParagraph(QStringLiteral("   班別: ") + selection.shiftId);
        vsp.setTextAlign(PrintAlign::Center);
    }
    printHeading(vsp, HeadingFormat,
                 {noteHeading(vsp, HeadingFormat, QStringLiteral("配送日期:"), date, store, matTypes)});
    vsp.setTableBorder(TableBorder::All);
    vsp.setFontSize(12);
    vsp.setFontBold(false);
}
} // namespace

void PrintSOrderA4(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store)
{
    try {
        // The A4 note has no fixed rows: a long name or remark wraps and its row grows.
        startNote(vsp, 125, CellOverflow::Wrap);
        // With printOrderNoAmt the price and amount are still computed and totalled; only their
        // columns shrink.
        const TableFormat format =
            TableFormat::parse(selection.printOrderNoAmt ? ItemFormatNoAmount : ItemFormat);
        const TableRows titles = TableFormat::splitRows(ItemTitles, QLatin1Char('|'), QLatin1Char(';'));

        SqlText = NoteQuery::a4Rows(selection, date, matTypes, store);
        auto rs = DBConn().openRecordSet(SqlText);
        int item = 0;
        double total = 0;
        vsp.setTextAlign(PrintAlign::Left);
        // The fields by their place in the query (NoteQuery::a4Rows).
        enum { matName, qtyField, matNo, matType, matUnit, matPrice, remark };
        for (; !rs->eof(); rs->moveNext()) {
            if (item == 0)
                printTitleBlock(vsp, selection, date, matTypes, store);
            ++item;
            const double price = NumVal(rs->value(matPrice));
            const double qty = NumVal(rs->value(qtyField));
            // For example, price 12.5 and quantity 4 give an amount of 50, which is added to the
            // total.
            const double amount = price * qty;
            total += amount;
            printItemRow(
                vsp, format, titles,
                {{QString::number(item), rs->shownText(matNo), rs->shownText(matName), rs->shownText(matUnit),
                  NumText(price), NumText(qty), NumText(amount), rs->text(remark)}},
                item == 1);
        }
        // The record set is released before the total row and signature are drawn.
        rs.reset();

        // The total includes the amounts of hidden columns as well.
        appendTotalRow(vsp, format, total);
        placeSignature(vsp, QStringLiteral("送貨員: ____________ 收貨人簽名: _______________ "));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_PrintSOrderA4"));
    }
}
