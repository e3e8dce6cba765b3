#include "deliverynotes/PrintSOrderHQM.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Params.h"
#include "deliverynotes/NoteQuery.h"
#include "deliverynotes/PadByteWidth.h"
#include "deliverynotes/PrintSOrderM1.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "print/PrintCanvas.h"

#include <cmath>

namespace
{
constexpr int RowsPerPage = 7;
constexpr int MatNoBytes = 16;
const QString TitleRow = QStringLiteral("序號|品名規格|單位|數量|單價|金額|備 註;");
const QString TitleFormat = QStringLiteral("^800|<4600|^800|>800|>900|>1200|<1700;");
const QString ItemFormat = QStringLiteral("^800|<4600|^800|>900|>800|>1200|<1700;");
const QString HeadingFormat = QStringLiteral(">1200|<2000|>1200|<2000|>1200|<2000;");
const QString TotalsFormat = QStringLiteral("^7100|<1200|>1700;");
const QString SignatureFormat = QStringLiteral("<2500|<2500|<2500;");

void append(PrintCanvas& vsp, const QString& format, const QString& rows)
{
    vsp.PrintTable(format, QString(), rows, QColor(), QColor(), true);
}

void append(PrintCanvas& vsp, const TableFormat& format, const TableRows& rows)
{
    vsp.PrintTable(format, {}, rows, QColor(), QColor(), true);
}

struct HeadTexts {
    QString companyTitle;
    QString customerName;
    QString docNo;
};

void printPageHead(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& store,
                   const HeadTexts& texts, int page, int pages)
{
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
    vsp.AddParagraph(selection.listHeadM1.isEmpty() ? QStringLiteral("銷貨單") : selection.listHeadM1);
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.setTableBorder(TableBorder::None);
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
         QString::number(page) + QLatin1Char('/') + QString::number(pages)},
    };
    // Each heading row is a table of its own.
    const TableFormat format = TableFormat::parse(HeadingFormat);
    for (const QStringList& row : heading)
        vsp.PrintTable(format, {}, {row});
}
} // namespace

HqmTaxSplit hqmTaxSplit(double amountTotal)
{
    HqmTaxSplit split;
    split.net = std::floor(amountTotal / 1.05);
    split.tax = std::floor(amountTotal - split.net);
    return split;
}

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
        vsp.setTableBorder(TableBorder::All);
        vsp.setLineSpacing(125);
        vsp.setTextAlign(PrintAlign::Center);
        vsp.setTableSeparators(QStringLiteral("|;"));
        // Seven rows of one line each per page: a name too long for its cell is set smaller and
        // cut rather than wrapped, as the material number is cut to its sixteen bytes.
        vsp.setCellOverflow(CellOverflow::Cut);
        const TableFormat items = TableFormat::parse(ItemFormat);
        const TableFormat totals = TableFormat::parse(TotalsFormat);

        const long count = rowCount >= 0 ? rowCount : NoteRowCount(selection, date, matTypes, store, false);
        const long pages = (count + RowsPerPage - 1) / RowsPerPage;
        const HeadTexts texts{hqmCompanyTitle(), hqmCustomerName(), store + date + QStringLiteral("01")};

        SqlText = NoteQuery::m1Rows(selection, date, matTypes, store, false);
        auto rs = DBConn().openRecordSet(SqlText);
        if (rs->eof())
            return;
        int item = 0;
        double amountTotal = 0;
        double qtyTotal = 0;
        int page = 1;
        int rowOnPage = 1;
        vsp.setTextAlign(PrintAlign::Left);
        while (!rs->eof()) {
            if (rowOnPage == 1)
                printPageHead(vsp, selection, date, store, texts, page, static_cast<int>(pages));
            ++item;
            const double qty = NumVal(rs->value(M1Qty));
            const double price = NumVal(rs->value(M1Price));
            const double amount = price * qty;
            amountTotal += amount;
            qtyTotal += qty;
            const TableRows row{
                {QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')),
                 PadByteWidth(rs->shownText(M1OrderMatNo), MatNoBytes) + rs->shownText(M1MatName),
                 rs->shownText(M1Unit), NumText(qty), NumText(price), NumText(amount), QString()}};
            if (rowOnPage == 1) {
                vsp.setTableBorder(TableBorder::TopBottom);
                append(vsp, TitleFormat, TitleRow);
                vsp.setTableBorder(TableBorder::None);
            }
            rs->moveNext();
            const bool last = rs->eof();
            // The last item closes the item block with a rule when it fills the page's seventh
            // slot, as an empty seventh row would; the other item rows stay unruled.
            vsp.setTableBorder(last && rowOnPage == RowsPerPage ? TableBorder::Bottom : TableBorder::None);
            append(vsp, items, row);
            vsp.setTableBorder(TableBorder::None);
            ++rowOnPage;
            if (!last && rowOnPage == RowsPerPage + 1) {
                vsp.setTableBorder(TableBorder::Bottom);
                append(vsp, ItemFormat, QStringLiteral("|||||") + QStringLiteral(" 過次頁|;"));
                vsp.setTableBorder(TableBorder::None);
                rowOnPage = 1;
                ++page;
            }
        }
        rs.reset();

        for (; rowOnPage <= RowsPerPage; ++rowOnPage) {
            vsp.setTableBorder(rowOnPage == RowsPerPage ? TableBorder::Bottom : TableBorder::None);
            append(vsp, ItemFormat, QStringLiteral("||||;"));
        }
        vsp.setTableBorder(TableBorder::None);

        const HqmTaxSplit split = hqmTaxSplit(amountTotal);
        append(vsp, totals,
               {{QString(), QStringLiteral("數量合計"), NumText(qtyTotal)},
                {QString(), QStringLiteral("金額合計"), NumText(split.net)},
                {QString(), QStringLiteral("稅    額"), NumText(split.tax)}});
        vsp.setTableBorder(TableBorder::Bottom);
        append(vsp, totals, {{QString(), QStringLiteral("總    計"), NumText(amountTotal)}});
        vsp.setTableBorder(TableBorder::None);

        vsp.setTextAlign(PrintAlign::Left);
        append(vsp, SignatureFormat, QStringLiteral("製表|物流|簽收人;"));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_PrintSOrder_HQM"));
    }
}
