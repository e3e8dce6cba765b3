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
    const QStringList heading{
        QStringLiteral("客戶代號:||單據日期:|") + date + QStringLiteral("|送貨電話:|;"),
        QStringLiteral("客戶名稱:|") + texts.customerName + QStringLiteral("|單據號碼:|") + texts.docNo +
            QStringLiteral("|傳真:|;"),
        QStringLiteral("聯絡人:||對方單號:||行動電話:|;"),
        QStringLiteral("統一編號:||發票號碼:||聯絡電話:|;"),
        QStringLiteral("送貨地址:||||頁次:|") + QString::number(page) + QLatin1Char('/') +
            QString::number(pages) + QLatin1Char(';'),
    };
    for (const QString& row : heading)
        vsp.PrintTable(HeadingFormat, QString(), row);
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
                     const QString& matTypes, const QString& store)
{
    try {
        vsp.setTableBorder(TableBorder::All);
        vsp.setLineSpacing(125);
        vsp.setTextAlign(PrintAlign::Center);
        vsp.setTableSeparators(QStringLiteral("|;"));

        const long count = NoteRowCount(selection, date, matTypes, store, false);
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
            const double qty = NumVal(rs->value(2));
            const double price = NumVal(rs->value(QStringLiteral("matprice")));
            const double amount = price * qty;
            amountTotal += amount;
            qtyTotal += qty;
            const QString row = QStringList{QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')),
                                            PadByteWidth(rs->text(1), MatNoBytes) + rs->text(0),
                                            rs->text(QStringLiteral("matunit")),
                                            NumText(qty),
                                            NumText(price),
                                            NumText(amount),
                                            QString()}
                                    .join(QLatin1Char('|')) +
                                QLatin1Char(';');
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
            append(vsp, ItemFormat, row);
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
        append(vsp, TotalsFormat,
               QStringLiteral("|數量合計|") + NumText(qtyTotal) + QStringLiteral(";") +
                   QStringLiteral("|金額合計|") + NumText(split.net) + QStringLiteral(";") +
                   QStringLiteral("|稅    額|") + NumText(split.tax) + QStringLiteral(";"));
        vsp.setTableBorder(TableBorder::Bottom);
        append(vsp, TotalsFormat, QStringLiteral("|總    計|") + NumText(amountTotal) + QStringLiteral(";"));
        vsp.setTableBorder(TableBorder::None);

        vsp.setTextAlign(PrintAlign::Left);
        append(vsp, SignatureFormat, QStringLiteral("製表|物流|簽收人;"));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_PrintSOrder_HQM"));
    }
}
