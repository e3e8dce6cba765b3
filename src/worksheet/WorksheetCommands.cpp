/*
 * The worksheet's commands run on the connection from DBConn(). The build checks the date and
 * shift, lays out the materials through fmDPX0509_SetFGLIST, and reads the day's orders once into
 * a DayOrders. It fills each store's column pair from that, then marks the sheet built with the
 * date, the order number and whether the base was known. The save repeats DeliverySave runs,
 * passing a conflict choice and the settled conflicts back in, until a status other than accepted
 * Conflicts ends it. A saved result is taken into the worksheet only when its date and order
 * number match the build. Failures are caught, logged with ErrLog, and turned into false or a
 * message text.
 */
#include "worksheet/WorksheetCommands.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "db/MatTypeLiterals.h"
#include "db/TextComparison.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/DayOrders.h"
#include "worksheet/OrderSnapshot.h"
#include "worksheet/SaveLockTimeout.h"
#include "worksheet/StockLookup.h"
#include "worksheet/StoreColumns.h"
#include "worksheet/WorksheetModel.h"

#include <optional>

namespace {

// The date and shift checks that building and saving share; false after telling the clerk.
bool checkDateAndShift(const Selection& selection, Notifier& notifier, QString& date)
{
    // An empty result from DBDateSave is taken as a date that cannot be stored, whether or not
    // something was typed.
    date = DBDateSave(selection.orderDate);
    if (date.isEmpty()) {
        // A date typed wrong is named: the clerk sees a date in the field and must know it is that one.
        const QString typed = selection.orderDate.trimmed();
        // A blank field asks for a date; anything else is quoted back as typed, trimmed.
        const QString message = typed.isEmpty() ? QStringLiteral("請輸入訂貨日期")
                                                : QStringLiteral("訂貨日期「%1」不正確").arg(typed);
        notifier.showMsg(message);
        notifier.dispElaMsg(message);
        return false;
    }
    // A shift is demanded only in shift mode; otherwise an empty shiftId passes.
    if (selection.shiftMode() && selection.shiftId.isEmpty()) {
        notifier.showMsg(QStringLiteral("請指定班別"));
        notifier.dispElaMsg(QStringLiteral("請指定班別"));
        return false;
    }
    // On true, date holds the stored form that both the build and the save pass on.
    return true;
}

void reportProgress(Notifier* notifier, int done, int total)
{
    // Whole percent by integer division: 37 of 150 gives 3700 / 150 = 24. A null notifier or a
    // total of 0 reports nothing, so there is no division by zero.
    if (notifier && total > 0)
        notifier->progress(QString(), done * 100 / total);
}

// Said when the connection died while the commit's answer was on its way, before what a new
// connection found.
const QString LostCommitText = QStringLiteral("存檔時與資料庫的連線中斷, 重新連線查核: ");

QString materialsSql(const QString& matTypes)
{
    // Both PrepareWorksheetBuild and the build use this text, so the prepared first-screen rows
    // come in the order the build lists them: by type, then number.
    QString sql = QStringLiteral("Select MatNo , MatName , MatUnit, matprice From MatList");
    // An empty type list selects every material; otherwise the list is spliced into the SQL as raw
    // text.
    if (!matTypes.isEmpty())
        sql += QStringLiteral("  Where MatType in ( ") + matTypes + QStringLiteral(" )");
    return sql + QStringLiteral(" Order by MatType, MatNo ");
}

} // namespace

QStringList PrepareWorksheetBuild(const Selection& selection, int firstRows)
{
    QStringList texts;
    try {
        // The results of these two calls are unused; they run now so the rules and the type check
        // are met before the clerk builds.
        DatabaseBehaviour::of(DBConn()).texts();
        MatTypeLiterals::codes(selection.matTypes);
        auto rs = DBConn().openRecordSet(materialsSql(selection.matTypes));
        // row counts materials in query order. Only the first firstRows give texts, three each, so
        // firstRows 2 yields six strings. The later rows still have column 1 read as the cursor
        // walks to the end.
        for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
            if (row < firstRows)
                texts << rs->shownText(0) << rs->text(1) << rs->shownText(2);
            else
                rs->value(1);
        }
        rs.reset();
        // The day as the chosen stores and date would build it now; a clerk who then chooses
        // others still meets a server that has loaded the table once.
        const QString date = DBDateSave(selection.orderDate);
        // Without stores, or with a date that does not convert, no snapshot is prepared; the
        // materials are still read.
        if (!selection.stores.isEmpty() && !date.isEmpty())
            OrderSnapshot::prepare(
                DBConn(),
                StoreColumns(selection.stores, DatabaseBehaviour::of(DBConn()).texts().rule(
                                                   TextComparison::Column::OrderStoreId)),
                date, selection.shiftId, selection.shiftMode(), selection.deliveryOrderNo());
    } catch (...) {
        // The build itself will meet whatever failed here, and tell the clerk then.
    }
    return texts;
}

bool fmDPX0509_SetFGLIST(const Selection& selection, WorksheetModel& sheet, Notifier& notifier,
                         const TextComparison* texts)
{
    try {
        if (selection.stores.isEmpty()) {
            notifier.showMsg(QStringLiteral("請選擇要配送的分店"));
            return false;
        }
        // The type text goes into the SQL as it stands, so it must be nothing but literals.
        MatTypeLiterals::codes(selection.matTypes);
        WorksheetModel::Build build(sheet);
        sheet.setHeader(selection.stores);
        auto rs = DBConn().openRecordSet(materialsSql(selection.matTypes));
        // With no materials the sheet keeps its new header and no rows, and the caller stops its
        // build.
        if (rs->eof()) {
            QString message = QStringLiteral("找不到資料..");
            if (!selection.matTypes.isEmpty())
                message += QStringLiteral(" 指定類別:") + selection.matTypes;
            notifier.showMsg(message);
            return false;
        }
        // The clerk sees the texts without the padding of fixed-length columns; the name as its
        // column compares it, so a name the save writes back is the one the table holds.
        const TextComparison probed = texts ? TextComparison() : DatabaseBehaviour::of(DBConn()).texts();
        const TextComparison::Rule& names =
            (texts ? *texts : probed).rule(TextComparison::Column::MaterialName);
        for (; !rs->eof(); rs->moveNext())
            sheet.addMaterial(rs->shownText(0), names.shown(rs->text(1)), rs->shownText(2),
                              NumVal(rs->value(3)));
        // The price column is coloured only after every material row exists.
        sheet.setColumnBack(sheet.priceCol(), WorksheetModel::PriceBack);
        // Only a single-store worksheet gets the extra 備註 column.
        if (selection.stores.size() == 1)
            sheet.addColumn(QStringLiteral("備註"));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_SetFGLIST"));
        return false;
    }
}

bool fmDPX0509_CalcSendQty(const DayOrders& day, WorksheetModel& sheet, int qtyCol)
{
    try {
        // On a throw the store's columns keep what fill wrote before it, and the caller marks the
        // base unknown.
        day.fill(sheet, qtyCol);
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_CalcSendQty"));
        return false;
    }
}

bool fmDPX0509_cmdCalc_Click(const Selection& selection, WorksheetModel& sheet, Notifier& notifier)
{
    // BusyScope spans the whole command, early returns and the catch included.
    BusyScope busy(notifier);
    try {
        QString date;
        if (!checkDateAndShift(selection, notifier, date))
            return false;
        {
            // One reset for the whole build: a view attached hears of the new worksheet once.
            WorksheetModel::Build build(sheet);
            // Read once and shared by the layout and DayOrders, so both compare names by the same
            // rules.
            const TextComparison texts = DatabaseBehaviour::of(DBConn()).texts();
            if (!fmDPX0509_SetFGLIST(selection, sheet, notifier, &texts))
                return false;
            // Every store's lines in one statement: one snapshot, never half of another save.
            bool baseKnown = true;
            std::optional<DayOrders> day;
            // DayOrders is built in its own try, so a failed read does not stop the build: the
            // sheet is still laid out, every store's quantity column is marked OrderedBack, and
            // baseKnown becomes false.
            try {
                day.emplace(DBConn(), selection, sheet, date, texts);
            } catch (...) {
                ErrLog(QStringLiteral("fmDPX0509_CalcSendQty"));
                baseKnown = false;
            }
            // Store k's columns come from qtyCol(k), k from 1 through storeCount.
            for (int k = 1; k <= sheet.storeCount(); ++k) {
                if (!day)
                    sheet.setColumnBack(WorksheetModel::qtyCol(k), WorksheetModel::OrderedBack);
                else if (!fmDPX0509_CalcSendQty(*day, sheet, WorksheetModel::qtyCol(k)))
                    baseKnown = false;
            }
            // A failed total is logged only; the build still succeeds and is marked built.
            try {
                sheet.calcTotalQty();
            } catch (...) {
                ErrLog(QStringLiteral("fmDPX0509_CalcTotalQty"));
            }
            // baseKnown is false when DayOrders failed or any store's fill failed. The date and
            // order number recorded here decide later whether a save's result is taken back.
            sheet.markBuilt(date, selection.deliveryOrderNo(), baseKnown);
        }
        // Progress reaches 100 only after the Build scope has closed.
        reportProgress(&notifier, 1, 1);
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_cmdCalc_Click"));
        return false;
    }
}

SaveResult fmDPX0509_WriteMATORDER(const Selection& selection, const WorksheetModel& sheet, const QString& date,
                                   DbConnection* connection, Notifier* progress, const SaveOptions& options)
{
    DbConnection* db = connection;
    try {
        // A null connection falls back to DBConn(). If getting it throws, a default-constructed
        // SaveResult goes back instead of a run.
        if (!db)
            db = &DBConn();
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_WriteMATORDER"));
        return SaveResult();
    }
    return DeliverySave(selection, sheet, date, *db, progress, options).run();
}

void TakeSaveResult(WorksheetModel& sheet, const SaveResult& result)
{
    // Each reported cell gets its stored flag and quantity into its origin. Cells marked theirs
    // also have their shown value replaced.
    for (const SaveResult::Cell& cell : result.cells) {
        WorksheetModel::Origin origin = sheet.origin(cell.row, cell.col);
        origin.stored = cell.stored;
        origin.storedQty = cell.qty;
        if (cell.theirs) {
            // The cell shows the line as the other clerk left it, as a build would show it now.
            if (cell.stored && cell.qty != 0) {
                sheet.setNumber(cell.row, cell.col, cell.qty);
                sheet.setCellFore(cell.row, cell.col, WorksheetModel::SavedFore);
            } else {
                sheet.setText(cell.row, cell.col, QString());
            }
            // The row total is recomputed so the total column agrees with the replaced value.
            sheet.calcTotalQty(cell.row);
            // builtEmpty and built are read back from the sheet after the change, so the cell
            // counts as built with the other clerk's value.
            origin.builtEmpty = sheet.isEmpty(cell.row, cell.col);
            origin.built = sheet.number(cell.row, cell.col);
        }
        sheet.setOrigin(cell.row, cell.col, origin);
    }
}

bool fmDPX0509_cmdSave_Click(const Selection& selection, WorksheetModel& sheet, Notifier& notifier,
                             const ConflictResolver& resolve, SaveResult::Status* outcome,
                             deliveryhistory::How savedBy)
{
    BusyScope busy(notifier);
    const auto ended = [outcome](SaveResult::Status status) {
        if (outcome)
            *outcome = status;
    };
    // Preset to Failed, so a return from the date check or a thrown exception leaves Failed in
    // outcome.
    ended(SaveResult::Status::Failed);
    try {
        QString date;
        if (!checkDateAndShift(selection, notifier, date))
            return false;
        SaveOptions options;
        // The lock timeout is read again on every click.
        options.lockTimeoutSeconds = SaveLockTimeout::seconds();
        options.savedBy = savedBy;
        // Only Conflicts with an accepted choice loops again; every other status returns.
        for (;;) {
            const SaveResult result = fmDPX0509_WriteMATORDER(selection, sheet, date, nullptr, &notifier, options);
            ended(result.status);
            switch (result.status) {
            case SaveResult::Status::Saved:
                // What the worksheet knows of the stored lines is of the day and order number it
                // was built for; lines saved under another date leave that record as it was.
                if (date == sheet.builtDate() && selection.deliveryOrderNo() == sheet.builtOrderNo()) {
                    TakeSaveResult(sheet, result);
                    sheet.markSaved();
                }
                // Saved with commitAnswerLost: the connection dropped during the commit, and a
                // check on a new connection found the lines saved.
                if (result.commitAnswerLost)
                    notifier.showMsg(LostCommitText + QStringLiteral("已存檔"));
                notifier.dispElaMsg(QStringLiteral("存檔完成"));
                return true;
            case SaveResult::Status::Conflicts: {
                // No resolver counts as Cancel, and so does any answer other than Overwrite or
                // KeepTheirs.
                const ConflictChoice choice = resolve ? resolve(result.conflicts) : ConflictChoice::Cancel;
                if (choice != ConflictChoice::Overwrite && choice != ConflictChoice::KeepTheirs) {
                    notifier.dispElaMsg(QStringLiteral("存檔已取消, 未寫入任何資料"));
                    return false;
                }
                // Asked again only for lines that change once more before the next save gets in.
                options.choice = choice;
                options.settled = result.conflicts;
                continue;
            }
            case SaveResult::Status::TimedOut:
                // The status panel is cleared before the timeout message.
                notifier.setStatus(QString());
                notifier.showMsg(QStringLiteral("其他存檔進行中, 等待逾 %1 秒, 本次未存檔, 請稍後再存")
                                     .arg(result.timeoutSeconds));
                return false;
            case SaveResult::Status::Refused:
                notifier.dispElaMsg(result.problem);
                notifier.showMsg(QStringLiteral("存檔失敗"));
                return false;
            case SaveResult::Status::Failed:
                notifier.showMsg(result.commitAnswerLost ? LostCommitText + QStringLiteral("未存檔, 請再存一次")
                                                         : QStringLiteral("存檔失敗"));
                return false;
            // When it is unknown whether the save went in, nothing is taken into the sheet, and
            // the clerk is sent to rebuild.
            case SaveResult::Status::Unknown:
                notifier.showMsg(QStringLiteral("無法確認是否已存檔, 請重新設定配送量查看"));
                return false;
            }
        }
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
            const double total = sheet.number(r, WorksheetModel::TotalCol);
            // Short when the last count is already under safety stock. Otherwise it is
            // ShortAfterDelivery when the last count plus the row total is under it. A row that
            // meets neither gets no call here.
            if (stock.lastCount < stock.safetyStock)
                sheet.setRowShortage(r, WorksheetModel::Shortage::Short);
            else if (stock.lastCount + total < stock.safetyStock)
                sheet.setRowShortage(r, WorksheetModel::Shortage::ShortAfterDelivery);
            // Reported every 50 rows and at the last: with 120 rows that is 41, 83 and 100
            // percent.
            if (r % 50 == 0 || r == sheet.lastRow())
                reportProgress(progress, r, sheet.lastRow());
        }
        // The count text goes to the status panel only when there is a notifier and at least one
        // row.
        if (progress && sheet.lastRow() > 0)
            progress->setStatus(ShortageText(sheet));
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_cmdCheckSCQty_Click"));
    }
}

QString ShortageText(const WorksheetModel& sheet)
{
    // Rows counted by their mark, which the status text names by colour: red for Short, magenta
    // for ShortAfterDelivery.
    const int red = sheet.shortageCount(WorksheetModel::Shortage::Short);
    const int magenta = sheet.shortageCount(WorksheetModel::Shortage::ShortAfterDelivery);
    if (red + magenta == 0)
        return QStringLiteral("安全庫存檢查: 沒有低於安全庫存的物料");
    return QStringLiteral("安全庫存檢查: %1 項低於安全庫存 (紅), %2 項配送後低於安全庫存 (紫紅)").arg(red).arg(magenta);
}

QString fmDPX0509_StockHint(const WorksheetModel& sheet, int row, int col, bool checkSCQty)
{
    try {
        // There is no hint for row 0, for columns 0 to 3, or while the check is off.
        if (row == 0 || col <= 3 || !checkSCQty)
            return QString();
        const StockFigures stock = LookupStock(sheet.text(row, WorksheetModel::MatNameCol));
        QString hint = QStringLiteral("最後庫存數");
        // The count date appears only when valid, and safety stock only when above 0.
        if (stock.countDate.isValid())
            hint += QLatin1Char('(') + stock.countDate.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(')');
        hint += QLatin1Char(':') + NumText(stock.lastCount);
        if (stock.safetyStock > 0)
            hint += QStringLiteral("  安全庫存數:") + NumText(stock.safetyStock);
        // The total is the cell's text as shown, not a number formatted again.
        hint += QStringLiteral("  配送總數:") + sheet.text(row, WorksheetModel::TotalCol);
        return hint;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_fgList_AfterRowColChange"));
        return QString();
    }
}

QString fmDPX0509_CellHistory(const WorksheetModel& sheet, int row, int col)
{
    try {
        int store = 0;
        // The first store whose quantity or send column is col wins; store stays 0 when col is
        // neither.
        for (int k = 1; k <= sheet.storeCount() && store == 0; ++k)
            if (col == WorksheetModel::qtyCol(k) || col == WorksheetModel::sendCol(k))
                store = k;
        // The worksheet must also have been built, since the line is looked up by the built date.
        if (store == 0 || row < 1 || row > sheet.lastRow() || sheet.builtDate().isEmpty())
            return QStringLiteral("請選擇一家分店的配送格");
        // An installation without the MATORDERLOG table gets a sentence instead of a query.
        if (!deliveryhistory::kept(DBConn()))
            return QStringLiteral("這個資料庫沒有變更記錄資料表 (MATORDERLOG)");
        const QString storeId = sheet.storeId(store);
        const QString matName = sheet.text(row, WorksheetModel::MatNameCol);
        // The line is keyed by store ID, built date, built order number and material name.
        const QList<deliveryhistory::Entry> entries =
            deliveryhistory::ofLine(DBConn(), storeId, sheet.builtDate(), sheet.builtOrderNo(), matName);
        QString text = QStringLiteral("%1 %2 %3 %4 的變更記錄")
                           .arg(storeId, matName, sheet.builtDate(), sheet.builtOrderNo());
        if (entries.isEmpty())
            return text + QStringLiteral(": 沒有");
        // An entry that created the line has no old values, so both its old quantity and old price
        // show as 新增.
        const auto old = [](bool had, double value) { return had ? NumText(value) : QStringLiteral("新增"); };
        for (const deliveryhistory::Entry& e : entries)
            text += QStringLiteral("\r\n%1  %2  %3  數量 %4 → %5  單價 %6 → %7")
                        .arg(e.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), e.user,
                             deliveryhistory::shown(e.how), old(e.hadLine, e.oldQty), NumText(e.newQty),
                             old(e.hadLine, e.oldPrice), NumText(e.newPrice));
        return text;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX0509_CellHistory"));
        return QStringLiteral("無法讀取變更記錄");
    }
}
