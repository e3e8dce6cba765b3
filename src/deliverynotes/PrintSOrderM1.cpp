#include "deliverynotes/PrintSOrderM1.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Params.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "print/PrintCanvas.h"

namespace
{
constexpr int RowsPerPage = 10;
const QString TitleRow = QStringLiteral("項次|  料 號|品  名|單位|單價|數量|金額|備 註;");
const QString TitleFormat = QStringLiteral("^800|<1600|^3000|^800|>900|>800|>1200|^1700;");
const QString BodyFormat = QStringLiteral("^800|<1600|<3000|^800|>900|>800|>1200|<1700;");
const QString HeadingFormat = QStringLiteral("1400|<1500|100|>1000|<2400|1400|>800|1200;");

void printPageHead(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, bool returns, int page, int pages)
{
    if (page > 1)
        vsp.BreakPage();
    vsp.setCurrentY(500);
    vsp.setFontSize(14);
    vsp.setFontBold(true);
    vsp.setTextAlign(PrintAlign::Center);
    if (returns)
        vsp.PlaceText(QStringLiteral("退  貨  單 "));
    else if (!selection.listHeadM1.isEmpty())
        vsp.PlaceText(selection.listHeadM1);
    else
        vsp.PlaceText(QStringLiteral("配  送  單 "));
    vsp.setTextAlign(PrintAlign::Right);
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.PlaceText(QStringLiteral("頁次:") + QString::number(page) + QLatin1Char('/') +
                  QString::number(pages) + QStringLiteral("\r\n"));
    vsp.setFontSize(12);
    vsp.setFontBold(true);
    vsp.setTableBorder(TableBorder::None);
    vsp.PrintTable(TableFormat::parse(HeadingFormat), {},
                   {{returns ? QStringLiteral("退貨日期:") : QStringLiteral("配送日期:"), date, QString(),
                     QStringLiteral("店別:"), store, QString(), QStringLiteral("類別:"),
                     NoteQuery::typeHeading(matTypes)}});
    vsp.setTableBorder(TableBorder::All);
    vsp.setFontSize(12);
    vsp.setFontBold(false);
    vsp.PrintTable(TitleFormat, QString(), TitleRow, QColor(), QColor(), true);
}
} // namespace

long NoteRowCount(const Selection& selection, const QString& date, const QString& matTypes,
                  const QString& store, bool returns)
{
    SqlText = NoteQuery::noteRowCount(selection, date, matTypes, store, returns);
    auto rs = DBConn().openRecordSet(SqlText);
    return rs->eof() ? 0 : static_cast<long>(NumVal(rs->value(QStringLiteral("CountItem"))));
}

void PrintSOrderM1(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, bool returns, long rowCount)
{
    try {
        vsp.setTableBorder(TableBorder::All);
        vsp.setLineSpacing(125);
        vsp.setTextAlign(PrintAlign::Center);
        vsp.setTableSeparators(QStringLiteral("|;"));
        // Every page holds ten rows of one line each: a name too long for its cell is set
        // smaller and cut rather than wrapped, so that the form's rows and pages hold.
        vsp.setCellOverflow(CellOverflow::Cut);
        const TableFormat body = TableFormat::parse(BodyFormat);

        const long count = rowCount >= 0 ? rowCount : NoteRowCount(selection, date, matTypes, store, returns);
        const long pages = (count + RowsPerPage - 1) / RowsPerPage;

        SqlText = NoteQuery::m1Rows(selection, date, matTypes, store, returns);
        auto rs = DBConn().openRecordSet(SqlText);
        if (rs->eof())
            return;
        int item = 0;
        double total = 0;
        int page = 1;
        int rowOnPage = 1;
        vsp.setTextAlign(PrintAlign::Left);
        while (!rs->eof()) {
            if (rowOnPage == 1)
                printPageHead(vsp, selection, date, matTypes, store, returns, page, static_cast<int>(pages));
            ++item;
            double qty = NumVal(rs->value(M1Qty));
            if (returns)
                qty *= -1;
            const double price = NumVal(rs->value(M1Price));
            const double amount = price * qty;
            total += amount;
            // The order row's own material number: the first of the two matno fields.
            vsp.PrintTable(
                body, {},
                {{QString::number(item), rs->shownText(M1OrderMatNo), rs->shownText(M1MatName),
                  rs->shownText(M1Unit), NumText(price), NumText(qty), NumText(amount), QString()}},
                QColor(), QColor(), true);
            rs->moveNext();
            ++rowOnPage;
            if (!rs->eof() && rowOnPage == RowsPerPage + 1) {
                vsp.PrintTable(BodyFormat, QString(), QStringLiteral("||||||") + QStringLiteral(" 過次頁|;"),
                               QColor(), QColor(), true);
                rowOnPage = 1;
                ++page;
            }
        }
        rs.reset();

        for (; rowOnPage <= RowsPerPage; ++rowOnPage)
            vsp.PrintTable(BodyFormat, QString(), QStringLiteral("||||;"), QColor(), QColor(), true);
        vsp.PrintTable(body, {},
                       {{QString(), QString(), QString(), QString(), QString(), QStringLiteral("合 計"),
                         NumText(total), QString()}},
                       QColor(), QColor(), true);

        vsp.setCurrentY(vsp.currentY() + 300);
        QString foot;
        if (getParamValue(QStringLiteral("DPX703_M1Foot"), foot) && !foot.isEmpty()) {
            vsp.setTextAlign(PrintAlign::Left);
            vsp.PlaceText(foot + QStringLiteral("   "));
        }
        vsp.setTextAlign(PrintAlign::Right);
        vsp.PlaceText(QStringLiteral("送貨員: _____________      收貨人簽名: _________________  "));
    } catch (...) {
        ErrLog(QStringLiteral("PrintSOrderM1"));
    }
}
