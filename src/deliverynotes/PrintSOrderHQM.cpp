/*
 * Prints the HQM sales note of one store through printPagedNote. Its callbacks draw a page head
 * with the company title and five heading rows, number the items 0001, 0002 and so on, put the
 * padded material number in front of each name, and add up the quantity and amount totals. After
 * the pages, the amount total is split into net and tax and printed with the grand total and a
 * signature row. The title and customer name come from parameters, and a negative rowCount makes
 * the note count its own rows.
 */
#include "deliverynotes/PrintSOrderHQM.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Params.h"
#include "deliverynotes/NoteParts.h"
#include "deliverynotes/NoteQuery.h"
#include "deliverynotes/PadByteWidth.h"
#include "deliverynotes/PagedNote.h"
#include "print/PrintCanvas.h"

#include <cmath>

namespace
{
// Seven item slots a page; the last page is padded to seven with empty rows.
constexpr int RowsPerPage = 7;
// A fixed byte width for the number keeps the names aligned within their shared cell.
constexpr int MatNoBytes = 16;
const QString TitleRow = QStringLiteral("序號|品名規格|單位|數量|單價|金額|備 註;");
const QString TitleFormat = QStringLiteral("^800|<4600|^800|>800|>900|>1200|<1700;");
const QString ItemFormat = QStringLiteral("^800|<4600|^800|>900|>800|>1200|<1700;");
const QString HeadingFormat = QStringLiteral(">1200|<2000|>1200|<2000|>1200|<2000;");
const QString TotalsFormat = QStringLiteral("^7100|<1200|>1700;");
const QString SignatureFormat = QStringLiteral("<2500|<2500|<2500;");

// Fetched once per note and repeated on every page head.
struct HeadTexts {
    QString companyTitle;
    QString customerName;
    QString docNo;
};

void printPageHead(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& store,
                   const HeadTexts& texts, int page, int pages)
{
    // Every page after the first starts on a new sheet.
    if (page > 1)
        vsp.BreakPage();
    vsp.setCurrentY(500);
    vsp.setFontSize(14);
    vsp.setFontBold(true);
    vsp.setTextAlign(PrintAlign::Center);
    vsp.setFontName(QStringLiteral("標楷體"));
    vsp.AddParagraph(texts.companyTitle + store);
    vsp.setFontSize(12);
    vsp.setFontName(QStringLiteral("新細明體"));
    vsp.setFontBold(false);
    // An empty listHeadM1 falls back to the default heading text.
    vsp.AddParagraph(selection.listHeadM1.isEmpty() ? QStringLiteral("銷貨單") : selection.listHeadM1);
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    const TableRows heading{
        {QStringLiteral("客戶代號:"), QString(), QStringLiteral("單據日期:"), date,
         QStringLiteral("送貨電話:"), QString()},
        {QStringLiteral("客戶名稱:"), texts.customerName, QStringLiteral("單據號碼:"), texts.docNo,
         QStringLiteral("傳真:"), QString()},
        {QStringLiteral("聯絡人:"), QString(), QStringLiteral("對方單號:"), QString(),
         QStringLiteral("行動電話:"), QString()},
        {QStringLiteral("統一編號:"), QString(), QStringLiteral("發票號碼:"), QString(),
         QStringLiteral("聯絡電話:"), QString()},
        {QStringLiteral("送貨地址:"), QString(), QString(), QString(), QStringLiteral("頁次:"),
         pageOf(page, pages)},
    };
    // Each heading row is a table of its own.
    for (const QStringList& row : heading)
        printHeading(vsp, HeadingFormat, {row});
}
} // namespace

// Both parts are floored: 1050 gives net 1000 and tax 50; 100 gives net floor(95.238) = 95 and tax
// 5. A fractional total such as 100.5 gives 95 + 5, short of the total.
HqmTaxSplit hqmTaxSplit(double amountTotal)
{
    HqmTaxSplit split;
    split.net = std::floor(amountTotal / 1.05);
    split.tax = std::floor(amountTotal - split.net);
    return split;
}

// When getParamValue reports failure, the title falls back to the global CustName.
QString hqmCompanyTitle()
{
    QString value;
    return getParamValue(QStringLiteral("DPX703_HQMTitle"), value) ? value : CustName;
}

QString hqmCustomerName()
{
    QString value;
    return getParamValue(QStringLiteral("DPX703_HQMCustName"), value) ? value : QString();
}

void PrintSOrder_HQM(PrintCanvas& vsp, const Selection& selection, const QString& date,
                     const QString& matTypes, const QString& store, long rowCount)
{
    try {
        // Seven rows of one line each per page: a name too long for its cell is set smaller and
        // cut rather than wrapped, as the material number is cut to its sixteen bytes.
        startNote(vsp, 125, CellOverflow::Cut);
        const TableFormat items = TableFormat::parse(ItemFormat);
        const TableFormat totals = TableFormat::parse(TotalsFormat);

        // A caller that has already counted passes a non-negative rowCount; HQM rows are always
        // read with returns false.
        const long count = rowCount >= 0 ? rowCount : NoteRowCount(selection, date, matTypes, store, false);
        // The document number is the store code, then the date text, then "01".
        const HeadTexts texts{hqmCompanyTitle(), hqmCustomerName(), store + date + QStringLiteral("01")};
        double amountTotal = 0;
        double qtyTotal = 0;
        PagedNoteLayout layout;
        layout.rowsPerPage = RowsPerPage;
        // Each page head is followed by the title row between top and bottom rules; borders are
        // then cleared for the items.
        layout.pageHead = [&](int page, int pages) {
            printPageHead(vsp, selection, date, store, texts, page, pages);
            vsp.setTableBorder(TableBorder::TopBottom);
            appendRows(vsp, TitleFormat, TitleRow);
            vsp.setTableBorder(TableBorder::None);
        };
        layout.itemRow = [&](const NoteItem& row, int item, bool fillsLastPage) {
            const double amount = row.price * row.qty;
            amountTotal += amount;
            // Totals run over every row of the note, across all pages.
            qtyTotal += row.qty;
            // The last item closes the item block with a rule when it fills the page's seventh
            // slot, as an empty seventh row would; the other item rows stay unruled.
            vsp.setTableBorder(fillsLastPage ? TableBorder::Bottom : TableBorder::None);
            // Item 7 becomes "0007", padded to four digits with zeros; the number and name share
            // one cell.
            appendRows(vsp, items,
                       {{QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')),
                         PadByteWidth(row.matNo, MatNoBytes) + row.name, row.unit, NumText(row.qty),
                         NumText(row.price), NumText(amount), QString()}});
            vsp.setTableBorder(TableBorder::None);
        };
        // Closes a full page with a bottom rule; five separators put the continuation text in the
        // sixth cell, the amount column.
        layout.continued = [&] {
            vsp.setTableBorder(TableBorder::Bottom);
            appendRows(vsp, ItemFormat, QStringLiteral("|||||") + QStringLiteral(" 過次頁|;"));
            vsp.setTableBorder(TableBorder::None);
        };
        // Only the page's seventh slot gets the bottom rule.
        layout.emptyRow = [&](bool lastSlot) {
            vsp.setTableBorder(lastSlot ? TableBorder::Bottom : TableBorder::None);
            appendRows(vsp, ItemFormat, QStringLiteral("||||;"));
        };
        // Returns when the store has no rows, so no totals or signature are drawn.
        if (!printPagedNote(vsp, NoteQuery::m1Rows(selection, date, matTypes, store, false), count, layout))
            return;
        vsp.setTableBorder(TableBorder::None);

        // The grand total below is the unsplit amount; net and tax are shown above it.
        const HqmTaxSplit split = hqmTaxSplit(amountTotal);
        appendRows(vsp, totals,
                   {{QString(), QStringLiteral("數量合計"), NumText(qtyTotal)},
                    {QString(), QStringLiteral("金額合計"), NumText(split.net)},
                    {QString(), QStringLiteral("稅    額"), NumText(split.tax)}});
        // The grand total row closes the totals with a bottom rule.
        vsp.setTableBorder(TableBorder::Bottom);
        appendRows(vsp, totals, {{QString(), QStringLiteral("總    計"), NumText(amountTotal)}});
        vsp.setTableBorder(TableBorder::None);

        vsp.setTextAlign(PrintAlign::Left);
        // The signature row is left-aligned, unlike the centred heading.
        appendRows(vsp, SignatureFormat, QStringLiteral("製表|物流|簽收人;"));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_PrintSOrder_HQM"));
    }
}
