#include "worksheet/WorksheetCommands.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "db/MatTypeLiterals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/MatOrderWriter.h"
#include "worksheet/SaveLookups.h"
#include "worksheet/SaveTransaction.h"
#include "worksheet/StockLookup.h"
#include "worksheet/WorksheetModel.h"

#include <QSet>

namespace {

// The date and shift checks that building and saving share; false after telling the clerk.
bool checkDateAndShift(const Selection& selection, Notifier& notifier, QString& date)
{
    date = DBDateSave(selection.orderDate);
    if (date.isEmpty()) {
        notifier.showMsg(QStringLiteral("請輸入訂貨日期"));
        notifier.dispElaMsg(QStringLiteral("請輸入訂貨日期"));
        return false;
    }
    if (selection.shiftMode() && selection.shiftId.isEmpty()) {
        notifier.showMsg(QStringLiteral("請指定班別"));
        notifier.dispElaMsg(QStringLiteral("請指定班別"));
        return false;
    }
    return true;
}

void reportProgress(Notifier* notifier, int done, int total)
{
    if (notifier && total > 0)
        notifier->progress(QString(), done * 100 / total);
}

constexpr int InsertBatch = 400;

bool hasRepeatedName(const WorksheetModel& sheet)
{
    QSet<QString> names;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const QString name = sheet.text(r, WorksheetModel::MatNameCol).trimmed();
        if (names.contains(name))
            return true;
        names.insert(name);
    }
    return false;
}

QString deliveryOrderNo(const Selection& selection)
{
    return QStringLiteral("DPX") + selection.shiftId;
}

} // namespace

bool fmDPX0509_SetFGLIST(const Selection& selection, WorksheetModel& sheet, Notifier& notifier)
{
    try {
        if (selection.stores.isEmpty()) {
            notifier.showMsg(QStringLiteral("請選擇要配送的分店"));
            return false;
        }
        // The type text goes into the SQL as it stands, so it must be nothing but literals.
        MatTypeLiterals::codes(selection.matTypes);
        sheet.setHeader(selection.stores);
        QString sql = QStringLiteral("Select MatNo , MatName , MatUnit, matprice From MatList");
        if (!selection.matTypes.isEmpty())
            sql += QStringLiteral("  Where MatType in ( ") + selection.matTypes + QStringLiteral(" )");
        sql += QStringLiteral(" Order by MatType, MatNo ");
        auto rs = DBConn().openRecordSet(sql);
        if (rs->eof()) {
            QString message = QStringLiteral("找不到資料..");
            if (!selection.matTypes.isEmpty())
                message += QStringLiteral(" 指定類別:") + selection.matTypes;
            notifier.showMsg(message);
            return false;
        }
        for (; !rs->eof(); rs->moveNext())
            sheet.addMaterial(rs->text(0), rs->text(1), rs->text(2), NumText(NumVal(rs->value(3))));
        sheet.setColumnBack(sheet.priceCol(), WorksheetModel::PriceBack);
        if (selection.stores.size() == 1)
            sheet.addColumn(QStringLiteral("備註"));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_SetFGLIST"));
        return false;
    }
}

bool fmDPX0509_CalcSendQty(const Selection& selection, WorksheetModel& sheet, const QString& date, int qtyCol)
{
    try {
        if (date.isEmpty())
            return false;
        const int sendCol = qtyCol + 1;
        const QString storeLiteral = QuotStr(sheet.text(0, qtyCol));
        const QString dateLiteral = QuotDate(date);
        sheet.setColumnBack(qtyCol, WorksheetModel::OrderedBack);

        QString sql = QStringLiteral("Select StoreID , OrderDate ,MatName , Qty as TQty , remark From MatOrder ")
                      + QStringLiteral(" Where StoreID = ") + storeLiteral + QStringLiteral("   And OrderDate = ")
                      + dateLiteral + QStringLiteral("   And left(OrderNo,3) <> 'DPX'");
        if (selection.shiftMode())
            sql += QStringLiteral("   And orderno = ") + QuotStr(selection.shiftId);
        const bool oneStore = sheet.storeCount() == 1;
        {
            auto rs = DBConn().openRecordSet(sql);
            for (; !rs->eof(); rs->moveNext()) {
                const int row = sheet.findMaterialRow(rs->text(QStringLiteral("MatName")));
                if (row < 0)
                    continue;
                if (oneStore && sheet.remarkCol() >= 0)
                    sheet.setText(row, sheet.remarkCol(), rs->text(QStringLiteral("remark")));
                const QString qty = NumText(NumVal(rs->value(QStringLiteral("TQty"))));
                sheet.setText(row, qtyCol, qty);
                sheet.setText(row, sendCol, qty);
            }
        }

        sql = QStringLiteral(" Select MatName ,Qty , matprice From MatOrder ") + QStringLiteral(" Where StoreID = ")
              + storeLiteral + QStringLiteral("   And OrderDate = ") + dateLiteral;
        sql += selection.shiftMode() ? QStringLiteral("   And OrderNo = ") + QuotStr(deliveryOrderNo(selection))
                                     : QStringLiteral("   And OrderNo = 'DPX'");
        auto rs = DBConn().openRecordSet(sql);
        if (!rs->eof()) {
            for (int r = 1; r <= sheet.lastRow(); ++r)
                sheet.setText(r, sendCol, QString());
            for (; !rs->eof(); rs->moveNext()) {
                const int row = sheet.findMaterialRow(rs->text(0));
                if (row < 0)
                    continue;
                const double price = NumVal(rs->value(2));
                if (price != 0)
                    sheet.setText(row, sheet.priceCol(), NumText(price));
                const double qty = NumVal(rs->value(1));
                if (qty != 0) {
                    sheet.setText(row, sendCol, NumText(qty));
                    sheet.setCellFore(row, sendCol, WorksheetModel::SavedFore);
                }
            }
        }
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_CalcSendQty"));
        return false;
    }
}

bool fmDPX0509_cmdCalc_Click(const Selection& selection, WorksheetModel& sheet, Notifier& notifier)
{
    BusyScope busy(notifier);
    try {
        QString date;
        if (!checkDateAndShift(selection, notifier, date))
            return false;
        if (!fmDPX0509_SetFGLIST(selection, sheet, notifier))
            return false;
        for (int k = 1; k <= sheet.storeCount(); ++k) {
            fmDPX0509_CalcSendQty(selection, sheet, date, WorksheetModel::qtyCol(k));
            reportProgress(&notifier, k, sheet.storeCount());
        }
        try {
            sheet.calcTotalQty();
        } catch (...) {
            ErrLog(QStringLiteral("fmDPX0509_CalcTotalQty"));
        }
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdCalc_Click"));
        return false;
    }
}

bool fmDPX0509_WriteMATORDER(const Selection& selection, const WorksheetModel& sheet, const QString& date,
                             DbConnection* connection, Notifier* progress)
{
    DbConnection& db = connection ? *connection : DBConn();
    try {
        // One transaction for the whole worksheet: a failure leaves the table exactly as it was.
        SaveTransaction transaction(db);
        MatOrderRec rec;
        rec.OrderDate = date;
        rec.OrderNo = deliveryOrderNo(selection);
        SaveLookups lookups(db, QuotDate(date), QuotStr(rec.OrderNo));
        // New lines go in by the hundred where the lookups are answered from memory; a worksheet
        // that names a material twice needs each insert seen at once, so it goes line by line.
        const bool batchInserts = lookups.fromMemory() && !hasRepeatedName(sheet);
        QList<MatOrderRec> pending;
        for (int k = 1; k <= sheet.storeCount(); ++k) {
            const int sendCol = WorksheetModel::sendCol(k);
            rec.StoreID = sheet.text(0, sendCol - 1);
            lookups.startStore(rec.StoreID);
            for (int r = 1; r <= sheet.lastRow(); ++r) {
                rec.MatName = sheet.text(r, WorksheetModel::MatNameCol);
                rec.Qty = NumVal(sheet.text(r, sendCol));
                rec.Remark.clear();
                rec.RNo = lookups.storedRNo(rec.MatName);
                if (rec.RNo == 0 && rec.Qty == 0)
                    continue;
                rec.MatPrice = NumVal(sheet.text(r, sheet.priceCol()));
                double listPrice = 0;
                if (lookups.material(rec.MatName, rec.MatNo, listPrice)) {
                    if (selection.updatePrice)
                        rec.MatPrice = listPrice;
                } else {
                    rec.MatNo.clear();
                }
                if (rec.RNo == 0 && batchInserts) {
                    pending.append(rec);
                    if (pending.size() >= InsertBatch) {
                        if (!ADD_MATORDER_Rows(pending, db))
                            return false;
                        pending.clear();
                    }
                } else if (rec.RNo == 0) {
                    if (!ADD_MATORDER(rec, db))
                        return false;
                    lookups.inserted(rec.MatName, rec.RNo);
                    db.execute(QStringLiteral("update matorder set upddate = ") + NowFunc
                               + QStringLiteral(" Where rno = ") + NumText(rec.RNo));
                } else if (!UPD_MATORDER(rec, db)) {
                    return false;
                }
            }
            reportProgress(progress, k, sheet.storeCount());
        }
        if (!ADD_MATORDER_Rows(pending, db))
            return false;
        transaction.commit();
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_WriteMATORDER"));
        return false;
    }
}

bool fmDPX0509_cmdSave_Click(const Selection& selection, const WorksheetModel& sheet, Notifier& notifier)
{
    BusyScope busy(notifier);
    try {
        QString date;
        if (!checkDateAndShift(selection, notifier, date))
            return false;
        if (!fmDPX0509_WriteMATORDER(selection, sheet, date, nullptr, &notifier)) {
            notifier.showMsg(QStringLiteral("存檔失敗"));
            return false;
        }
        notifier.dispElaMsg(QStringLiteral("存檔完成"));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdSave_Click"));
        return false;
    }
}

void fmDPX703_cmdCheckSCQty_Click(WorksheetModel& sheet, Notifier* progress)
{
    try {
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            const StockFigures stock = LookupStock(sheet.text(r, WorksheetModel::MatNameCol));
            const double total = NumVal(sheet.text(r, WorksheetModel::TotalCol));
            if (stock.lastCount < stock.safetyStock)
                sheet.setRowBack(r, WorksheetModel::ShortBack);
            else if (stock.lastCount + total < stock.safetyStock)
                sheet.setRowBack(r, WorksheetModel::ShortAfterBack);
            if (r % 50 == 0 || r == sheet.lastRow())
                reportProgress(progress, r, sheet.lastRow());
        }
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_cmdCheckSCQty_Click"));
    }
}

QString fmDPX0509_StockHint(const WorksheetModel& sheet, int row, int col, bool checkSCQty)
{
    try {
        if (row == 0 || col <= 3 || !checkSCQty)
            return QString();
        const StockFigures stock = LookupStock(sheet.text(row, WorksheetModel::MatNameCol));
        QString hint = QStringLiteral("最後庫存數");
        if (stock.countDate.isValid())
            hint += QLatin1Char('(') + stock.countDate.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(')');
        hint += QLatin1Char(':') + NumText(stock.lastCount);
        if (stock.safetyStock > 0)
            hint += QStringLiteral("  安全庫存數:") + NumText(stock.safetyStock);
        hint += QStringLiteral("  配送總數:") + sheet.text(row, WorksheetModel::TotalCol);
        return hint;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_fgList_AfterRowColChange"));
        return QString();
    }
}
